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
  // Waits up to `timeout_ms` for a key, read as ReadKey reads it; false when
  // none came by then, also when the input has ended (the whole time is
  // waited then too, so that a caller may pace itself by it).
  virtual bool PollKey(int timeout_ms, char* key) = 0;
  // Text to write if the run ends before it is set again, by a signal or a
  // failure, before the terminal is restored: what leaves the terminal fit
  // for the shell, such as a cursor move to below a drawing; empty for none.
  // What was written before it reaches the terminal first, so that the text
  // goes with what the terminal shows.
  virtual void SetInterruptText(std::string_view text) = 0;
};
