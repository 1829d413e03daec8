// A client of the built korva-lsp for the end-to-end tests: starts it with
// pipes, sends framed messages and reads its answers, each wait bounded so
// that a server that hangs fails the test instead of hanging it.
//
//   LspClient lsp(dir.path());
//   lsp.Initialize();
//   lsp.Open(dir / "news.src", "[CLS][USRNAME]" CRLF);
//   json diagnostics = lsp.WaitFor("textDocument/publishDiagnostics");
//   json hover = lsp.Request("textDocument/hover", {...});  // the response, with its result
//   EXPECT_EQ(lsp.Shutdown(), 0);
#pragma once

#include <sys/types.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

using json = nlohmann::json;

class LspClient {
 public:
  // Starts korva-lsp in `dir` (its current directory) with `args`.
  explicit LspClient(const std::string& dir, const std::vector<std::string>& args = {"--stdio"});
  ~LspClient();
  LspClient(const LspClient&) = delete;
  LspClient& operator=(const LspClient&) = delete;

  // Sends a request and waits for its response: the whole message, with its
  // "result" or "error"; null when none came in time. What else comes
  // meanwhile is kept for WaitFor and NextMessage.
  json Request(std::string_view method, const json& params = nullptr);
  void Notify(std::string_view method, const json& params = nullptr);
  // The params of the next notification `method` from the server; null when
  // none came in time.
  json WaitFor(std::string_view method);
  // The diagnostics of the next publishDiagnostics for the file at `path`;
  // null when none came in time.
  json WaitForDiagnostics(const std::string& path);
  // The next message from the server of any kind; null when none came in
  // time.
  json NextMessage();
  // Whether a message comes within `milliseconds` (for what must not come).
  bool MessageWithin(int milliseconds);

  // initialize, with `options` as initializationOptions, and initialized;
  // the initialize response.
  json Initialize(const json& options = nullptr);
  // shutdown and exit; the server's exit status, -1 when it did not end.
  int Shutdown();

  // didOpen of the file at `path` with `bytes`, its CP437 text, sent as an
  // editor sends it (UTF-8 of the decoded bytes).
  void Open(const std::string& path, std::string_view bytes, int version = 1);
  // didChange of the file at `path`: `bytes` in place of the range from
  // (line, character) to (end_line, end_character).
  void Change(const std::string& path, int version, size_t line, size_t character, size_t end_line,
              size_t end_character, std::string_view bytes);
  void Close(const std::string& path);

  // Bytes as they are, framed or not.
  void SendBytes(std::string_view bytes);
  // Ends the server's input.
  void CloseInput();
  // Waits for the server to end; its exit status, or -1 when it did not end
  // in time (it is killed then).
  int Wait();
  // What the server wrote on standard error so far.
  const std::string& err() const { return err_; }

  // "file:///..." of a path, as editors write it.
  static std::string Uri(const std::string& path);
  // The UTF-8 in which an editor holds CP437 bytes.
  static std::string EditorText(std::string_view bytes);
  // {"textDocument": {"uri": ...}, "position": {...}}, as most requests take.
  static json At(const std::string& path, size_t line, size_t character);

 private:
  // Reads what comes within `milliseconds` into the buffers; false when
  // nothing could be read any more (the server closed its output).
  bool ReadFor(int milliseconds);
  // Takes a whole message out of out_ into pending_; false when none is
  // there yet.
  bool TakeMessage();
  // The first pending message that `wanted` accepts, waiting for it.
  template <typename Wanted>
  json Awaited(Wanted wanted);

  pid_t pid_ = -1;
  int in_ = -1, out_fd_ = -1, err_fd_ = -1;
  int next_id_ = 1;
  int status_ = -1;
  std::string out_, err_;
  std::deque<json> pending_;
};
