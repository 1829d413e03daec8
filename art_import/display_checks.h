// For the tests of art brought in: what a display file written by korvaview
// --ans must hold, whatever it was written from; checks that the tests and
// the write fuzzer share. Each gives the first problem it finds as text,
// empty when there is none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_checks.h"
#include "screen/caller_profile.h"
#include "screen/player.h"
#include "screen/screen_setup.h"
#include "test_helpers.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"

// The screens a file shows, each its rows (scrolled off and then as it
// stood last), every cell as it looks: a blank by its background alone.
struct ShownScreens : public Presenter {
  std::vector<std::vector<ScreenRow>> screens;
  std::vector<int> codes;  // the BBS's codes, in order
  // Where MORE prompts stopped: screen, row and column.
  std::vector<std::vector<int64_t>> more_stops;
  std::vector<ScreenRow> rows;

  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override { rows.push_back(Looks(row)); }
  void Marked(const Mark& mark) override {
    if (mark.kind == MarkKind::kMore)
      more_stops.push_back({static_cast<int64_t>(screens.size()), mark.row, mark.column});
  }
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd) override {
    for (int r = 0; r < screen.rows(); ++r) rows.push_back(Looks(screen.Row(r)));
    screens.push_back(std::move(rows));
    rows.clear();
  }
  void FileEnds() override {}

  static ScreenRow Looks(ScreenRow row) {
    for (Cell& cell : row)
      if (IsBlankByte(cell.byte)) cell = Cell{' ', 7, cell.background, false};
    return row;
  }
};

class CodeList : public CodeObserver {
 public:
  explicit CodeList(std::vector<int>* codes) : codes_(codes) {}
  void CodeBegins(int number) override { codes_->push_back(number); }
  void CodeEnds() override {}

 private:
  std::vector<int>* codes_;
};

// A profile with every value `length` long: a caller whose values are all
// shorter, or longer, than the sample caller's.
inline CallerProfile EveryValue(size_t length) {
  CallerProfile profile;
  for (int n = 1; n <= kLastDisplayKeyword; ++n)
    if (IsLetterCodeKeyword(n)) profile.Set(KeywordSpelling(n), std::string(length, 'v'));
  return profile;
}

// Plays `display` as korvaview does for the writer: the caller's screen of
// `setup`, a terminal of `rules`, without MORE prompts unless `more`, up to
// the first Ctrl-Z.
inline ShownScreens Shown(std::string_view display, const ScreenSetup& setup,
                          const CallerProfile& profile, bool more = false,
                          const TerminalRules& rules = kAnsiBbsTerminal) {
  ShownScreens shown;
  CodeList codes(&shown.codes);
  Player player(&profile, setup.columns, setup.rows, &shown, setup.ice, rules);
  player.set_more_prompts(more);
  player.set_code_observer(&codes);
  player.Play(display);
  player.Finish();
  return shown;
}

// What a file written in the 16 colours can show of `shown`: every cell in
// the nearest of the 16 alone; and with `last_page`, the last screen alone,
// as a canvas shows the page after its last clear.
inline ShownScreens AsWritten(ShownScreens shown, bool sixteen, bool last_page) {
  if (sixteen)
    for (auto& screen : shown.screens)
      for (ScreenRow& row : screen)
        for (Cell& cell : row) cell.exact = ExactColours();
  if (last_page && shown.screens.size() > 1)
    shown.screens.erase(shown.screens.begin(), shown.screens.end() - 1);
  return shown;
}

// The first screen, row and column at which two plays differ.
inline std::string PictureDifference(const ShownScreens& a, const ShownScreens& b) {
  if (a.screens.size() != b.screens.size())
    return std::to_string(a.screens.size()) + " screens instead of " +
           std::to_string(b.screens.size());
  for (size_t s = 0; s < a.screens.size(); ++s) {
    const auto& x = a.screens[s];
    const auto& y = b.screens[s];
    if (x.size() != y.size())
      return "screen " + std::to_string(s + 1) + ": " + std::to_string(x.size()) +
             " rows instead of " + std::to_string(y.size());
    for (size_t r = 0; r < x.size(); ++r)
      for (size_t c = 0; c < x[r].size(); ++c)
        if (!(x[r][c] == y[r][c])) {
          auto cell = [](const Cell& k) {
            std::string text(1, '\'');
            text += static_cast<char>(k.byte);
            text += "' " + std::to_string(k.foreground) + "/" + std::to_string(k.background);
            if (k.blink) text += " blinking";
            if (k.exact.foreground().given() || k.exact.background().given()) text += " exact";
            return text;
          };
          return "screen " + std::to_string(s + 1) + ", row " + std::to_string(r + 1) +
                 ", column " + std::to_string(c + 1) + ": " + cell(x[r][c]) + " instead of " +
                 cell(y[r][c]);
        }
  }
  return {};
}

// Where MORE prompts stop in the two plays, when not at the same places,
// or else the first difference in what they show.
inline std::string MoreDifference(const ShownScreens& a, const ShownScreens& b) {
  if (a.more_stops != b.more_stops) {
    size_t i = 0;
    while (i < a.more_stops.size() && i < b.more_stops.size() && a.more_stops[i] == b.more_stops[i])
      ++i;
    auto at = [](const std::vector<std::vector<int64_t>>& stops, size_t k) {
      if (k >= stops.size()) return std::string("none");
      return "screen " + std::to_string(stops[k][0] + 1) + ", row " +
             std::to_string(stops[k][1] + 1) + ", column " + std::to_string(stops[k][2] + 1);
    };
    return "MORE stop " + std::to_string(i + 1) + " at " + at(a.more_stops, i) + " instead of " +
           at(b.more_stops, i);
  }
  return PictureDifference(a, b);
}

// Where a written file, played on a terminal whose wrap waits after the
// last column (a VT100's), ends that wait otherwise than a character, which
// every kind takes to the next row, or a place given: the offset of the
// first byte that does, and what it is, or empty. Colours, which end no
// wrap, may come between.
inline std::string FullRowProblem(std::string_view written, int columns = 80, int rows = 25) {
  struct Watch : ScreenObserver {
    Screen* screen = nullptr;
    std::string problem;
    void Heard(const std::string& what) {
      if (screen->wrap_pending() && problem.empty()) problem = what;
    }
    void WillPut(unsigned char) override {}
    void WillControl(unsigned char byte) override { Heard("byte " + std::to_string(byte)); }
    void WillSequence(char final_byte, const std::vector<int>&) override {
      if (final_byte != 'm' && final_byte != 'H' && final_byte != 'f')
        Heard(std::string("sequence ") + final_byte);
    }
    void WillEscape(char byte) override { Heard(std::string("ESC ") + byte); }
  } watch;
  ShownScreens shown;
  CallerProfile profile;
  // A VT100 that draws the control bytes, so that a row of control glyphs,
  // which a VT100 shows as nothing (a loss told apart), fills as written.
  TerminalRules vt100 = kVt100Terminal;
  vt100.control_bytes = TerminalRules::ControlBytes::kDrawn;
  Player player(&profile, columns, rows, &shown, false, vt100);
  player.set_more_prompts(false);
  watch.screen = player.screen();
  watch.screen->set_observer(&watch);
  for (size_t i = 0; i < written.size() && watch.problem.empty(); ++i) {
    player.Play(written.substr(i, 1));
    if (!watch.problem.empty()) return "at byte " + std::to_string(i) + ": " + watch.problem;
  }
  return {};
}

// Whether the written file comes back through UNKORVA and KORVA /a byte for
// byte, with every line within the bounds that would break or cut it.
inline std::string SurvivalProblem(const std::string& written) {
  std::string problem;
  std::vector<std::string_view> lines = WrittenLines(written, &problem);
  if (!problem.empty()) return "written: " + problem;
  DecompileResult source = DecompileInMemory(written);
  std::vector<std::string_view> source_lines = WrittenLines(source.source, &problem);
  if (!problem.empty()) return "source: " + problem;
  if (source_lines.size() != lines.size())
    return std::to_string(lines.size()) + " display lines give " +
           std::to_string(source_lines.size()) + " source lines";
  for (size_t i = 0; i < source_lines.size(); ++i)
    if (source_lines[i].size() > kLongSourceLine)
      return "source line " + std::to_string(i + 1) + " of " +
             std::to_string(source_lines[i].size()) + " bytes";
  CompileResult again = CompileInMemory(source.source, true);
  if (again.display != written) {
    size_t i = 0;
    while (i < written.size() && i < again.display.size() && written[i] == again.display[i]) ++i;
    return "compiled again, it differs at byte " + std::to_string(i);
  }
  return {};
}
