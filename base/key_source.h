// Where a view that waits, as a caller's screen waits at a prompt, takes
// its keys from: the terminal, or a list of keys in a test.
#pragma once

#include <string>
#include <string_view>

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Reads one key, without echo and without waiting for Enter: the bytes
  // the terminal sends for it, one for most keys, all of them for a key
  // that sends an escape sequence (an arrow, a function key: ESC [ A,
  // ESC O P) or a character of several UTF-8 bytes. Esc alone is the one
  // byte ESC. False at the end of input.
  virtual bool ReadKey(std::string* key) = 0;
  // Waits up to `timeout_ms` for a key, read as ReadKey reads it; false when
  // none came by then, also when the input has ended (the whole time is
  // waited then too, so that a caller may pace itself by it).
  virtual bool PollKey(int timeout_ms, std::string* key) = 0;
  // Text to write if the run ends before it is set again, by a signal or a
  // failure, before the terminal is restored: what leaves the terminal fit
  // for the shell, such as a cursor move to below a drawing; empty for none.
  // What was written before it reaches the terminal first, so that the text
  // goes with what the terminal shows.
  virtual void SetInterruptText(std::string_view text) = 0;
  // How a view that holds the terminal gives it up for a stop (Ctrl-Z) and
  // takes it again when the program goes on (fg): `leave` is written as
  // the program stops, after the terminal's modes are restored, so that
  // the shell finds the terminal as it left it; `enter` as it goes on,
  // once the modes are set again; and `redraw`, which draws the view anew,
  // before the next key is waited for. All empty: the view holds nothing.
  virtual void SetStopTexts(std::string_view /*leave*/, std::string_view /*enter*/,
                            std::string_view /*redraw*/) {}
};
