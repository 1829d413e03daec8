// Where the BBS's MORE prompts stop the input and the display file written
// from it, for the caller it is written for, and what the prompts leave on
// the screen: the rows where the two differ, for the notice.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "screen/caller_profile.h"
#include "screen/screen_setup.h"
#include "screen/terminal_rules.h"

// A row of a screen, both counted from 1 (the rows from the screen's
// first, those that scrolled off its top included).
struct ScreenRowNumber {
  int64_t screen = 0;
  int64_t row = 0;
  auto operator<=>(const ScreenRowNumber&) const = default;
};

// note [MORE stops]
// The BBS counts the line feeds it sends, and after a screenful less one,
// before the next byte, writes its MORE prompt where the cursor stands and
// takes it away again with backspaces, which leave blanks in the colours of
// the moment (and, near the last column, the cursor elsewhere). A line end
// the written file has more than the input (a row continued on the next
// line, a CR alone) brings the stops after it to other lines, and any byte
// it writes at another time than the input does (a colour held back until
// a character needs it, a move after the last line feed) changes what the
// prompt leaves. The writer's own screen does not prompt; these plays do,
// both, and compare.
class MoreStops {
 public:
  // Both files played on a terminal of `rules`.
  MoreStops(const ScreenSetup& setup, const CallerProfile* profile, const TerminalRules& rules);
  ~MoreStops();

  void InputPlayed(std::string_view bytes);
  void WrittenPlayed(std::string_view display);

  // The end of both: the rows where a prompt of one file's stops and not
  // the other's, and, when `compare_picture`, where what is shown differs;
  // sorted, each once. Empty when both stop alike.
  std::vector<ScreenRowNumber> Finish(bool compare_picture);

 private:
  class Play;
  void Compared();

  std::unique_ptr<Play> input_;
  std::unique_ptr<Play> written_;
  bool any_stop_ = false;
  std::vector<ScreenRowNumber> moved_;      // stops of one file and not the other
  std::vector<ScreenRowNumber> differing_;  // rows that look different
};
