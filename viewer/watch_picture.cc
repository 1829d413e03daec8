#include "viewer/watch_picture.h"

#include <algorithm>

void WatchPicture::RowScrolled(const ScreenRow&) {
  bells_.Forget(scrolled_);
  ++scrolled_;
}

void WatchPicture::Marked(const Mark& mark) {
  if (mark.kind == MarkKind::kBell) bells_.Add(mark.row, mark.column);
}

// As the view on a terminal: a page that grew shows its last screenful, and
// a row that fills the terminal's width has nothing after it to erase.
void WatchPicture::ScreenEnds(const Screen& screen, ScreenEnd) {
  int width = std::min(screen.columns(), columns_);
  int top = screen.rows() - screen.screen_rows();
  picture_.assign(static_cast<size_t>(std::max(0, std::min(screen.screen_rows(), rows_))), {});
  for (size_t r = 0; r < picture_.size(); ++r) {
    int row = top + static_cast<int>(r);
    int cells = AppendTerminalRow(screen.Row(row), width, bells_, scrolled_ + row, &picture_[r]);
    picture_[r] += cells < columns_ ? "\x1b[0m\x1b[K" : "\x1b[0m";
  }
  scrolled_ = 0;
  bells_.Clear();
}
