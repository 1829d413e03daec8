// Where a view that waits, as a caller's screen waits at a prompt, takes
// its keys from: the terminal, or a list of keys in a test.
#pragma once

#include <string_view>

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Reads one key, without echo and without waiting for Enter; false at the
  // end of input.
  virtual bool ReadKey(char* key) = 0;
  // Text to write before the terminal is restored if the program is
  // interrupted while it waits, such as a cursor move to below a drawing;
  // empty for none.
  virtual void SetInterruptText(std::string_view text) = 0;
};
