// Running the built programs in a temporary directory, through pipes or a
// pseudo-terminal, for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "test_helpers.h"

struct RunResult {
  int status = -1;          // exit status, or 128 + the signal that ended it
  std::string out;          // standard output
  std::string err;          // standard error
  long peak_rss_kib = -1;   // with RunLimits::measure_peak_rss
  double cpu_seconds = -1;  // user and system time
};

struct RunLimits {
  int seconds = 20;               // then the program is killed: a hang fails, not blocks
  long long file_size = -1;       // RLIMIT_FSIZE in bytes, when not negative
  long long address_space = -1;   // RLIMIT_AS in bytes, when not negative
  bool measure_peak_rss = false;  // see note [peak RSS] in peak_rss.cc
  bool as_ordinary_user = false;  // see OrdinaryUserAvailable()
  // Standard output goes to this file, such as /dev/full or /dev/null,
  // instead of RunResult::out, when given.
  const char* output = nullptr;
};

// Whether there is an ordinary user to run the programs as: the tests' own,
// or nobody when they run as root. False when root cannot become nobody, or
// nobody cannot run the programs, and a test that needs one is to be
// skipped.
bool OrdinaryUserAvailable();

// Gives `path`, and all below it when it is a directory, to OrdinaryUser().
void GiveToOrdinaryUser(const std::string& path);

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

  // Reads until the screen text holds `text` (true), from its byte `from`
  // on, or a few seconds pass.
  bool WaitFor(const std::string& text, size_t from = 0);
  void Type(const std::string& keys);
  // Waits for the program to end and reads the rest of its output.
  int Wait();
  // Everything the program has written so far.
  const std::string& screen() const { return screen_; }
  // Whether the terminal is back in line mode with echo (after Wait).
  bool TerminalRestored() const;
  // Whether the terminal is as a single-key question wants it: neither line
  // mode nor echo. Waits a moment for it.
  bool KeysRaw();

  // Sends `sig` to the program.
  void Signal(int sig);
  // Waits until the program has stopped, as after SIGSTOP.
  bool WaitStopped();
  // Puts the terminal back into line mode with echo, as a shell does when
  // the job in the foreground stops.
  void SetLineMode();

 private:
  bool ReadAvailable(int timeout_ms);
  // The terminal's local modes (c_lflag); false when they cannot be read.
  bool LocalModes(unsigned* modes) const;

  int master_ = -1;
  int pid_ = -1;
  std::string slave_name_;
  std::string screen_;
};
