// The text console: standard output and standard input.
//
// Colours become ANSI SGR sequences only when the output is a terminal (and
// NO_COLOR is not set, and the terminal is not dumb); through a pipe or into
// a file not one escape byte is written. Output is buffered and written out
// before every read of input, at the end and at each progress dot on a
// terminal. A failed read or write is reported as an I/O failure of
// "ReadConsole" or "WriteConsole". Keys are read whole (see note [keys] in
// console.cc), and a stop (Ctrl-Z) gives the terminal back as it was found
// (see note [stops]).
#pragma once

#include <string>
#include <string_view>

#include "base/bounded_string.h"
#include "base/key_source.h"
#include "base/text_sink.h"
#include "vocab/colours.h"

// Whether colour sequences suit the output `fd`: it is a terminal, NO_COLOR
// is not set and the terminal is not dumb.
bool ColoursWanted(int fd = 1);

class Console : public TextSink, public KeySource {
 public:
  // The console of this process, on standard output and input. It leaves
  // the terminal as it found it however the program ends.
  static Console* Process();

  // A console on other descriptors, which it does not own.
  Console(int out_fd, int in_fd);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void SetColours(Colour foreground, Colour background);
  void SetForeground(Colour foreground);
  void Write(std::string_view text) override;

  // A program's banner: an empty line, the title and notice lines in white on
  // black, then light grey and an empty line.
  void WriteBanner(std::string_view title, std::string_view notice);

  // One progress dot; shows at once on a terminal. Into a file or a pipe it
  // is one byte in the buffer, as a dot comes every few lines.
  void Dot() override {
    if (live_ || out_len_ == sizeof out_) return WriteDot();
    out_[out_len_++] = '.';
    at_line_start_ = false;
  }

  // Reads single keys, without echo and without waiting for Enter, until one
  // of `accepted` comes (each upper-cased first when `upper_case`), echoes it
  // and ends the line; other keys leave no trace. At the end of input the
  // answer is `at_end`.
  char ReadChoice(std::string_view accepted, bool upper_case, char at_end);

  // See note [keys] in console.cc.
  bool ReadKey(std::string* key) override;
  bool PollKey(int timeout_ms, std::string* key) override;
  void SetInterruptText(std::string_view text) override;
  // See note [stops] in console.cc.
  void SetStopTexts(std::string_view leave, std::string_view enter,
                    std::string_view redraw) override;

  // Whether keys come from a terminal, so that a program may wait for one.
  bool keys_from_terminal() const { return key_terminal_; }

  // Whether the output goes to a terminal, not into a pipe or a file.
  bool output_to_terminal() const { return live_; }

  // The size of the terminal that the output goes to; each 0 when the
  // terminal does not tell it, or the output goes to none.
  struct Size {
    int columns = 0;
    int rows = 0;
  };
  Size TerminalSize() const;

  // Writes text that holds its own colour sequences, whatever colours_ says;
  // the colours are reset when the program ends.
  void WriteColoured(std::string_view text);

  // Reads one typed line, which ends at LF or CR LF; only its first 80 bytes
  // are kept, and false tells that there were more. Empty at the end of
  // input.
  bool ReadLine(FileName* line);

  // Writes out the buffer, then the interrupt text if one is still set, and
  // leaves the terminal's colours reset.
  void Finish();

  // Finish, then end the process with `status`.
  [[noreturn]] void Exit(int status);

  // Writes `message` on a line of its own in light grey, as a run-time error
  // shows, and finishes. When the console itself has failed, the message
  // goes to standard error.
  void WriteLastWords(std::string_view message);

 private:
  void WriteDot();
  void Flush();
  bool FillInput();
  bool NextInputByte(char* byte);
  // Waits until there is input to read or it has ended (true), or
  // `timeout_ms` has passed (false; -1: no end), writing a redraw that a
  // stop wants first.
  bool WaitForInput(int timeout_ms);
  void RedrawIfWanted();
  // Takes the next byte of a key when it comes soon and `fits`.
  bool TakeFollowing(bool (*fits)(unsigned char), std::string* key);
  bool TakeKey(std::string* key);
  void SetKeyMode(bool on);
  void MarkColoured();

  int out_fd_;
  int in_fd_;
  bool process_ = false;       // the console of the process, which clean-up restores
  bool colours_ = false;       // colour sequences are written
  bool live_ = false;          // output is a terminal: dots show at once
  bool key_terminal_ = false;  // input is a terminal: keys are read raw
  bool broken_ = false;        // writing to the console has failed
  bool coloured_ = false;      // colour sequences were written and not reset
  bool at_line_start_ = true;
  int foreground_ = -1;
  int background_ = -1;

  char out_[8192];
  size_t out_len_ = 0;
  char in_[4096];
  size_t in_pos_ = 0;
  size_t in_len_ = 0;
  bool in_ended_ = false;
  std::string redraw_;  // a view's, after a stop
};

// The console as a sink of text that holds its own colour sequences, such
// as a drawing of a screen.
class ColouredConsole : public TextSink {
 public:
  explicit ColouredConsole(Console* console) : console_(console) {}
  void Write(std::string_view text) override { console_->WriteColoured(text); }

 private:
  Console* console_;
};
