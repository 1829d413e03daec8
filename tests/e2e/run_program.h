// Running the built programs in a temporary directory, through pipes or a
// pseudo-terminal, for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "test_helpers.h"

struct RunResult {
  int status = -1;         // exit status, or 128 + the signal that ended it
  std::string out;         // standard output
  std::string err;         // standard error
  long peak_rss_kib = -1;  // with RunLimits::measure_peak_rss
};

struct RunLimits {
  int seconds = 20;               // then the program is killed: a hang fails, not blocks
  long long file_size = -1;       // RLIMIT_FSIZE in bytes, when not negative
  bool measure_peak_rss = false;  // see note [peak RSS] in peak_rss.cc
};

// Runs `exe` with `args` in `dir`, `input` on standard input.
RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args,
                     const std::string& dir, const std::string& input = "",
                     const RunLimits& limits = {});

// Entries that the refusal tests give as names: a directory "sub", a FIFO
// "fifo", and a symbolic link `link` to the file `target`.
void MakeRefusalEntries(const TempDir& dir, const std::string& target, const std::string& link);

// The size of a pseudo-terminal.
struct TerminalSize {
  unsigned short columns = 80;
  unsigned short rows = 25;
};

// A program running on a pseudo-terminal, as a user at a terminal sees it.
class TerminalSession {
 public:
  TerminalSession(const std::string& exe, const std::vector<std::string>& args,
                  const std::string& dir, TerminalSize size = {});
  ~TerminalSession();

  // Reads until the screen text holds `text` (true) or a few seconds pass.
  bool WaitFor(const std::string& text);
  void Type(const std::string& keys);
  // Waits for the program to end and reads the rest of its output.
  int Wait();
  // Everything the program has written so far.
  const std::string& screen() const { return screen_; }
  // Whether the terminal is back in line mode with echo (after Wait).
  bool TerminalRestored() const;

 private:
  void ReadAvailable(int timeout_ms);

  int master_ = -1;
  int pid_ = -1;
  std::string slave_name_;
  std::string screen_;
};
