// Where the lines of a file start as KORVA's line reader counts them, which
// the checker's lines and columns count by (checker/text_position.h): a CR
// ends a line, an LF right after it belongs to that end, and a bare LF is
// a byte of its line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class ReaderLines {
 public:
  explicit ReaderLines(std::string_view bytes);

  // The offset of `column` of `line` (both from 1), at most the offset of
  // the line's CR, and the end for a line past the last.
  size_t Offset(size_t line, size_t column) const;

 private:
  std::vector<size_t> starts_;  // of each line
  std::vector<size_t> ends_;    // of each line: its CR, or the end of the bytes
};
