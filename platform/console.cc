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
#include "vocab/control_bytes.h"

namespace {

// What the clean-up needs to leave the terminal as it was found, and what a
// question needs to have its single keys again after a stop.
struct termios g_saved_termios;
struct termios g_raw_termios;
volatile sig_atomic_t g_raw_mode = 0;     // the terminal may be raw: the clean-up restores it
volatile sig_atomic_t g_keys_wanted = 0;  // a question waits for a key
volatile sig_atomic_t g_coloured = 0;

const char kColourReset[] = "\x1b[0m";

// See note [keys].
constexpr int kKeyBytesWithinMs = 50;
constexpr size_t kMaxKeyBytes = 16;
bool IsOpenBracket(unsigned char c) { return c == '['; }
bool IsSs3(unsigned char c) { return c == 'O'; }
bool IsParameterOrIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsNoEsc(unsigned char c) { return c != kEsc; }
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
// The bytes of the UTF-8 character that `lead` begins; 1 for a byte that
// begins none.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0xC2 || lead > 0xF4) return 1;
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

int64_t NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * int64_t{1000} + now.tv_nsec / 1000000;
}

// A text that a signal handler writes, such as a whole drawing. It is kept
// in two buffers, of which the handler writes the one `which_` names: a new
// text goes into the other and is named when it is complete, so that a
// signal never finds a text half copied. Plain memory, never freed, so that
// it outlives the static objects for a signal at the very end.
class SignalText {
 public:
  // Empty: none.
  void Set(std::string_view text) {
    if (text.empty()) {
      which_ = -1;
      return;
    }
    Buffer& next = buffers_[which_ == 0 ? 1 : 0];
    if (next.capacity < text.size()) {
      free(next.bytes);
      next.capacity = text.size();
      next.bytes = static_cast<char*>(malloc(next.capacity));
      if (!next.bytes) next.capacity = 0;
    }
    next.size = next.bytes ? text.size() : 0;
    if (next.size > 0) memcpy(next.bytes, text.data(), next.size);
    which_ = static_cast<sig_atomic_t>(&next - buffers_);
  }
  bool empty() const { return which_ < 0; }
  // Safe in a signal handler; `once` lets the text go as it is written.
  void Write(bool once = false) {
    int which = which_;
    if (which < 0) return;
    if (once) which_ = -1;
    int ignored;
    WriteAll(1, std::string_view(buffers_[which].bytes, buffers_[which].size), &ignored);
  }

 private:
  struct Buffer {
    char* bytes = nullptr;
    size_t size = 0;
    size_t capacity = 0;
  };
  Buffer buffers_[2];
  volatile sig_atomic_t which_ = -1;  // the buffer to write, -1 for none
};

SignalText g_interrupt_text;
// A view's, for a stop: see KeySource::SetStopTexts.
SignalText g_leave_text;
SignalText g_enter_text;
volatile sig_atomic_t g_stopped = 0;        // the terminal was given back at a stop
volatile sig_atomic_t g_redraw_wanted = 0;  // the view is to be drawn anew

// Runs when the program ends by a signal or a fatal error, with whatever is
// still in the console's buffer lost.
class TerminalRestorer : public CleanupHook {
 public:
  void CleanUp() override {
    if (g_raw_mode) tcsetattr(0, TCSANOW, &g_saved_termios);
    g_raw_mode = 0;
    g_interrupt_text.Write(/*once=*/true);
    if (g_coloured) {
      ssize_t ignored = write(1, kColourReset, sizeof kColourReset - 1);
      (void)ignored;
      g_coloured = 0;
    }
  }
};
TerminalRestorer g_terminal_restorer;

// note [stops]
// A stop (Ctrl-Z, SIGTSTP) gives the terminal back as the program found it,
// for a shell that does not restore it (dash): its modes, and a view's
// alternate screen left. The program then stops as SIGTSTP stops it, so
// that the shell sees that signal. When it goes on (SIGCONT, fg), the modes
// of a question are set again and the view's alternate screen entered, at
// once, so that what is drawn from then on goes there; the view is drawn
// anew, from the next wait for a key, which a handler cannot do. A stop in
// a process group that no shell could continue is not done: the program
// goes on at once, as after one.

// Takes the terminal again after a stop, once.
void TakeTerminalBack() {
  if (!g_stopped) return;
  g_stopped = 0;
  if (g_keys_wanted) tcsetattr(0, TCSANOW, &g_raw_termios);
  g_enter_text.Write();
  g_redraw_wanted = 1;
}

void HandleStops();

void OnStop(int) {
  int saved_errno = errno;
  if (g_raw_mode) tcsetattr(0, TCSANOW, &g_saved_termios);
  g_leave_text.Write();
  g_stopped = 1;
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &action, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Here when continued, or at once when the stop was not done.
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  HandleStops();
  TakeTerminalBack();
  errno = saved_errno;
}

void HandleStops() {
  struct sigaction action = {};
  action.sa_handler = OnStop;
  // SIGCONT comes in the handler, as the program goes on, and takes the
  // terminal back there.
  sigfillset(&action.sa_mask);
  sigdelset(&action.sa_mask, SIGCONT);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

// Runs when the program goes on after a stop: the shell that stopped it may
// have put the terminal back into line mode with echo, and keeps it so, or
// written on the view's screen.
void ResumeKeyMode() {
  if (g_keys_wanted) tcsetattr(0, TCSANOW, &g_raw_termios);
  TakeTerminalBack();
  g_redraw_wanted = 1;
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
    // A stop ignored when the program starts stays ignored.
    struct sigaction stop;
    if (sigaction(SIGTSTP, nullptr, &stop) == 0 && stop.sa_handler != SIG_IGN) HandleStops();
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

// Reads what input there is into the buffer; false at its end.
bool Console::FillInput() {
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
  return true;
}

bool Console::NextInputByte(char* byte) {
  if (in_pos_ == in_len_ && !FillInput()) return false;
  *byte = in_[in_pos_++];
  return true;
}

// SIGCONT and SIGTSTP are blocked but in the wait itself, so that a redraw
// wanted just before the wait does not wait for a key, and a stop does not
// come between two writes of the redraw.
bool Console::WaitForInput(int timeout_ms) {
  if (in_pos_ < in_len_ || (in_ended_ && timeout_ms < 0)) return true;
  sigset_t stops, old;
  sigemptyset(&stops);
  sigaddset(&stops, SIGCONT);
  sigaddset(&stops, SIGTSTP);
  sigprocmask(SIG_BLOCK, &stops, &old);
  int64_t deadline = NowMs() + timeout_ms;
  bool ready = false;
  for (;;) {
    RedrawIfWanted();
    int64_t left = deadline - NowMs();
    if (timeout_ms >= 0 && left <= 0) break;
    struct timespec wait = {static_cast<time_t>(left / 1000),
                            static_cast<long>(left % 1000) * 1000000};
    // After the end of input there is nothing to wait for but the time.
    struct pollfd input = {in_fd_, POLLIN, 0};
    int n = ppoll(&input, in_ended_ ? 0 : 1, timeout_ms < 0 ? nullptr : &wait, &old);
    if (n < 0 && errno != EINTR) {
      int error = errno;
      sigprocmask(SIG_SETMASK, &old, nullptr);
      IoFailed(error, IoDirection::kRead, "ReadConsole", "standard input");
    }
    if (n > 0) {
      ready = true;
      break;
    }
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return ready;
}

void Console::RedrawIfWanted() {
  if (!process_ || !g_redraw_wanted) return;
  g_redraw_wanted = 0;
  if (redraw_.empty()) return;
  WriteColoured(redraw_);
  Flush();
}

bool Console::TakeFollowing(bool (*fits)(unsigned char), std::string* key) {
  if (in_pos_ == in_len_ && (!WaitForInput(kKeyBytesWithinMs) || !FillInput())) return false;
  unsigned char next = static_cast<unsigned char>(in_[in_pos_]);
  if (!fits(next)) return false;
  *key += static_cast<char>(next);
  ++in_pos_;
  return true;
}

// note [keys]
// A key that sends more than one byte sends them at once, so that what
// follows its first byte within kKeyBytesWithinMs belongs to it, as far as
// the form of its sequence goes:
//   ESC [ parameters final   arrows, Home, F5 (ESC [ 1 5 ~), ...
//   ESC [ [ final            the Linux console's F1 to F5
//   ESC O final              F1 to F4, and the arrows of a keypad mode
//   ESC byte                 a key with Alt (Meta)
//   a UTF-8 lead byte and its continuation bytes
// An ESC that nothing follows in that time is Esc alone; one followed by
// another ESC is too, and the second begins the next key.
bool Console::TakeKey(std::string* key) {
  char first;
  if (!NextInputByte(&first)) return false;
  key->assign(1, first);
  if (first == kEsc) {
    if (TakeFollowing(IsOpenBracket, key)) {
      // The Linux console's ESC [ [ has no parameters.
      if (!TakeFollowing(IsOpenBracket, key))
        while (key->size() < kMaxKeyBytes && TakeFollowing(IsParameterOrIntermediate, key)) {
        }
      TakeFollowing(IsFinal, key);
    } else if (TakeFollowing(IsSs3, key)) {
      TakeFollowing(IsFinal, key);
    } else {
      TakeFollowing(IsNoEsc, key);
    }
    return true;
  }
  size_t length = Utf8Length(static_cast<unsigned char>(first));
  while (key->size() < length && TakeFollowing(IsContinuation, key)) {
  }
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

bool Console::ReadKey(std::string* key) {
  SetKeyMode(true);
  Flush();
  bool read = WaitForInput(-1) && TakeKey(key);
  SetKeyMode(false);
  return read;
}

// Raw mode stays on between polls, so that no key typed while a view paces
// itself is echoed or held back for a line; the next ReadKey or Finish ends
// it.
bool Console::PollKey(int timeout_ms, std::string* key) {
  SetKeyMode(true);
  Flush();
  int64_t deadline = NowMs() + timeout_ms;
  for (;;) {
    int64_t left = deadline - NowMs();
    if (!WaitForInput(static_cast<int>(left > 0 ? left : 0))) return false;
    if (TakeKey(key)) return true;
  }
}

void Console::SetInterruptText(std::string_view text) {
  Flush();
  if (process_) g_interrupt_text.Set(text);
}

void Console::SetStopTexts(std::string_view leave, std::string_view enter,
                           std::string_view redraw) {
  if (!process_) return;
  g_leave_text.Set(leave);
  g_enter_text.Set(enter);
  redraw_ = redraw;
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
  if (process_ && !g_interrupt_text.empty()) {
    Flush();
    g_interrupt_text.Write(/*once=*/true);
  }
  SetStopTexts({}, {}, {});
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
