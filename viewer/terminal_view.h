// A preview on the user's terminal, in UTF-8 and the 16 colours. Rows that
// scroll off are printed as they go; the screen is drawn at each stop and at
// its end. At a stop the view waits for a key, as the caller would, and the
// next drawing of that screen goes over the last one.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "viewer/presenter.h"

class KeySource;
class TextSink;

class TerminalView : public Presenter {
 public:
  // The drawing goes to `out`. With `keys`, stops wait for one of them;
  // without, they do not wait. `redraw`: the terminal is big enough for a
  // screen to be drawn again over itself.
  TerminalView(TextSink* out, KeySource* keys, bool redraw);

  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override;
  void Marked(const Mark& mark) override;
  bool Stop(const Screen& screen, StopKind kind) override;
  void ScreenEnds(const Screen& screen, ScreenEnd end) override;
  void FileEnds() override {}

 private:
  void Rewind();
  void Draw(const Screen& screen, int last_row);
  void WriteRow(const ScreenRow& row, int64_t row_number);

  TextSink* out_;
  KeySource* keys_;
  bool redraw_;
  std::set<std::pair<int64_t, int>> bells_;  // cells of the screen, by row and column
  int64_t scrolled_ = 0;                     // rows of the current screen printed as scrolled
  int drawn_ = 0;                            // lines of the last drawing, which may be drawn over
  int cursor_line_ = -1;                     // the line of it the cursor is on; -1: below it
  bool started_ = false;                     // a row of the current screen is printed
  bool any_screen_ = false;
};
