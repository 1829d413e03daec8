/*
 * Feeds raw JSON-RPC text to a whole Server and checks the messages it sends back, what Handle
 * returns and the exit status. A body goes in through Answers, the server writes its messages to a
 * writer that keeps them in memory, and Answers returns those that this one body caused. A server
 * remembers initialize, shutdown and the documents opened, so the order of the bodies within a
 * test decides the answers.
 */
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/document_sync.h"

namespace {

// Keeps messages parsed, so that tests compare fields and not spacing or key order. Returning true
// matters: after a false, Session::Send writes nothing more.
class KeptMessages : public MessageWriter {
 public:
  bool WriteMessage(std::string_view body) override {
    messages.push_back(json::parse(body));
    return true;
  }
  std::vector<json> messages;
};

// A server that keeps documents, and a request that finds a document's
// offset as every feature's handler does. Without the diagnostics, whose
// checks would enter the documents' folders.
struct TestServer {
  TestServer() {
    RegisterDocumentSync(&server);
    server.OnRequest("test/offset", [](Session& session, const json& params, json* result,
                                       ResponseError* error) {
      OpenDocument* document = session.DocumentOf(params, error);
      size_t offset;
      // The order of the checks matters: DocumentOf has filled *error when document is null, and
      // offset has a value only once OffsetOf returns true.
      if (!document || !Session::OffsetOf(*document, params, &offset, error)) return false;
      *result = {{"offset", offset}, {"range", Session::RangeOf(*document, offset, offset + 1)}};
      return true;
    });
  }
  // The messages that handling `body` sent.
  std::vector<json> Answers(const std::string& body) {
    // Drops what earlier bodies caused, such as the answer to initialize, so that the sizes
    // checked count this body's messages alone.
    writer.messages.clear();
    server.Handle(body);
    return writer.messages;
  }
  KeptMessages writer;
  // Declared after writer, so it is destroyed first and its pointer to writer holds for its whole
  // life.
  Server server{&writer};
};

}  // namespace

TEST(Server, AnswersEachRequestAsJsonRpcSays) {
  TestServer t;
  auto error = [](json id, int code) { return json{{"id", id}, {"code", code}}; };
  auto result = [](json id, json value) { return json{{"id", id}, {"result", value}}; };
  // A string, so it can't equal an expected answer, which is an object.
  const json kNone = "no answer";
  const struct {
    const char* what;
    std::string body;
    json answer;  // {id, code} of an error, {id, result}, or kNone
  } cases[] = {
      {"a request before initialize", R"({"jsonrpc":"2.0","id":1,"method":"test/offset"})",
       error(1, kServerNotInitialized)},
      {"a notification before initialize", R"({"jsonrpc":"2.0","method":"initialized"})", kNone},
      {"initialize", R"({"jsonrpc":"2.0","id":"i","method":"initialize","params":{}})", kNone},
      {"initialize again", R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{}})",
       error(2, kInvalidRequest)},
      {"no JSON", R"({"jsonrpc":"2.0","id":3,)", error(nullptr, kParseError)},
      {"no object", R"([1,2])", error(nullptr, kInvalidRequest)},
      {"an id that is an object", R"({"jsonrpc":"2.0","id":{},"method":"x"})",
       error(nullptr, kInvalidRequest)},
      {"no jsonrpc version", R"({"id":4,"method":"shutdown"})", error(4, kInvalidRequest)},
      {"a method that is no string", R"({"jsonrpc":"2.0","id":5,"method":7})",
       error(5, kInvalidRequest)},
      {"an unknown method", R"({"jsonrpc":"2.0","id":6,"method":"textDocument/frobnicate"})",
       error(6, kMethodNotFound)},
      {"an unknown $/ request", R"({"jsonrpc":"2.0","id":7,"method":"$/x"})",
       error(7, kMethodNotFound)},
      {"an unknown notification", R"({"jsonrpc":"2.0","method":"textDocument/frobnicate"})", kNone},
      {"a $/ notification", R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":1}})",
       kNone},
      {"a response from the client", R"({"jsonrpc":"2.0","id":99,"result":null})", kNone},
      {"params of the wrong type", R"({"jsonrpc":"2.0","id":8,"method":"test/offset","params":3})",
       error(8, kInvalidParams)},
      {"a document not open",
       R"({"jsonrpc":"2.0","id":9,"method":"test/offset","params":{"textDocument":{"uri":"file:///x.src"},"position":{"line":0,"character":0}}})",
       error(9, kInvalidParams)},
      {"didOpen",
       R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///tmp/news.src","languageId":"korva","version":1,"text":"[CLS]\r\n\u2554\u2550\u2557\r\n"}}})",
       kNone},
      {"a position",
       R"({"jsonrpc":"2.0","id":10,"method":"test/offset","params":{"textDocument":{"uri":"file:///tmp/news.src"},"position":{"line":1,"character":2}}})",
       result(10, {{"offset", 9},
                   {"range",
                    {{"start", {{"line", 1}, {"character", 2}}},
                     {"end", {{"line", 1}, {"character", 3}}}}}})},
      {"a position past the end",
       R"({"jsonrpc":"2.0","id":11,"method":"test/offset","params":{"textDocument":{"uri":"file:///tmp/news.src"},"position":{"line":3,"character":0}}})",
       error(11, kInvalidParams)},
      {"a position that is no position",
       R"({"jsonrpc":"2.0","id":12,"method":"test/offset","params":{"textDocument":{"uri":"file:///tmp/news.src"},"position":{"line":-1,"character":0}}})",
       error(12, kInvalidParams)},
      {"shutdown", R"({"jsonrpc":"2.0","id":13,"method":"shutdown"})", result(13, nullptr)},
      {"a request after shutdown", R"({"jsonrpc":"2.0","id":14,"method":"test/offset"})",
       error(14, kInvalidRequest)},
  };
  for (const auto& c : cases) {
    std::vector<json> answers = t.Answers(c.body);
    if (c.answer == kNone) {
      // The answer to initialize holds more than this test fixes, so only its id and the sync kind
      // are compared; 2 is LSP's incremental sync, where changes come as ranges.
      if (std::string(c.what) == "initialize") {
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0]["id"], "i");
        EXPECT_EQ(answers[0]["result"]["capabilities"]["textDocumentSync"]["change"], 2);
        continue;
      }
      EXPECT_TRUE(answers.empty()) << c.what << ": " << json(answers).dump();
      continue;
    }
    // Stops the test here on a wrong count, since answers[0] of an empty vector is undefined.
    ASSERT_EQ(answers.size(), 1u) << c.what;
    const json& a = answers[0];
    EXPECT_EQ(a["jsonrpc"], "2.0") << c.what;
    EXPECT_EQ(a["id"], c.answer["id"]) << c.what << ": " << a.dump();
    // The key "code" marks the cases built by error(); a JSON-RPC response holds either an error
    // or a result, not both.
    if (c.answer.contains("code")) {
      EXPECT_EQ(a["error"]["code"], c.answer["code"]) << c.what << ": " << a.dump();
      EXPECT_TRUE(a["error"]["message"].is_string()) << c.what;
      EXPECT_FALSE(a.contains("result")) << c.what;
    } else {
      EXPECT_EQ(a["result"], c.answer["result"]) << c.what << ": " << a.dump();
    }
  }
  // Shutdown alone sets the status to 0; no exit was sent.
  EXPECT_EQ(t.server.exit_status(), 0);
}

// The URI comes back as the client wrote it, with %20 not decoded. Initialize goes first, or the
// answer would be kServerNotInitialized.
TEST(Server, TheErrorTellsWhichDocumentIsNotOpen) {
  TestServer t;
  t.Answers(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
  std::vector<json> answers = t.Answers(
      R"({"jsonrpc":"2.0","id":2,"method":"test/offset","params":{"textDocument":{"uri":"file:///srv/a%20b.src"},"position":{"line":0,"character":0}}})");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0]["error"]["message"], "document not open: file:///srv/a%20b.src");
}

TEST(Server, ExitEndsWithTheStatusShutdownGives) {
  // A fresh server for each pass, as a shutdown can't be taken back.
  for (bool shutdown : {false, true}) {
    TestServer t;
    t.Answers(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
    if (shutdown) t.Answers(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
    EXPECT_FALSE(t.server.Handle(R"({"jsonrpc":"2.0","method":"exit"})"));
    EXPECT_EQ(t.server.exit_status(), shutdown ? 0 : 1);
  }
}
