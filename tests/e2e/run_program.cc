/*
 * Runs built programs as child processes and collects their exit status, output and resource use.
 * RunProgram does it in one call over pipes: it forks, feeds the input, gathers both output
 * streams until they close or time is up, then reaps the child. TerminalSession keeps a program on
 * a pseudo-terminal between calls, and its waiting methods add what arrives to the screen text as
 * they poll. Both ways start the program through Exec, and both report its end through StatusOf.
 */
#include "e2e/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

// Follows the shell's convention: a program ended by SIGKILL (9) gives 128 + 9 = 137.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// The limit binds the calling process and lasts across exec, so this is called in the child only.
// Lowering the hard limit too keeps an unprivileged program from raising it again.
void SetLimit(int resource, long long bytes) {
  struct rlimit r = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  setrlimit(resource, &r);
}

struct Ordinary {
  uid_t uid = 0;
  gid_t gid = 0;
  bool available = false;
};

// Switches the calling process to the ordinary user; false when it cannot.
bool BecomeOrdinary(const Ordinary& user) {
  if (geteuid() != 0) return true;
  // The order matters: once setuid has given up root, the groups can no longer be changed.
  return setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0;
}

const Ordinary& OrdinaryUserOfTheTests() {
  // Worked out once, on the first call, and kept for the life of the test process.
  static const Ordinary user = [] {
    Ordinary u;
    u.uid = geteuid();
    u.gid = getegid();
    if (u.uid != 0) {
      u.available = true;
      return u;
    }
    const struct passwd* nobody = getpwnam("nobody");
    u.uid = nobody ? nobody->pw_uid : 65534;
    u.gid = nobody ? nobody->pw_gid : 65534;
    // Root in a container may lack the right to change its ids, and a build
    // in root's home is out of nobody's reach; the programs are built beside
    // peak_rss.
    pid_t pid = fork();
    // Tried in a child because the change of ids cannot be undone. access() checks the real ids,
    // which setuid by root changes as well.
    if (pid == 0) _exit(BecomeOrdinary(u) && access(PEAK_RSS_PATH, X_OK) == 0 ? 0 : 1);
    int raw = 0;
    u.available =
        pid > 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    return u;
  }();
  return user;
}

// Closes every descriptor from `first` on: a program starts with only those
// it is given, whatever the test runner has left open.
void CloseFrom(int first) {
  for (int fd = first; fd < 1024; ++fd) close(fd);
}

// Does not return: 126 means the directory could not be entered, 127 that the program could not be
// started. _exit keeps the forked copy from running the test's exit handlers or flushing its
// buffers. A relative `exe` is looked up from `dir`, as chdir comes first.
[[noreturn]] void Exec(const std::string& exe, const std::vector<std::string>& args,
                       const std::string& dir) {
  // The signals that dump core must not leave a core file in the test's
  // directory.
  SetLimit(RLIMIT_CORE, 0);
  if (chdir(dir.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

}  // namespace

RunResult RunProgram(const std::string& exe, const std::vector<std::string>& args,
                     const std::string& dir, const std::string& input, const RunLimits& limits) {
  RunResult result;
  if (limits.as_ordinary_user) OrdinaryUserOfTheTests();  // looked up before the fork
  int in[2], out[2], err[2], rss[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0 || pipe(rss) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    if (limits.output) {
      // Opened before Exec changes directory, so a relative name starts from the test's directory.
      // The output pipe then has no writer left, and RunResult::out stays empty.
      int fd = open(limits.output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      close(fd);
    } else {
      dup2(out[1], 1);
    }
    dup2(err[1], 2);
    // Descriptor 3 is where peak_rss reports; a high copy first, as the pipe
    // may itself be 3.
    int report = fcntl(rss[1], F_DUPFD, 10);
    // These go before the report moves to 3, since one of them may be 3. A program that kept in[1]
    // would never see the end of its own input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], rss[0], rss[1]}) close(fd);
    if (limits.measure_peak_rss) dup2(report, 3);
    CloseFrom(limits.measure_peak_rss ? 4 : 3);
    if (limits.file_size >= 0) {
      SetLimit(RLIMIT_FSIZE, limits.file_size);
      // What the program does on a file too large is its own choice, not one
      // inherited from the test.
      signal(SIGXFSZ, SIG_DFL);
    }
    if (limits.address_space >= 0) SetLimit(RLIMIT_AS, limits.address_space);
    // Comes after the output file and limits, which are set up with the test's own rights. Exec's
    // chdir then needs `dir` to be open to the ordinary user.
    if (limits.as_ordinary_user && !BecomeOrdinary(OrdinaryUserOfTheTests())) _exit(125);
    if (!limits.measure_peak_rss) Exec(exe, args, dir);
    std::vector<std::string> measured = {exe};
    measured.insert(measured.end(), args.begin(), args.end());
    Exec(PEAK_RSS_PATH, measured, dir);
  }
  // While the parent held a write end, reading that pipe would never reach end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  close(rss[1]);
  // Otherwise writing to a program that has already ended would kill the test process.
  signal(SIGPIPE, SIG_IGN);
  // The input is small; a program that does not read it all gets EPIPE here.
  size_t done = 0;
  while (done < input.size()) {
    ssize_t n = write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(in[1]);
  // Both are watched together: a program blocked on a full error pipe would never finish its
  // output, and the reverse.
  struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_count = 2;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  while (open_count > 0 && std::chrono::steady_clock::now() < deadline) {
    // A timeout or an interrupted poll only leads back to the deadline check.
    if (poll(fds, 2, 1000) <= 0) continue;
    for (auto& p : fds) {
      // poll skips an entry whose descriptor is -1. POLLHUP alone still needs a read, which
      // returns 0 and closes that stream.
      if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = read(p.fd, buf, sizeof buf);
      if (n <= 0) {
        close(p.fd);
        p.fd = -1;
        --open_count;
        continue;
      }
      (&p == &fds[0] ? result.out : result.err).append(buf, static_cast<size_t>(n));
    }
  }
  if (open_count > 0) kill(pid, SIGKILL);  // hung: the test fails on its status
  for (auto& p : fds)
    if (p.fd >= 0) close(p.fd);
  int raw;
  struct rusage usage;
  wait4(pid, &raw, 0, &usage);
  result.status = StatusOf(raw);
  // User time of 1 s 200000 us and system time of 0 s 300000 us give 1 + 0.5 = 1.5.
  result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  char report[32];
  // The short report waits in the pipe after its writer has ended. Without measuring there is no
  // writer, so read returns 0 and the peak stays -1.
  ssize_t n = read(rss[0], report, sizeof report - 1);
  close(rss[0]);
  if (n > 0) {
    report[n] = '\0';
    result.peak_rss_kib = std::strtol(report, nullptr, 10);
  }
  return result;
}

TerminalSession::TerminalSession(const std::string& exe, const std::vector<std::string>& args,
                                 const std::string& dir, TerminalSize size) {
  // struct winsize takes rows first, the reverse of TerminalSize.
  struct winsize ws = {size.rows, size.columns, 0, 0};
  pid_t pid = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid == 0) {
    // Fixed here so that the program's output does not depend on the tester's environment.
    setenv("TERM", "xterm", 1);
    unsetenv("NO_COLOR");
    CloseFrom(3);
    Exec(exe, args, dir);
  }
  pid_ = pid;
  if (const char* name = ptsname(master_)) slave_name_ = name;
}

TerminalSession::~TerminalSession() {
  // Wait sets pid_ to -1, so a program already reaped is not signalled again.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

// True only when bytes were added, at most 4096 a call; a timeout, end of file or read error gives
// false.
bool TerminalSession::ReadAvailable(int timeout_ms) {
  struct pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  screen_.append(buf, static_cast<size_t>(n));
  return true;
}

bool TerminalSession::WaitFor(const std::string& text, size_t from) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Searches the collected text, not the latest read, so a match split between two reads is found.
  while (screen_.find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ReadAvailable(100);
  }
  return true;
}

// The bytes pass through the terminal as typed keys do: "\x1a" stops the foreground job while the
// terminal handles signal keys.
void TerminalSession::Type(const std::string& keys) {
  ssize_t n = write(master_, keys.data(), keys.size());
  (void)n;
}

bool TerminalSession::LocalModes(unsigned* modes) const {
  // The slave side keeps its settings while the master is open.
  int fd = open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  struct termios t = {};
  bool ok = tcgetattr(fd, &t) == 0;
  close(fd);
  *modes = static_cast<unsigned>(t.c_lflag);
  return ok;
}

bool TerminalSession::TerminalRestored() const {
  unsigned modes;
  return LocalModes(&modes) && (modes & ICANON) && (modes & ECHO);
}

bool TerminalSession::KeysRaw() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  unsigned modes;
  // Either flag still set keeps it waiting; both must be clear.
  while (!LocalModes(&modes) || (modes & (ICANON | ECHO))) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ReadAvailable(20);
  }
  return true;
}

void TerminalSession::Signal(int sig) {
  // kill with -1 would signal every process the test may reach.
  if (pid_ > 0) kill(pid_, sig);
}

bool TerminalSession::WaitStopped() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int raw = 0;
  // WUNTRACED makes waitpid report a stop. Only the direct child is seen, not a job that a shell
  // started.
  while (waitpid(pid_, &raw, WNOHANG | WUNTRACED) != pid_ || !WIFSTOPPED(raw)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ReadAvailable(20);
  }
  return true;
}

void TerminalSession::SetLineMode() {
  int fd = open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return;
  struct termios t;
  if (tcgetattr(fd, &t) == 0) {
    // Only these two flags are added; the other modes stay as the program left them.
    t.c_lflag |= ICANON | ECHO;
    tcsetattr(fd, TCSANOW, &t);
  }
  close(fd);
}

int TerminalSession::Wait() {
  int raw = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(pid_, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &raw, 0);
      break;
    }
    // Reading while waiting matters: a program blocked on a full terminal buffer could not end.
    ReadAvailable(50);
  }
  pid_ = -1;
  // What the program wrote last may still be in the terminal, more than one
  // read's worth when its output was large.
  while (ReadAvailable(50)) {
  }
  return StatusOf(raw);
}

bool OrdinaryUserAvailable() { return OrdinaryUserOfTheTests().available; }

void GiveToOrdinaryUser(const std::string& path) {
  const Ordinary& user = OrdinaryUserOfTheTests();
  // lchown changes a symbolic link itself, not its target; symlink_status below likewise keeps a
  // link to a directory from being walked.
  if (lchown(path.c_str(), user.uid, user.gid) != 0) return;
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
    int ignored = lchown(entry.path().c_str(), user.uid, user.gid);
    (void)ignored;
  }
}

void MakeRefusalEntries(const TempDir& dir, const std::string& target, const std::string& link) {
  mkdir((dir / "sub").c_str(), 0755);
  mkfifo((dir / "fifo").c_str(), 0644);
  // A relative `target` is resolved from `dir`, where the link lies.
  symlink(target.c_str(), (dir / link).c_str());
}
