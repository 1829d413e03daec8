#include "viewer/terminal_view.h"

#include <stdio.h>

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "viewer/cp437.h"
#include "vocab/control_bytes.h"

namespace {

// SGR for a cell: 16 colours as 30-37 and 90-97 (40-47, 100-107 behind).
void AppendColours(const Cell& cell, bool reverse, std::string* out) {
  char sgr[40];
  int f = cell.foreground, b = cell.background;
  snprintf(sgr, sizeof sgr, "\x1b[0;%d;%d%s%sm", f < 8 ? 30 + f : 90 + f - 8,
           b < 8 ? 40 + b : 100 + b - 8, cell.blink ? ";5" : "", reverse ? ";7" : "");
  *out += sgr;
}

}  // namespace

TerminalView::TerminalView(Console* console, bool wait, bool redraw)
    : console_(console), wait_(wait), redraw_(redraw) {}

// Back to the first line of the last drawing, to draw over it.
void TerminalView::Rewind() {
  if (drawn_ == 0) return;
  int up = cursor_line_ >= 0 ? cursor_line_ : drawn_;
  std::string back = "\r";
  if (up > 0) back += "\x1b[" + std::to_string(up) + "A";
  console_->WriteColoured(back);
  drawn_ = 0;
  cursor_line_ = -1;
}

void TerminalView::WriteRow(const ScreenRow& row, int row_number) {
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
  console_->WriteColoured(line);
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
  if (over) console_->WriteColoured("\x1b[J");
  if (redraw_) drawn_ = last_row + 1;
}

bool TerminalView::Stop(const Screen& screen, StopKind kind) {
  if (!wait_) return true;
  Draw(screen, std::max(screen.LastRowShown(), screen.cursor_row()));
  if (drawn_ > 0) {
    // The caller's cursor waits after the prompt.
    cursor_line_ = screen.cursor_row();
    int below = drawn_ - cursor_line_;
    console_->WriteColoured("\x1b[" + std::to_string(below) + "A\x1b[" +
                            std::to_string(screen.cursor_column() + 1) + "G");
    // Interrupted here, the shell's prompt comes below the drawing.
    console_->SetInterruptText("\x1b[" + std::to_string(below) + "B\r");
  }
  char key;
  bool read = console_->ReadKey(&key);
  console_->SetInterruptText({});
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
