#include "outputs/terminal_row.h"

#include <algorithm>

#include "art/cp437.h"
#include "vocab/colours.h"
#include "vocab/exact_colour.h"

void BellCells::Forget(int64_t row) {
  cells_.erase(cells_.lower_bound({row, 0}), cells_.lower_bound({row + 1, 0}));
}

int AppendTerminalRow(const ScreenRow& row, int width, const BellCells& bells, int64_t row_number,
                      std::string* out) {
  auto bell_at = [&](size_t column) { return bells.At(row_number, static_cast<int>(column)); };
  size_t end = std::min(row.size(), static_cast<size_t>(std::max(width, 0)));
  while (end > 0 && IsBlank(row[end - 1]) && !bell_at(end - 1)) --end;
  const Cell* last = nullptr;
  bool last_bell = false;
  for (size_t i = 0; i < end; ++i) {
    bool bell = bell_at(i);
    const Cell& cell = row[i];
    // From a reset, so that nothing of the last cell's colours stays.
    if (!last || cell.foreground != last->foreground || cell.background != last->background ||
        cell.blink != last->blink || cell.exact != last->exact || bell != last_bell) {
      TextColours colours;
      colours.foreground = cell.foreground;
      colours.background = cell.background;
      colours.blink = cell.blink;
      colours.reverse = bell;
      AppendSgr(colours, /*reset=*/true, out);
      // A colour beyond the 16 is passed on after its nearest of them.
      AppendExactSgr(cell.exact.foreground(), cell.exact.background(), out);
    }
    last = &cell;
    last_bell = bell;
    AppendUtf8(Cp437Character(cell.byte), out);
  }
  return static_cast<int>(end);
}

void AppendHeading(const SauceRecord& record, int width, std::string* out) {
  std::string byline = SauceByline(record);
  if (byline.empty()) return;
  // Each character of the byline takes one cell; a cut falls before a
  // character's first byte.
  int cells = 0;
  size_t end = 0;
  for (; end < byline.size(); ++end) {
    bool first = (static_cast<unsigned char>(byline[end]) & 0xC0) != 0x80;
    if (first && width > 0 && cells++ == width) break;
  }
  *out += "\x1b[0;1m" + byline.substr(0, end) + "\x1b[0m\n";
}

void AppendRule(int width, std::string* out) {
  *out += "\x1b[0;90m";
  for (int i = 0; i < width; ++i) AppendUtf8(U'\u2500', out);
  *out += "\x1b[0m\n";
}
