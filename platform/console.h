// The text console: standard output and standard input.
//
// Colours become ANSI SGR sequences only when standard output is a terminal
// (and NO_COLOR is not set, and the terminal is not dumb); through a pipe or
// into a file not one escape byte is written. Output is buffered and written
// out before every read of input, at the end and at each progress dot on a
// terminal.
#pragma once

#include <string>
#include <string_view>

#include "base/bounded_string.h"

// Whether colour sequences suit standard output: it is a terminal, NO_COLOR
// is not set and the terminal is not dumb.
bool ColoursWanted();

enum ConsoleColour {
  kBlack = 0,
  kLightGrey = 7,
  kLightBlue = 9,
  kWhite = 15,
};

class Console {
 public:
  // The console of this process.
  static Console* Process();

  // A console for tests: text goes to *capture and there is no input.
  explicit Console(std::string* capture);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void SetColours(int foreground, int background);
  void SetForeground(int foreground);
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});

  // A program's banner: an empty line, the title and notice lines in white on
  // black, then light grey and an empty line.
  void WriteBanner(std::string_view title, std::string_view notice);

  // One progress dot; shows at once on a terminal. Into a file or a pipe it
  // is one byte in the buffer, as a dot comes every few lines.
  void Dot() {
    if (live_ || capture_ || out_len_ == sizeof out_) return WriteDot();
    out_[out_len_++] = '.';
    at_line_start_ = false;
  }

  // Reads single keys, without echo and without waiting for Enter, until one
  // of `accepted` comes (each upper-cased first when `upper_case`), echoes it
  // and ends the line; other keys leave no trace. At the end of input the
  // answer is `at_end`.
  char ReadChoice(std::string_view accepted, bool upper_case, char at_end);

  // Reads one key, without echo and without waiting for Enter; false at the
  // end of input.
  bool ReadKey(char* key);

  // Whether keys come from a terminal, so that a program may wait for one.
  bool keys_from_terminal() const { return key_terminal_; }

  // Writes text that holds its own colour sequences, whatever colours_ says;
  // the colours are reset if the program is interrupted.
  void WriteColoured(std::string_view text);

  // Reads one typed line, which ends at LF or CR LF; only its first 80 bytes
  // are kept. Empty at the end of input.
  void ReadLine(FileName* line);

  // Text written before the colours are reset when the program is
  // interrupted, such as a cursor move to below a drawing; empty for none.
  void SetInterruptText(std::string_view text);

  // What a failed write to standard output does, in place of the run-time
  // error: `handler` gets the errno and must end the process.
  void OnWriteFailure(void (*handler)(int error)) { write_failure_ = handler; }

  // Writes out the buffer and leaves the terminal's colours reset.
  void Finish();

  // Finish, then end the process with `status`.
  [[noreturn]] void Exit(int status);

  // Writes "Runtime error N at WHERE." and ends the process with status N.
  [[noreturn]] void EndWithRunTimeError(int code, const char* where);

 private:
  Console();
  void WriteDot();
  void Flush();
  bool NextInputByte(char* byte);
  void SetKeyMode(bool on);

  int out_fd_ = -1;
  int in_fd_ = -1;
  std::string* capture_ = nullptr;
  bool colours_ = false;       // colour sequences are written
  bool live_ = false;          // output is a terminal: dots show at once
  bool key_terminal_ = false;  // input is a terminal: keys are read raw
  bool broken_ = false;        // writing to the console has failed
  void (*write_failure_)(int error) = nullptr;
  bool at_line_start_ = true;
  int foreground_ = -1;
  int background_ = -1;

  char out_[8192];
  size_t out_len_ = 0;
  char in_[4096];
  size_t in_pos_ = 0;
  size_t in_len_ = 0;
  bool in_ended_ = false;
};
