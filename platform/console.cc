#include "platform/console.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "base/ascii.h"
#include "platform/output_file.h"
#include "platform/runtime_error.h"

namespace {

// What the signal handler needs to leave the terminal as it was found.
struct termios g_saved_termios;
volatile sig_atomic_t g_raw_mode = 0;
volatile sig_atomic_t g_coloured = 0;

const char kColourReset[] = "\x1b[0m";

char g_interrupt_text[64];
volatile sig_atomic_t g_interrupt_text_len = 0;

void OnInterrupt(int sig) {
  DiscardOutputFile();
  if (g_raw_mode) tcsetattr(0, TCSANOW, &g_saved_termios);
  if (g_interrupt_text_len > 0) {
    ssize_t ignored = write(1, g_interrupt_text, static_cast<size_t>(g_interrupt_text_len));
    (void)ignored;
  }
  if (g_coloured) {
    ssize_t ignored = write(1, kColourReset, sizeof kColourReset - 1);
    (void)ignored;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// Console colours count in the PC's order (1 blue, 4 red), ANSI's in the
// other (1 red, 4 blue).
const int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The SGR parameter of a 16-colour console colour.
int SgrForeground(int c) { return c < 8 ? 30 + kAnsiOrder[c] : 90 + kAnsiOrder[c - 8]; }
int SgrBackground(int c) { return c < 8 ? 40 + kAnsiOrder[c] : 100 + kAnsiOrder[c - 8]; }

}  // namespace

bool ColoursWanted() {
  if (!isatty(1)) return false;
  const char* no_colour = getenv("NO_COLOR");
  if (no_colour && *no_colour) return false;
  const char* term = getenv("TERM");
  return !(term && strcmp(term, "dumb") == 0);
}

Console* Console::Process() {
  static Console console;
  return &console;
}

Console::Console() : out_fd_(1), in_fd_(0) {
  // A closed standard descriptor would be handed out again by open(), and
  // console text would land in the display file.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  colours_ = ColoursWanted();
  live_ = isatty(1);
  key_terminal_ = isatty(0);
  // A closed pipe must give a write error, not kill the program silently.
  signal(SIGPIPE, SIG_IGN);
  // Likewise a file size limit: the run must end by its own error, which
  // removes the unfinished output.
  signal(SIGXFSZ, SIG_IGN);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, OnInterrupt);
}

Console::Console(std::string* capture) : capture_(capture) {}

void Console::SetColours(int foreground, int background) {
  if (!colours_ || (foreground == foreground_ && background == background_)) return;
  foreground_ = foreground;
  background_ = background;
  char seq[32];
  int n = snprintf(seq, sizeof seq, "\x1b[%d;%dm", SgrForeground(foreground),
                   SgrBackground(background));
  g_coloured = 1;
  bool line_start = at_line_start_;
  Write(std::string_view(seq, static_cast<size_t>(n)));
  at_line_start_ = line_start;
}

void Console::SetForeground(int foreground) {
  SetColours(foreground, background_ < 0 ? kBlack : background_);
}

void Console::Write(std::string_view text) {
  if (text.empty()) return;
  at_line_start_ = text.back() == '\n';
  if (capture_) {
    capture_->append(text);
    return;
  }
  if (broken_) return;
  while (!text.empty()) {
    if (out_len_ == sizeof out_) Flush();
    size_t n = text.size() < sizeof out_ - out_len_ ? text.size() : sizeof out_ - out_len_;
    memcpy(out_ + out_len_, text.data(), n);
    out_len_ += n;
    text.remove_prefix(n);
  }
}

void Console::WriteLine(std::string_view text) {
  Write(text);
  Write("\n");
}

void Console::WriteBanner(std::string_view title, std::string_view notice) {
  WriteLine();
  SetColours(kWhite, kBlack);
  WriteLine(title);
  WriteLine(notice);
  SetForeground(kLightGrey);
  WriteLine();
}

void Console::WriteDot() {
  Write(".");
  if (live_) Flush();
}

void Console::Flush() {
  size_t done = 0;
  while (done < out_len_ && !broken_) {
    ssize_t n = write(out_fd_, out_ + done, out_len_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : ENOSPC;
      broken_ = true;
      out_len_ = 0;
      if (write_failure_) write_failure_(error);
      RunTimeError(DosErrorCode(error, IoDirection::kWrite), "WriteConsole");
    }
    done += static_cast<size_t>(n);
  }
  out_len_ = 0;
}

bool Console::NextInputByte(char* byte) {
  if (in_pos_ == in_len_) {
    if (in_ended_ || capture_) return false;
    ssize_t n;
    do n = read(in_fd_, in_, sizeof in_);
    while (n < 0 && errno == EINTR);
    if (n < 0) RunTimeError(DosErrorCode(errno, IoDirection::kRead), "ReadConsole");
    if (n == 0) {
      in_ended_ = true;
      return false;
    }
    in_pos_ = 0;
    in_len_ = static_cast<size_t>(n);
  }
  *byte = in_[in_pos_++];
  return true;
}

// Raw mode for single keys. It is on before the question shows, so that no
// key typed after it is echoed, and the signal handler can undo it.
void Console::SetKeyMode(bool on) {
  if (!key_terminal_) return;
  if (on) {
    if (tcgetattr(in_fd_, &g_saved_termios) != 0) return;
    struct termios raw = g_saved_termios;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_raw_mode = 1;
    tcsetattr(in_fd_, TCSANOW, &raw);
  } else if (g_raw_mode) {
    tcsetattr(in_fd_, TCSANOW, &g_saved_termios);
    g_raw_mode = 0;
  }
}

char Console::ReadChoice(std::string_view accepted, bool upper_case, char at_end) {
  SetKeyMode(true);
  Flush();
  char key;
  for (;;) {
    if (!NextInputByte(&key)) {
      key = at_end;
      break;
    }
    if (upper_case) key = UpperCaseByte(key);
    if (accepted.find(key) != std::string_view::npos) break;
  }
  SetKeyMode(false);
  WriteLine(std::string_view(&key, 1));
  return key;
}

bool Console::ReadKey(char* key) {
  SetKeyMode(true);
  Flush();
  bool read = NextInputByte(key);
  SetKeyMode(false);
  return read;
}

void Console::SetInterruptText(std::string_view text) {
  if (capture_) return;
  g_interrupt_text_len = 0;
  size_t n = text.size() < sizeof g_interrupt_text ? text.size() : sizeof g_interrupt_text;
  if (n > 0) memcpy(g_interrupt_text, text.data(), n);
  g_interrupt_text_len = static_cast<sig_atomic_t>(n);
}

void Console::WriteColoured(std::string_view text) {
  g_coloured = 1;
  Write(text);
}

void Console::ReadLine(FileName* line) {
  Flush();
  line->Clear();
  char c;
  bool cr = false;
  while (NextInputByte(&c) && c != '\n') {
    // A CR counts only when the LF follows; the line before it is kept.
    if (cr) line->Append('\r');
    cr = c == '\r';
    if (!cr) line->Append(c);
  }
  // Typed text reaches the terminal by its own echo, not through our buffer.
  at_line_start_ = true;
}

void Console::Finish() {
  SetKeyMode(false);
  if (colours_ && g_coloured) {
    Write(kColourReset);
    foreground_ = background_ = -1;
  }
  if (!capture_) Flush();
}

void Console::Exit(int status) {
  Finish();
  _exit(status);
}

void Console::EndWithRunTimeError(int code, const char* where) {
  char message[96];
  int n = snprintf(message, sizeof message, "Runtime error %d at %s.\n", code, where);
  std::string_view text(message, static_cast<size_t>(n));
  if (broken_ || capture_) {
    ssize_t ignored = write(2, text.data(), text.size());
    (void)ignored;
    _exit(code);
  }
  if (!at_line_start_) Write("\n");
  SetForeground(kLightGrey);
  Write(text);
  Exit(code);
}
