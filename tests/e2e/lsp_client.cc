/*
 * Runs the language server as a child process over three pipes and speaks JSON-RPC to it from one
 * thread. Bytes read from its output gather in out_, TakeMessage cuts them into parsed messages in
 * pending_, and Awaited picks from there the first one a caller wants, leaving the others in
 * order. Sending also reads when the pipe is full, so both directions advance together. A session
 * runs Initialize, then document notifications and requests, then Shutdown, which ends in Wait and
 * the exit status.
 */
#include "e2e/lsp_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "art/cp437.h"

namespace {

// How long a wait lasts before it fails: long enough for a loaded machine,
// short enough that a hang ends.
constexpr int kWaitMilliseconds = 20000;

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever". The cast drops fractions,
// so 0.9 ms left already counts as expired.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Content-Length counts bytes, which is what body.size() gives for UTF-8. The replace handler
// substitutes invalid UTF-8, where the default handler would throw.
std::string Framed(const json& message) {
  std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Follows the shell's convention for signals: a server ended by SIGSEGV (11) gives 139.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

// If a pipe cannot be made, pid_ and the descriptors stay -1: sends then do nothing, reads report
// the end at once and Wait returns -1.
LspClient::LspClient(const std::string& dir, const std::vector<std::string>& args) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child must drop its copy of in[1] too: while any write end is open, its standard input
    // never reaches the end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (chdir(dir.c_str()) != 0) _exit(126);
    // The pointers borrow from args, which stays alive until execv replaces the process.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KORVA_LSP_PATH));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(KORVA_LSP_PATH, argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process. 126 (no such
    // directory) and 127 (not started) reach the test through Wait.
    _exit(127);
  }
  // Without closing out[1] and err[1] here, the parent itself would hold the write ends, and
  // reading would never see the end after the server exits.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  in_ = in[1];
  out_fd_ = out[0];
  err_fd_ = err[0];
  // A full pipe must make write return EAGAIN, so that SendBytes can turn to reading instead of
  // blocking.
  fcntl(in_, F_SETFL, O_NONBLOCK);
  // A server that has gone is seen by the test as a failed write.
  signal(SIGPIPE, SIG_IGN);
}

LspClient::~LspClient() {
  // A status_ of 0 or more means that the child has been reaped, and its pid may by now belong to
  // another process.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    int raw;
    waitpid(pid_, &raw, 0);
  }
  for (int fd : {in_, out_fd_, err_fd_})
    if (fd >= 0) close(fd);
}

// One poll and at most one read from each pipe. A timeout also returns true, so callers keep their
// own deadline.
bool LspClient::ReadFor(int milliseconds) {
  pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
  if (out_fd_ < 0) return false;
  if (poll(fds, err_fd_ >= 0 ? 2 : 1, milliseconds) <= 0) return true;
  char buffer[65536];
  // Standard error is read first, because the end of the output returns early below. Its own end
  // only drops it from later polls.
  if (err_fd_ >= 0 && fds[1].revents) {
    ssize_t n = read(err_fd_, buffer, sizeof buffer);
    if (n > 0) {
      err_.append(buffer, static_cast<size_t>(n));
    } else {
      close(err_fd_);
      err_fd_ = -1;
    }
  }
  if (fds[0].revents) {
    ssize_t n = read(out_fd_, buffer, sizeof buffer);
    if (n <= 0) {
      close(out_fd_);
      out_fd_ = -1;
      return false;
    }
    out_.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// For "Content-Length: 2", a blank line and "{}", end is 17 and the length is 2, so 17 + 4 + 2 =
// 23 bytes must be there; until then out_ is left untouched. A body that does not parse is queued
// as a discarded value, which is why the filters test is_object() first.
bool LspClient::TakeMessage() {
  size_t end = out_.find("\r\n\r\n");
  if (end == std::string::npos) return false;
  size_t at = out_.find("Content-Length: ");
  if (at == std::string::npos || at > end) return false;
  size_t length = std::stoul(out_.substr(at + 16, end - at - 16));
  if (out_.size() < end + 4 + length) return false;
  json message = json::parse(out_.substr(end + 4, length), nullptr, false);
  out_.erase(0, end + 4 + length);
  pending_.push_back(std::move(message));
  return true;
}

template <typename Wanted>
json LspClient::Awaited(Wanted wanted) {
  // One deadline covers the whole wait, so a stream of unwanted messages cannot prolong it.
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
  bool open = true;
  for (;;) {
    while (TakeMessage()) {
    }
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (!wanted(*it)) continue;
      json message = std::move(*it);
      pending_.erase(it);
      return message;
    }
    int left = MillisecondsLeft(deadline);
    // Tested after the scan, so that messages completed by the last read are still looked at
    // before giving up.
    if (!open || left == 0) return nullptr;
    open = ReadFor(left);
  }
}

// Returns without a report when the write fails or time runs out; the caller notices by the answer
// that does not come.
void LspClient::SendBytes(std::string_view bytes) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
  while (!bytes.empty() && in_ >= 0) {
    ssize_t n = write(in_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    // While the server answers, what it writes must be read for it to read on.
    pollfd fd = {in_, POLLOUT, 0};
    int left = MillisecondsLeft(deadline);
    if (left == 0) return;
    // Waits 10 ms for room in the pipe; if there is none, takes whatever the server has written,
    // without blocking, and tries again.
    if (poll(&fd, 1, 10) == 0) ReadFor(0);
  }
}

void LspClient::CloseInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

// Closing the input lets a server that reads to the end stop by itself. Its output is drained
// before the wait, since a server blocked on a full pipe could not exit.
int LspClient::Wait() {
  CloseInput();
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
  while (MillisecondsLeft(deadline) > 0 && ReadFor(MillisecondsLeft(deadline))) {
  }
  // ReadFor stops as soon as the output has closed, so what is left on standard error is read
  // here.
  while (err_fd_ >= 0 && MillisecondsLeft(deadline) > 0) {
    pollfd fd = {err_fd_, POLLIN, 0};
    if (poll(&fd, 1, MillisecondsLeft(deadline)) <= 0) break;
    char buffer[4096];
    ssize_t n = read(err_fd_, buffer, sizeof buffer);
    if (n <= 0) {
      close(err_fd_);
      err_fd_ = -1;
    } else {
      err_.append(buffer, static_cast<size_t>(n));
    }
  }
  while (TakeMessage()) {
  }
  if (pid_ <= 0) return -1;
  if (status_ >= 0) return status_;
  // waitpid has no timeout, hence the check every 10 ms until the deadline.
  for (;;) {
    int raw;
    pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) return status_ = StatusOf(raw);
    if (MillisecondsLeft(deadline) == 0) break;
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  int raw;
  waitpid(pid_, &raw, 0);
  // Marks the child as reaped, so that the destructor does not signal its pid again.
  status_ = 128 + SIGKILL;
  return -1;
}

json LspClient::Request(std::string_view method, const json& params) {
  int id = next_id_++;
  json message = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
  if (!params.is_null()) message["params"] = params;
  SendBytes(Framed(message));
  // Requests from the server carry ids of their own that may equal ours; the absence of "method"
  // tells a response from them.
  return Awaited([&](const json& m) {
    return m.is_object() && !m.contains("method") && m.contains("id") && m["id"] == id;
  });
}

void LspClient::Notify(std::string_view method, const json& params) {
  json message = {{"jsonrpc", "2.0"}, {"method", method}};
  if (!params.is_null()) message["params"] = params;
  SendBytes(Framed(message));
}

// Takes the message out of pending_, so the next call finds a later one. A message without params
// also gives null.
json LspClient::WaitFor(std::string_view method) {
  json message = Awaited([&](const json& m) {
    return m.is_object() && m.contains("method") && m["method"] == method;
  });
  return message.is_null() ? message : message.value("params", json());
}

// The uri must equal Uri(path) character for character. Diagnostics for other files stay pending.
json LspClient::WaitForDiagnostics(const std::string& path) {
  std::string uri = Uri(path);
  json message = Awaited([&](const json& m) {
    return m.is_object() && m.value("method", "") == "textDocument/publishDiagnostics" &&
           m.contains("params") && m["params"].value("uri", "") == uri;
  });
  return message.is_null() ? message : message["params"].value("diagnostics", json());
}

json LspClient::NextMessage() {
  return Awaited([](const json&) { return true; });
}

// A message set aside by an earlier Request counts as well. It is not taken, so NextMessage can
// still return it.
bool LspClient::MessageWithin(int milliseconds) {
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (pending_.empty() && !TakeMessage()) {
    int left = MillisecondsLeft(deadline);
    if (left == 0 || !ReadFor(left)) return TakeMessage() || !pending_.empty();
  }
  return true;
}

json LspClient::Initialize(const json& options) {
  json params = {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}};
  if (!options.is_null()) params["initializationOptions"] = options;
  json response = Request("initialize", params);
  Notify("initialized", json::object());
  return response;
}

// The protocol has exit follow the answer to shutdown, so Request waits for that answer although
// its content is dropped.
int LspClient::Shutdown() {
  Request("shutdown");
  Notify("exit");
  return Wait();
}

void LspClient::Open(const std::string& path, std::string_view bytes, int version) {
  Notify("textDocument/didOpen", {{"textDocument",
                                   {{"uri", Uri(path)},
                                    {"languageId", "korva"},
                                    {"version", version},
                                    {"text", EditorText(bytes)}}}});
}

// Equal start and end positions insert the text; empty bytes delete the range.
void LspClient::Change(const std::string& path, int version, size_t line, size_t character,
                       size_t end_line, size_t end_character, std::string_view bytes) {
  json range = {{"start", {{"line", line}, {"character", character}}},
                {"end", {{"line", end_line}, {"character", end_character}}}};
  Notify("textDocument/didChange",
         {{"textDocument", {{"uri", Uri(path)}, {"version", version}}},
          {"contentChanges", json::array({{{"range", range}, {"text", EditorText(bytes)}}})}});
}

void LspClient::Close(const std::string& path) {
  Notify("textDocument/didClose", {{"textDocument", {{"uri", Uri(path)}}}});
}

std::string LspClient::Uri(const std::string& path) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kDigits[c >> 4];
      uri += kDigits[c & 15];
    }
  }
  return uri;
}

std::string LspClient::EditorText(std::string_view bytes) {
  std::string utf8;
  // Control bytes and 0x7F keep their own code, so that CR and LF still end lines instead of
  // turning into CP437's graphic characters.
  for (unsigned char b : bytes) AppendUtf8(b < 0x20 || b == 0x7F ? b : Cp437Character(b), &utf8);
  return utf8;
}

json LspClient::At(const std::string& path, size_t line, size_t character) {
  return {{"textDocument", {{"uri", Uri(path)}}},
          {"position", {{"line", line}, {"character", character}}}};
}
