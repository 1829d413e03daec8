#include "viewer/terminal_view.h"

#include <algorithm>
#include <string>

#include "base/key_source.h"
#include "base/text_sink.h"
#include "viewer/cp437.h"
#include "vocab/colours.h"
#include "vocab/control_bytes.h"

namespace {

// The colours of a cell, from a reset, so that nothing of the last cell's
// stays.
void AppendColours(const Cell& cell, bool reverse, std::string* out) {
  TextColours colours;
  colours.foreground = cell.foreground;
  colours.background = cell.background;
  colours.blink = cell.blink;
  colours.reverse = reverse;
  AppendSgr(colours, /*reset=*/true, out);
}

}  // namespace

TerminalView::TerminalView(TextSink* out, KeySource* keys, bool redraw)
    : out_(out), keys_(keys), redraw_(redraw) {}

// Back to the first line of the last drawing, to draw over it.
void TerminalView::Rewind() {
  if (drawn_ == 0) return;
  int up = cursor_line_ >= 0 ? cursor_line_ : drawn_;
  std::string back = "\r";
  if (up > 0) back += "\x1b[" + std::to_string(up) + "A";
  out_->Write(back);
  drawn_ = 0;
  cursor_line_ = -1;
}

void TerminalView::WriteRow(const ScreenRow& row, int64_t row_number) {
  std::string line;
  if (!started_) {
    // A rule in dark grey between two screens.
    if (any_screen_) {
      line += "\x1b[0;90m";
      for (size_t i = 0; i < row.size(); ++i) AppendUtf8(U'\u2500', &line);
      line += "\x1b[0m\n";
    }
    started_ = any_screen_ = true;
  }
  // A bell is shown, not rung: its cell is drawn in reverse.
  auto bell_at = [&](size_t column) {
    return bells_.count({row_number, static_cast<int>(column)}) != 0;
  };
  // Blanks on black at the end are left to the erase of the line.
  size_t end = row.size();
  while (end > 0 && IsBlank(row[end - 1]) && !bell_at(end - 1)) --end;
  const Cell* last = nullptr;
  bool last_bell = false;
  for (size_t i = 0; i < end; ++i) {
    bool bell = bell_at(i);
    const Cell& cell = row[i];
    if (!last || cell.foreground != last->foreground || cell.background != last->background ||
        cell.blink != last->blink || bell != last_bell)
      AppendColours(cell, bell, &line);
    last = &cell;
    last_bell = bell;
    AppendUtf8(Cp437Character(cell.byte), &line);
  }
  line += "\x1b[0m\x1b[K\n";
  out_->Write(line);
}

void TerminalView::RowScrolled(const ScreenRow& row) {
  Rewind();
  WriteRow(row, scrolled_);
  // The row is printed for good.
  bells_.erase(bells_.lower_bound({scrolled_, 0}), bells_.lower_bound({scrolled_ + 1, 0}));
  ++scrolled_;
}

void TerminalView::Marked(const Mark& mark) {
  if (mark.kind == MarkKind::kBell) bells_.insert({mark.row, mark.column});
}

void TerminalView::Draw(const Screen& screen, int last_row) {
  bool over = drawn_ > 0;
  Rewind();
  for (int r = 0; r <= last_row; ++r) WriteRow(screen.Row(r), scrolled_ + r);
  // What is left below of a longer drawing goes.
  if (over) out_->Write("\x1b[J");
  if (redraw_) drawn_ = last_row + 1;
}

bool TerminalView::Stop(const Screen& screen, StopKind kind) {
  if (!keys_) return true;
  Draw(screen, std::max(screen.LastRowShown(), screen.cursor_row()));
  if (drawn_ > 0) {
    // The caller's cursor waits after the prompt.
    cursor_line_ = screen.cursor_row();
    int below = drawn_ - cursor_line_;
    out_->Write("\x1b[" + std::to_string(below) + "A\x1b[" +
                std::to_string(screen.cursor_column() + 1) + "G");
    // Interrupted here, the shell's prompt comes below the drawing.
    keys_->SetInterruptText("\x1b[" + std::to_string(below) + "B\r");
  }
  char key;
  bool read = keys_->ReadKey(&key);
  keys_->SetInterruptText({});
  if (!read) return true;
  if (key == 'q' || key == 'Q' || key == kEsc) return false;
  return !(kind == StopKind::kMore && (key == 'n' || key == 'N'));
}

void TerminalView::ScreenEnds(const Screen& screen, ScreenEnd) {
  Draw(screen, screen.LastRowShown());
  drawn_ = 0;
  scrolled_ = 0;
  bells_.clear();
  started_ = false;
}
