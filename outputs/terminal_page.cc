/*
 * Turns the player's events into lines of coloured text. Scrolled rows and the rows left at a
 * screen's end both go through WriteRow, which puts the rule and the pending heading before a
 * screen's first row.
 */
#include "outputs/terminal_page.h"

#include <string>

#include "base/text_sink.h"

void TerminalPage::WriteRow(const ScreenRow& row, int64_t row_number) {
  std::string line;
  if (!started_) {
    if (any_screen_) AppendRule(static_cast<int>(row.size()), &line);
    line += heading_;
    heading_.clear();
    started_ = any_screen_ = true;
  }
  AppendTerminalRow(row, static_cast<int>(row.size()), bells_, row_number, &line);
  // The reset comes before the erase, so that the rest of the line is not cleared in the last
  // cell's background.
  line += "\x1b[0m\x1b[K\n";
  out_->Write(line);
}

void TerminalPage::FileInfo(const SauceRecord& record) {
  heading_.clear();
  AppendHeading(record, 0, &heading_);
}

// A file that shows no row still has its heading.
void TerminalPage::FileEnds() {
  out_->Write(heading_);
  heading_.clear();
}

void TerminalPage::RowScrolled(const ScreenRow& row) {
  WriteRow(row, scrolled_);
  bells_.Forget(scrolled_);
  ++scrolled_;
}

void TerminalPage::Marked(const Mark& mark) {
  if (mark.kind == MarkKind::kBell) bells_.Add(mark.row, mark.column);
}

void TerminalPage::ScreenEnds(const Screen& screen, ScreenEnd) {
  // Bells are keyed by row from the screen's first, so after 5 scrolled rows, row 2 is number 7.
  for (int r = 0; r <= screen.LastRowShown(); ++r) WriteRow(screen.Row(r), scrolled_ + r);
  scrolled_ = 0;
  bells_.Clear();
  started_ = false;
}
