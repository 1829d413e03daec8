// A preview on the user's terminal that waits at the prompts, as the
// caller's screen waits, and may draw the bytes as a modem brings them.
//
// From the first drawing of a file on (at a prompt, or as the bytes come),
// each screen is drawn over the last at the top left of the terminal's
// alternate screen, by absolute positions and only the rows that changed,
// so that a screen as tall as the terminal never scrolls it; the cursor
// stands where the caller's does. When the file ends, the alternate screen
// is left and the file's last screen is written on the normal screen, above
// the shell's prompt, as less -X leaves its last page; a file never drawn
// before its end is only written there. A stop (Ctrl-Z) leaves the
// alternate screen; going on, the view enters it again and draws the screen
// as it stood. Esc alone stops the file; an arrow, which sends ESC and more,
// answers a prompt as any key does. On a terminal smaller than
// the caller's screen, what fits is shown, from the top left, and a notice
// says so once. Of a canvas's page that grew, the last screenful is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outputs/modem_pace.h"
#include "outputs/terminal_row.h"
#include "screen/presenter.h"

class KeySource;
class TextSink;

class TerminalView : public Presenter {
 public:
  struct Size {
    int columns;
    int rows;
  };

  // Draws on `out`, a terminal of the size `terminal`, and waits for `keys`;
  // the notice of a small terminal goes to `notices`, a line that the
  // program says as its own message. With `baud`, the file's bytes reach the
  // screen at that many bits a second; 0: at once.
  TerminalView(TextSink* out, KeySource* keys, TextSink* notices, Size terminal, int baud = 0);

  void FileBegins(std::string_view) override {}
  void FileInfo(const SauceRecord& record) override;
  void RowScrolled(const ScreenRow& row) override;
  void Marked(const Mark& mark) override;
  bool Stop(const Screen& screen, StopKind kind) override;
  size_t PaceSlice() const override;
  bool Arrived(const Screen& screen, size_t bytes) override;
  void ScreenEnds(const Screen& screen, ScreenEnd end) override;
  void FileEnds() override;

 private:
  void Look(const Screen& screen);
  void Tell(const Screen& screen);
  void Show(const Screen& screen);
  std::string NormalScreenText(const std::vector<std::string>& rows) const;

  TextSink* out_;
  KeySource* keys_;
  TextSink* notices_;
  Size terminal_;
  int baud_;
  ModemPace pace_;
  BellCells bells_;
  int64_t scrolled_ = 0;            // rows of the current screen that scrolled off
  int width_ = 0;                   // cells of a row of the caller's that fit
  int top_ = 0;                     // the first row shown of a page that grew
  std::vector<std::string> seen_;   // the rows that fit as the screen stood when last looked at
  std::vector<std::string> shown_;  // the rows on the alternate screen
  std::vector<std::string> last_;   // the rows of the file's last screen
  bool alternate_ = false;          // the alternate screen is on
  bool skipping_ = false;           // a key showed the rest of the screen at once
  bool any_left_ = false;           // a screen was left on the normal screen
  std::string heading_;             // the file's, above its last screen
  Size told_ = {0, 0};              // the caller's screen the notice told of
};
