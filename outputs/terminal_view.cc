#include "outputs/terminal_view.h"

#include <algorithm>

#include "base/counted.h"
#include "base/key_source.h"
#include "base/text_sink.h"
#include "vocab/control_bytes.h"

namespace {

const char kEnterAlternateScreen[] = "\x1b[?1049h";
const char kLeaveAlternateScreen[] = "\x1b[?1049l";
// What a stop leaves the terminal with: the normal screen, in its colours,
// for the shell.
const char kLeaveForAStop[] = "\x1b[0m\x1b[?1049l";

// The text of a row that shows nothing: what the alternate screen starts
// with.
const char kBlankRow[] = "\x1b[0m\x1b[K";

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// Esc alone, not a key that sends an escape sequence such as an arrow,
// which answers a prompt as any key does.
bool Declines(const std::string& key) {
  return key == "q" || key == "Q" || key == std::string_view(&kEsc, 1);
}

}  // namespace

TerminalView::TerminalView(TextSink* out, KeySource* keys, TextSink* notices, Size terminal,
                           int baud)
    : out_(out), keys_(keys), notices_(notices), terminal_(terminal), baud_(baud), pace_(baud) {}

void TerminalView::RowScrolled(const ScreenRow&) {
  bells_.Forget(scrolled_);
  ++scrolled_;
}

void TerminalView::Marked(const Mark& mark) {
  if (mark.kind == MarkKind::kBell) bells_.Add(mark.row, mark.column);
}

void TerminalView::Tell(const Screen& screen) {
  int screen_rows = screen.screen_rows();
  bool narrow = screen.columns() > terminal_.columns, low = screen_rows > terminal_.rows;
  if ((!narrow && !low) || (screen.columns() == told_.columns && screen_rows == told_.rows)) return;
  told_ = {screen.columns(), screen_rows};
  std::string line = "the terminal is ";
  std::string columns = Counted(terminal_.columns, "column"), rows = Counted(terminal_.rows, "row");
  if (narrow && low)
    line += columns + " by " + rows + ", the caller's screen " + std::to_string(screen.columns()) +
            " by " + std::to_string(screen_rows);
  else if (narrow)
    line += columns + " wide, the caller's screen " + std::to_string(screen.columns());
  else
    line += rows + " high, the caller's screen " + std::to_string(screen_rows);
  notices_->WriteLine(line + ": showing what fits");
}

// A row is cut at the terminal's width, never wrapped. One that fills the
// terminal's width has nothing after it to erase, and an erase there would
// take its last cell, where the cursor waits to wrap.
// A page that grew shows its last screenful, as a long file shows the
// screen that its last rows scrolled onto.
void TerminalView::Look(const Screen& screen) {
  Tell(screen);
  width_ = std::min(screen.columns(), terminal_.columns);
  top_ = screen.rows() - screen.screen_rows();
  seen_.resize(static_cast<size_t>(std::min(screen.screen_rows(), terminal_.rows)));
  for (size_t r = 0; r < seen_.size(); ++r) {
    std::string& text = seen_[r];
    text.clear();
    int row = top_ + static_cast<int>(r);
    int cells = AppendTerminalRow(screen.Row(row), width_, bells_, scrolled_ + row, &text);
    text += cells < terminal_.columns ? kBlankRow : "\x1b[0m";
  }
}

void TerminalView::Show(const Screen& screen) {
  Look(screen);
  std::string text;
  if (!alternate_) {
    text = kEnterAlternateScreen;
    shown_.assign(seen_.size(), kBlankRow);
    alternate_ = true;
  }
  for (size_t r = 0; r < seen_.size(); ++r) {
    if (seen_[r] == shown_[r]) continue;
    text += CursorTo(static_cast<int>(r), 0) + seen_[r];
    shown_[r] = seen_[r];
  }
  int rows = static_cast<int>(seen_.size());
  std::string cursor = CursorTo(std::clamp(screen.cursor_row() - top_, 0, rows - 1),
                                std::min(screen.cursor_column(), width_ - 1));
  text += cursor;
  // Before the drawing, so that however the run ends from here on, the
  // alternate screen is left and this screen stays; and so that the drawing
  // shows only with the wait that follows, once no key typed is echoed.
  keys_->SetInterruptText(kLeaveAlternateScreen + NormalScreenText(shown_));
  // After a stop the alternate screen is entered anew, blank.
  std::string redraw;
  for (size_t r = 0; r < shown_.size(); ++r) redraw += CursorTo(static_cast<int>(r), 0) + shown_[r];
  keys_->SetStopTexts(kLeaveForAStop, kEnterAlternateScreen, redraw + cursor);
  out_->Write(text);
}

// The rows down to the last that shows something, each on a line of its
// own, below the file's heading, and a rule when a screen was left above.
std::string TerminalView::NormalScreenText(const std::vector<std::string>& rows) const {
  size_t end = rows.size();
  while (end > 0 && rows[end - 1] == kBlankRow) --end;
  std::string text;
  if (end == 0) return text;
  if (any_left_) AppendRule(width_, &text);
  text += heading_;
  for (size_t r = 0; r < end; ++r) text += rows[r] + "\n";
  return text;
}

bool TerminalView::Stop(const Screen& screen, StopKind kind) {
  skipping_ = false;
  pace_.Forgive();
  Show(screen);
  std::string key;
  if (!keys_->ReadKey(&key)) return true;
  if (Declines(key)) return false;
  return !(kind == StopKind::kMore && (key == "n" || key == "N"));
}

size_t TerminalView::PaceSlice() const { return baud_ > 0 ? pace_.FrameBytes() : 0; }

bool TerminalView::Arrived(const Screen& screen, size_t bytes) {
  if (skipping_ || !pace_.Carry(bytes)) return true;
  Show(screen);
  std::string key;
  if (!keys_->PollKey(pace_.TakeWait(), &key)) return true;
  pace_.Forgive();
  if (Declines(key)) return false;
  skipping_ = true;
  return true;
}

void TerminalView::ScreenEnds(const Screen& screen, ScreenEnd end) {
  // Paced, the rest of a screen shows before the clear takes it away; at
  // once, the next drawing would go over it before it could be seen.
  if (end == ScreenEnd::kClear && baud_ > 0 && alternate_)
    Show(screen);
  else
    Look(screen);
  last_ = seen_;
  skipping_ = false;
  scrolled_ = 0;
  bells_.Clear();
}

void TerminalView::FileEnds() {
  keys_->SetStopTexts({}, {}, {});
  std::string text = alternate_ ? kLeaveAlternateScreen : "";
  std::string left = NormalScreenText(last_);
  any_left_ |= !left.empty();
  out_->Write(text + left);
  // The terminal is fit for the shell again once this is written, which
  // SetInterruptText sees to first.
  keys_->SetInterruptText({});
  alternate_ = false;
  last_.clear();
  heading_.clear();
}

void TerminalView::FileInfo(const SauceRecord& record) {
  heading_.clear();
  AppendHeading(record, terminal_.columns, &heading_);
}
