/*
 * Records where each line starts and ends, so that Offset can turn a line and column into a byte
 * offset.
 */
#include "lsp/reader_lines.h"

#include <algorithm>

#include "checker/text_position.h"

ReaderLines::ReaderLines(std::string_view bytes) {
  starts_.push_back(0);
  TextPosition position;
  for (size_t i = 0; i < bytes.size(); ++i) {
    size_t line = position.line;
    position.Pass(bytes[i]);
    if (position.line == line) continue;
    ends_.push_back(i);
    // The LF of a CR LF is no byte of the next line.
    starts_.push_back(i + 1 < bytes.size() && bytes[i + 1] == kLF ? i + 2 : i + 1);
  }
  ends_.push_back(bytes.size());
}

size_t ReaderLines::Offset(size_t line, size_t column) const {
  if (line == 0) return 0;
  if (line > starts_.size()) return ends_.back();
  size_t start = starts_[line - 1];
  return std::min(start + (column > 0 ? column - 1 : 0), ends_[line - 1]);
}
