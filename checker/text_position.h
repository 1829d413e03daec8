// A place in a file as the text-line reader counts lines and columns: a CR
// ends a line, and an LF right after it belongs to that end.
#pragma once

#include <cstddef>

#include "vocab/control_bytes.h"

struct TextPosition {
  size_t line = 1;
  size_t column = 1;
  bool after_cr = false;

  // Whether an LF here would be a bare one, which ends no line.
  bool BareLineFeedAt(char c) const { return c == kLF && !after_cr; }

  // Moves past the byte `c`.
  void Pass(char c) {
    if (c == kLF && after_cr) {
      after_cr = false;
      return;
    }
    after_cr = c == kCR;
    if (after_cr) {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
};
