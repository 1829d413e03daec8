#include "platform/console.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "base/ascii.h"
#include "platform/fatal.h"
#include "platform/io_failure.h"
#include "platform/write_all.h"

namespace {

// What the clean-up needs to leave the terminal as it was found, and what a
// question needs to have its single keys again after a stop.
struct termios g_saved_termios;
struct termios g_raw_termios;
volatile sig_atomic_t g_raw_mode = 0;     // the terminal may be raw: the clean-up restores it
volatile sig_atomic_t g_keys_wanted = 0;  // a question waits for a key
volatile sig_atomic_t g_coloured = 0;

const char kColourReset[] = "\x1b[0m";

// The interrupt text may be a whole drawing. It is kept in two buffers, of
// which the clean-up writes the one g_interrupt_text names: a new text goes
// into the other and is named when it is complete, so that a signal never
// finds a text half copied. Plain memory, never freed, so that it outlives
// the static objects for a signal at the very end.
struct InterruptText {
  char* bytes = nullptr;
  size_t size = 0;
  size_t capacity = 0;
};
InterruptText g_interrupt_texts[2];
volatile sig_atomic_t g_interrupt_text = -1;  // the buffer to write, -1 for none

// Writes the interrupt text once.
void WriteInterruptText() {
  int which = g_interrupt_text;
  if (which < 0) return;
  g_interrupt_text = -1;
  int ignored;
  WriteAll(1, std::string_view(g_interrupt_texts[which].bytes, g_interrupt_texts[which].size),
           &ignored);
}

// Runs when the program ends by a signal or a fatal error, with whatever is
// still in the console's buffer lost.
class TerminalRestorer : public CleanupHook {
 public:
  void CleanUp() override {
    if (g_raw_mode) tcsetattr(0, TCSANOW, &g_saved_termios);
    g_raw_mode = 0;
    WriteInterruptText();
    if (g_coloured) {
      ssize_t ignored = write(1, kColourReset, sizeof kColourReset - 1);
      (void)ignored;
      g_coloured = 0;
    }
  }
};
TerminalRestorer g_terminal_restorer;

// Runs when the program goes on after a stop: the shell that stopped it has
// put the terminal back into line mode with echo, and keeps it so.
void ResumeKeyMode() {
  if (g_keys_wanted) tcsetattr(0, TCSANOW, &g_raw_termios);
}

}  // namespace

bool ColoursWanted(int fd) {
  if (!isatty(fd)) return false;
  const char* no_colour = getenv("NO_COLOR");
  if (no_colour && *no_colour) return false;
  const char* term = getenv("TERM");
  return !(term && strcmp(term, "dumb") == 0);
}

Console* Console::Process() {
  static Console* console = [] {
    // A closed standard descriptor would be handed out again by open(), and
    // console text would land in the display file.
    for (int fd = 0; fd <= 2; ++fd)
      if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
        open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    static Console process(1, 0);
    process.process_ = true;
    AddCleanupHook(&g_terminal_restorer);
    SetResumeHook(ResumeKeyMode);
    return &process;
  }();
  return console;
}

Console::Console(int out_fd, int in_fd) : out_fd_(out_fd), in_fd_(in_fd) {
  colours_ = ColoursWanted(out_fd);
  live_ = isatty(out_fd);
  key_terminal_ = isatty(in_fd);
}

Console::Size Console::TerminalSize() const {
  Size size;
  struct winsize terminal;
  if (!live_ || ioctl(out_fd_, TIOCGWINSZ, &terminal) != 0) return size;
  size.columns = terminal.ws_col;
  size.rows = terminal.ws_row;
  return size;
}

void Console::SetColours(Colour foreground, Colour background) {
  if (!colours_ || (foreground == foreground_ && background == background_)) return;
  foreground_ = foreground;
  background_ = background;
  std::string seq;
  TextColours colours;
  colours.foreground = foreground;
  colours.background = background;
  AppendSgr(colours, /*reset=*/false, &seq);
  MarkColoured();
  bool line_start = at_line_start_;
  Write(seq);
  at_line_start_ = line_start;
}

void Console::SetForeground(Colour foreground) {
  SetColours(foreground, background_ < 0 ? kBlack : static_cast<Colour>(background_));
}

void Console::Write(std::string_view text) {
  if (text.empty()) return;
  at_line_start_ = text.back() == '\n';
  if (broken_) return;
  while (!text.empty()) {
    if (out_len_ == sizeof out_) Flush();
    size_t n = text.size() < sizeof out_ - out_len_ ? text.size() : sizeof out_ - out_len_;
    memcpy(out_ + out_len_, text.data(), n);
    out_len_ += n;
    text.remove_prefix(n);
  }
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
  if (broken_ || out_len_ == 0) return;
  int error;
  bool written = WriteAll(out_fd_, std::string_view(out_, out_len_), &error);
  out_len_ = 0;
  if (!written) {
    broken_ = true;
    IoFailed(error, IoDirection::kWrite, "WriteConsole", "standard output");
  }
}

bool Console::NextInputByte(char* byte) {
  if (in_pos_ == in_len_) {
    if (in_ended_) return false;
    ssize_t n;
    do n = read(in_fd_, in_, sizeof in_);
    while (n < 0 && errno == EINTR);
    if (n < 0) IoFailed(errno, IoDirection::kRead, "ReadConsole", "standard input");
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
// key typed after it is echoed, and the clean-up can undo it. The flags
// change in this order so that a signal between two steps finds the
// terminal as they say.
void Console::SetKeyMode(bool on) {
  if (!key_terminal_) return;
  if (on) {
    // Already raw: the settings saved are the ones to go back to.
    if (g_raw_mode) return;
    if (tcgetattr(in_fd_, &g_saved_termios) != 0) return;
    g_raw_termios = g_saved_termios;
    g_raw_termios.c_lflag &= ~(ICANON | ECHO);
    g_raw_termios.c_cc[VMIN] = 1;
    g_raw_termios.c_cc[VTIME] = 0;
    g_raw_mode = 1;
    g_keys_wanted = 1;
    tcsetattr(in_fd_, TCSANOW, &g_raw_termios);
  } else if (g_raw_mode) {
    g_keys_wanted = 0;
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

// Raw mode stays on between polls, so that no key typed while a view paces
// itself is echoed or held back for a line; the next ReadKey or Finish ends
// it.
bool Console::PollKey(int timeout_ms, char* key) {
  SetKeyMode(true);
  Flush();
  if (in_pos_ < in_len_) return NextInputByte(key);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  int64_t deadline = now.tv_sec * int64_t{1000} + now.tv_nsec / 1000000 + timeout_ms;
  for (;;) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t left = deadline - (now.tv_sec * int64_t{1000} + now.tv_nsec / 1000000);
    if (left <= 0) return false;
    // After the end of input there is nothing to wait for but the time.
    struct pollfd input = {in_fd_, POLLIN, 0};
    int ready = poll(&input, in_ended_ ? 0 : 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR)
      IoFailed(errno, IoDirection::kRead, "ReadConsole", "standard input");
    if (ready > 0 && NextInputByte(key)) return true;
  }
}

void Console::SetInterruptText(std::string_view text) {
  Flush();
  if (!process_) return;
  if (text.empty()) {
    g_interrupt_text = -1;
    return;
  }
  InterruptText& next = g_interrupt_texts[g_interrupt_text == 0 ? 1 : 0];
  if (next.capacity < text.size()) {
    free(next.bytes);
    next.capacity = text.size();
    next.bytes = static_cast<char*>(malloc(next.capacity));
    if (!next.bytes) next.capacity = 0;
  }
  next.size = next.bytes ? text.size() : 0;
  if (next.size > 0) memcpy(next.bytes, text.data(), next.size);
  g_interrupt_text = static_cast<sig_atomic_t>(&next - g_interrupt_texts);
}

void Console::WriteColoured(std::string_view text) {
  MarkColoured();
  Write(text);
}

void Console::MarkColoured() {
  coloured_ = true;
  if (process_) g_coloured = 1;
}

bool Console::ReadLine(FileName* line) {
  Flush();
  line->Clear();
  size_t length = 0;  // of the whole typed line
  char c;
  bool cr = false;
  while (NextInputByte(&c) && c != '\n') {
    // A CR counts only when the LF follows; the line before it is kept.
    if (cr) {
      line->Append('\r');
      ++length;
    }
    cr = c == '\r';
    if (!cr) {
      line->Append(c);
      ++length;
    }
  }
  // Typed text reaches the terminal by its own echo, not through our buffer.
  at_line_start_ = true;
  return length <= FileName::kMax;
}

void Console::Finish() {
  SetKeyMode(false);
  // Still set, it is a run that ends before its view is done with the
  // terminal, such as on a failure: the terminal is left fit for the
  // message that follows.
  if (process_ && g_interrupt_text >= 0) {
    Flush();
    WriteInterruptText();
  }
  if (colours_ && coloured_) {
    Write(kColourReset);
    foreground_ = background_ = -1;
  }
  Flush();
  coloured_ = false;
  if (process_) g_coloured = 0;
}

void Console::Exit(int status) {
  Finish();
  EndRun(status);
}

void Console::WriteLastWords(std::string_view message) {
  if (broken_) {
    std::string line(message);
    line += '\n';
    int ignored;
    WriteAll(2, line, &ignored);
    return;
  }
  if (!at_line_start_) Write("\n");
  SetForeground(kLightGrey);
  WriteLine(message);
  Finish();
}
