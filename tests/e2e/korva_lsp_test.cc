// korva-lsp as an editor talks to it: through pipes, with framed messages,
// from initialize to exit, and with inputs that no editor should send.

#include <gtest/gtest.h>

#include <string>

#include "e2e/lsp_client.h"
#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

constexpr size_t kMaxMessage = size_t{64} * 1024 * 1024;

std::string Framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// The error of a response: its code, 0 when it has none.
int ErrorCode(const json& response) {
  if (!response.is_object() || !response.contains("error")) return 0;
  return response["error"].value("code", 0);
}

}  // namespace

TEST(KorvaLsp, HelpVersionAndWrongOptions) {
  TempDir dir;
  RunResult help = RunProgram(KORVA_LSP_PATH, {"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: korva-lsp [--stdio]\n", 0), 0u) << help.out;
  RunResult version = RunProgram(KORVA_LSP_PATH, {"--version"}, dir.path());
  EXPECT_EQ(version.out, "korva-lsp 1.00\n");
  EXPECT_EQ(version.status, 0);
  RunResult wrong = RunProgram(KORVA_LSP_PATH, {"--bogus"}, dir.path());
  EXPECT_EQ(wrong.err,
            "korva-lsp: unrecognized option '--bogus'\n"
            "Try 'korva-lsp --help' for more information.\n");
  EXPECT_EQ(wrong.status, 2);
}

TEST(KorvaLsp, InitializeTellsWhatTheServerOffers) {
  TempDir dir;
  LspClient lsp(dir.path());
  json response = lsp.Initialize();
  ASSERT_TRUE(response.contains("result")) << response.dump();
  const json& result = response["result"];
  EXPECT_EQ(result["serverInfo"]["name"], "korva-lsp");
  EXPECT_EQ(result["capabilities"]["textDocumentSync"]["change"], 2);
  EXPECT_EQ(result["capabilities"]["textDocumentSync"]["openClose"], true);
  EXPECT_EQ(lsp.Shutdown(), 0);
  EXPECT_EQ(lsp.err(), "");
}

// How a session ends: the status, and that nothing answers the exit.
TEST(KorvaLsp, EndsCleanlyOnExitAndOnClosedInput) {
  const struct {
    const char* what;
    bool shutdown, exit;
    int status;
  } cases[] = {
      {"shutdown, then exit", true, true, 0},
      {"exit without shutdown", false, true, 1},
      {"input closed after shutdown", true, false, 0},
      {"input closed without shutdown", false, false, 1},
  };
  for (const auto& c : cases) {
    TempDir dir;
    LspClient lsp(dir.path());
    lsp.Initialize();
    if (c.shutdown) {
      json response = lsp.Request("shutdown");
      EXPECT_TRUE(response.contains("result") && response["result"].is_null()) << c.what;
      // After shutdown a request is refused, and the server still ends.
      EXPECT_EQ(ErrorCode(lsp.Request("textDocument/hover", LspClient::At(dir / "a.src", 0, 0))),
                -32600)
          << c.what;
    }
    if (c.exit) lsp.Notify("exit");
    EXPECT_EQ(lsp.Wait(), c.status) << c.what;
    EXPECT_EQ(lsp.NextMessage(), nullptr) << c.what;
    EXPECT_EQ(lsp.err(), "") << c.what;
  }
}

TEST(KorvaLsp, ARequestBeforeInitializeIsRefused) {
  TempDir dir;
  LspClient lsp(dir.path());
  EXPECT_EQ(ErrorCode(lsp.Request("shutdown")), -32002);
  lsp.Notify("textDocument/didOpen", {{"textDocument", {{"uri", "file:///a"}, {"text", ""}}}});
  EXPECT_TRUE(lsp.Initialize().contains("result"));
  EXPECT_EQ(lsp.Shutdown(), 0);
}

// Each input gets its error response; after it the server answers on, or,
// where the next message cannot be found, says why and ends with status 1
// instead of waiting.
TEST(KorvaLsp, BadInputsGetAnError) {
  const std::string lost = ": the messages after it cannot be found\n";
  const struct {
    const char* what;
    std::string bytes;
    int code;
    bool null_id;
    std::string err;  // of a stream that cannot be followed; empty when the server goes on
  } cases[] = {
      {"malformed JSON", Framed(R"({"jsonrpc":"2.0","id":5,"method":)"), -32700, true, ""},
      {"not a JSON-RPC request", Framed("[]"), -32600, true, ""},
      // The body is cut short; the rest of it comes before the next header.
      {"a Content-Length too short",
       "Content-Length: 20\r\n\r\n" + std::string(R"({"jsonrpc":"2.0","id":6,"method":"x"})"),
       -32700, true, ""},
      {"a Content-Type header",
       std::string("Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n")
           .append(Framed(R"({"jsonrpc":"2.0","id":7,"method":"x/y"})")),
       -32601, false, ""},
      {"a message over the bound",
       std::string("Content-Length: ")
           .append(std::to_string(kMaxMessage + 1))
           .append("\r\n\r\n")
           .append(kMaxMessage + 1, ' '),
       -32600, true, ""},
      {"an unknown method", Framed(R"({"jsonrpc":"2.0","id":8,"method":"korva/frobnicate"})"),
       -32601, false, ""},
      {"no Content-Length", "Content-Type: application/json\r\n\r\n{}", -32700, true,
       "korva-lsp: a message without Content-Length" + lost},
      {"a Content-Length that is no number", "Content-Length: twelve\r\n\r\n{}", -32700, true,
       "korva-lsp: Content-Length is no number: twelve" + lost},
      {"a header line over 1 KiB", std::string("X-Padding: ").append(2000, 'x').append("\r\n\r\n"),
       -32700, true, "korva-lsp: a header line longer than 1024 bytes" + lost},
  };
  for (const auto& c : cases) {
    TempDir dir;
    LspClient lsp(dir.path());
    lsp.Initialize();
    lsp.SendBytes(c.bytes);
    json response = lsp.NextMessage();
    EXPECT_EQ(ErrorCode(response), c.code) << c.what << ": " << response.dump();
    if (c.null_id) {
      EXPECT_TRUE(response["id"].is_null()) << c.what;
    }
    EXPECT_FALSE(lsp.MessageWithin(50)) << c.what << ": a second answer";
    if (c.err.empty()) {
      json answer = lsp.Request("shutdown");
      EXPECT_TRUE(answer.contains("result")) << c.what << ": " << answer.dump();
      lsp.Notify("exit");
    }
    EXPECT_EQ(lsp.Wait(), c.err.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(lsp.err(), c.err) << c.what;
  }
}
