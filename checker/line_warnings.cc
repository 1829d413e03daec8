/*
 * Two queues feed the reporter: warnings found beforehand, sorted once and walked by an index, and
 * those held for the current line. NextLine empties the held queue, then moves the new line's
 * expected warnings into it. WriteUpTo sorts that queue and writes its front, so it can run
 * several times within a line.
 */
#include "checker/line_warnings.h"

#include <algorithm>
#include <cstdint>

namespace {

// Where a warning goes among those at its column; see note [order of
// warnings].
int Rank(Warning warning) {
  if (warning == Warning::kLineEnds || warning == Warning::kEarlyCtrlZ) return 0;
  return warning == Warning::kRoundTrip ? 2 : 1;
}

bool Before(const Diagnostic& a, const Diagnostic& b) {
  if (a.line != b.line) return a.line < b.line;
  if (a.column != b.column) return a.column < b.column;
  return Rank(a.warning) < Rank(b.warning);
}

}  // namespace

void LineWarnings::Expect(std::vector<Diagnostic> found) {
  expected_ = std::move(found);
  std::stable_sort(expected_.begin(), expected_.end(), Before);
  next_expected_ = 0;
}

void LineWarnings::NextLine(std::string_view text) {
  // Must come before line_ and text_ change, since the old line's warnings are quoted from text_.
  WriteUpTo(SIZE_MAX);
  ++line_;
  text_.Assign(text);
  while (next_expected_ < expected_.size() && expected_[next_expected_].line <= line_)
    held_.push_back(std::move(expected_[next_expected_++]));
}

void LineWarnings::Hold(size_t column, Warning warning, std::string text) {
  Hold(Diagnostic{line_, column, warning, std::move(text)});
}

void LineWarnings::Hold(Diagnostic d) {
  if (!reporter_->Enabled(d.warning)) return;
  d.line = line_;
  held_.push_back(std::move(d));
}

void LineWarnings::WriteUpTo(size_t column) {
  // Stable, so warnings equal in line, column and rank keep the order they were held in.
  std::stable_sort(held_.begin(), held_.end(), Before);
  size_t n = 0;
  // With columns 2, 2 and 9 held, WriteUpTo(4) writes two and keeps the third.
  while (n < held_.size() && held_[n].column <= column) {
    const Diagnostic& d = held_[n++];
    reporter_->Warn(file_, d, d.line == line_ ? &text_ : nullptr);
  }
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
}

void LineWarnings::Finish() {
  WriteUpTo(SIZE_MAX);
  // Beyond the last line, where there is no line to show.
  for (; next_expected_ < expected_.size(); ++next_expected_) {
    const Diagnostic& d = expected_[next_expected_];
    reporter_->Warn(file_, d);
  }
}
