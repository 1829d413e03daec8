#include "e2e/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

[[noreturn]] void Exec(const std::string& exe, const std::vector<std::string>& args,
                       const std::string& dir) {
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
  int in[2], out[2], err[2], rss[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0 || pipe(rss) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Descriptor 3 is where peak_rss reports; a high copy first, as the pipe
    // may itself be 3.
    int report = fcntl(rss[1], F_DUPFD, 10);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], rss[0], rss[1]}) close(fd);
    if (limits.measure_peak_rss) dup2(report, 3);
    close(report);
    if (limits.file_size >= 0) {
      struct rlimit r = {static_cast<rlim_t>(limits.file_size),
                         static_cast<rlim_t>(limits.file_size)};
      setrlimit(RLIMIT_FSIZE, &r);
      // What the program does on a file too large is its own choice, not one
      // inherited from the test.
      signal(SIGXFSZ, SIG_DFL);
    }
    if (!limits.measure_peak_rss) Exec(exe, args, dir);
    std::vector<std::string> measured = {exe};
    measured.insert(measured.end(), args.begin(), args.end());
    Exec(PEAK_RSS_PATH, measured, dir);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  close(rss[1]);
  signal(SIGPIPE, SIG_IGN);
  // The input is small; a program that does not read it all gets EPIPE here.
  size_t done = 0;
  while (done < input.size()) {
    ssize_t n = write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(in[1]);
  struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_count = 2;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  while (open_count > 0 && std::chrono::steady_clock::now() < deadline) {
    if (poll(fds, 2, 1000) <= 0) continue;
    for (auto& p : fds) {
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
  waitpid(pid, &raw, 0);
  result.status = StatusOf(raw);
  char report[32];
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
  struct winsize ws = {size.rows, size.columns, 0, 0};
  pid_t pid = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    unsetenv("NO_COLOR");
    Exec(exe, args, dir);
  }
  pid_ = pid;
  if (const char* name = ptsname(master_)) slave_name_ = name;
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void TerminalSession::ReadAvailable(int timeout_ms) {
  struct pollfd p = {master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) screen_.append(buf, static_cast<size_t>(n));
}

bool TerminalSession::WaitFor(const std::string& text) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (screen_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    ReadAvailable(100);
  }
  return true;
}

void TerminalSession::Type(const std::string& keys) {
  ssize_t n = write(master_, keys.data(), keys.size());
  (void)n;
}

bool TerminalSession::TerminalRestored() const {
  // The slave side keeps its settings while the master is open.
  int fd = open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  struct termios t;
  bool ok = tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
  close(fd);
  return ok;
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
    ReadAvailable(50);
  }
  pid_ = -1;
  ReadAvailable(50);
  ReadAvailable(0);
  return StatusOf(raw);
}

void MakeRefusalEntries(const TempDir& dir, const std::string& target, const std::string& link) {
  mkdir((dir / "sub").c_str(), 0755);
  mkfifo((dir / "fifo").c_str(), 0644);
  symlink(target.c_str(), (dir / link).c_str());
}
