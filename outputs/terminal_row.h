// A row of the caller's screen as a terminal draws it: UTF-8 in the 16
// colours, a colour beyond them passed on as SGR 38;5;n or 38;2;r;g;b (48
// for a background), with the cells where the bell rang in reverse.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "art/sauce.h"
#include "screen/screen.h"

// The cells of a screen where the bell rang, by row from the first row of
// the screen (the rows that scrolled off its top included) and column. A
// bell is shown, not rung.
class BellCells {
 public:
  void Add(int64_t row, int column) { cells_.insert({row, column}); }
  bool At(int64_t row, int column) const { return cells_.count({row, column}) != 0; }
  // The row is shown for good, and its bells need no keeping.
  void Forget(int64_t row);
  void Clear() { cells_.clear(); }

 private:
  std::set<std::pair<int64_t, int>> cells_;
};

// Appends the cells of `row`, row `row_number` of its screen, from its first
// up to `width` of them, each in its colours from a reset. Blanks on black at
// the end are left out, for the erase of the line to show. Gives how many
// cells were appended.
int AppendTerminalRow(const ScreenRow& row, int width, const BellCells& bells, int64_t row_number,
                      std::string* out);

// Appends a rule in dark grey, `width` cells long, and a line end: what
// comes between two screens written one below the other.
void AppendRule(int width, std::string* out);

// Appends a file's heading, the SAUCE record's byline, in bold, cut to
// `width` cells unless that is 0, and a line end; nothing when the record
// names nobody.
void AppendHeading(const SauceRecord& record, int width, std::string* out);
