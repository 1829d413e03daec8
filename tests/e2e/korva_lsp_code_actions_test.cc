// korva-lsp's quick fixes: each one, applied to the text as an editor
// applies it, gives the corrected text, and the server's diagnostics of
// that text no longer hold the warning it mends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/lsp_client.h"
#include "lsp/text_positions.h"
#include "test_helpers.h"

namespace {

json Range(size_t line, size_t character, size_t end_line, size_t end_character) {
  return {{"start", {{"line", line}, {"character", character}}},
          {"end", {{"line", end_line}, {"character", end_character}}}};
}

// The quick fixes that textDocument/codeAction gives for `range` of `path`.
json CodeActions(LspClient* lsp, const std::string& path, const json& range,
                 const json& diagnostics = json::array()) {
  json response =
      lsp->Request("textDocument/codeAction", {{"textDocument", {{"uri", LspClient::Uri(path)}}},
                                               {"range", range},
                                               {"context", {{"diagnostics", diagnostics}}}});
  EXPECT_TRUE(response.contains("result")) << response.dump();
  return response.contains("result") ? response["result"] : json::array();
}

// `bytes` with the edits of `action` to `path` made, as an editor makes
// them: each range through the editor's positions, each new text from its
// UTF-8.
std::string Applied(std::string bytes, const json& action, const std::string& path) {
  DocumentText text;
  text.AssignBytes(std::move(bytes));
  const json& changes = action["edit"]["changes"];
  EXPECT_EQ(changes.size(), 1u) << action.dump();
  const json& edits = changes[LspClient::Uri(path)];
  // From the last, so that the earlier ranges stand where they stood.
  for (size_t i = edits.size(); i-- > 0;) {
    const json& edit = edits[i];
    LspPosition start{edit["range"]["start"]["line"], edit["range"]["start"]["character"]};
    LspPosition end{edit["range"]["end"]["line"], edit["range"]["end"]["character"]};
    size_t begin = 0, stop = 0;
    EXPECT_TRUE(text.OffsetAt(start, &begin) && text.OffsetAt(end, &stop)) << edit.dump();
    text.Replace(begin, stop, edit["newText"].get<std::string>());
  }
  return text.bytes();
}

// The codes of the diagnostics.
std::vector<std::string> Codes(const json& diagnostics) {
  std::vector<std::string> codes;
  for (const json& d : diagnostics) codes.push_back(d["code"]);
  return codes;
}

}  // namespace

TEST(KorvaLspCodeActions, EachFixGivesTheCorrectedTextAndItsWarningGoes) {
  const struct {
    const char* what;
    std::string source;
    size_t line, character;  // where the fix is asked for
    const char* code;        // of the warning it mends
    const char* title;
    bool preferred;
    std::string fixed;
  } cases[] = {
      {"the one keyword a slip means", "Hello, [USRNAME]!" CRLF, 0, 9, "unknown-keyword",
       "Replace with [USERNAME]", true, "Hello, [USERNAME]!" CRLF},
      {"after box-drawing bytes, one UTF-16 unit each", "\xC9\xCD\xBB" CRLF "\xBA [HIGHT]" CRLF, 1,
       2, "unknown-keyword", "Replace with [HIGH]", true, "\xC9\xCD\xBB" CRLF "\xBA [HIGH]" CRLF},
      // A cursor just after the token is in it.
      {"a move with its number but no parentheses", "[UP 3]x" CRLF, 0, 6, "unknown-keyword",
       "Replace with [UP(3)]", true, "[UP(3)]x" CRLF},
      {"a space inside", "a" CRLF "[CLS ]b" CRLF, 1, 0, "unknown-keyword", "Replace with [CLS]",
       true, "a" CRLF "[CLS]b" CRLF},
      {"numbers parted by a semicolon", "[GOTOXY(5;10)]b" CRLF, 0, 3, "argument",
       "Replace with [GOTOXY(5,10)]", false, "[GOTOXY(5,10)]b" CRLF},
      {"spaces among the numbers", "x[gotoxy( 5, 10)]" CRLF, 0, 2, "argument",
       "Replace with [gotoxy(5,10)]", false, "x[gotoxy(5,10)]" CRLF},
      {"a second number to a move", "[UP(3,4)]" CRLF, 0, 0, "argument", "Replace with [UP(3)]",
       false, "[UP(3)]" CRLF},
      {"arguments to a keyword that takes none", "[RED(3)]x" CRLF, 0, 1, "argument",
       "Replace with [RED]", false, "[RED]x" CRLF},
      // The whole text, asked for anywhere in it.
      {"LF line ends", "\xC9\xCD top\n[CLS]b\n", 1, 3, "line-ends", "Use CR LF line ends", false,
       "\xC9\xCD top" CRLF "[CLS]b" CRLF},
      {"a bare LF among CR LFs", "a" CRLF "b\nc" CRLF, 0, 0, "line-ends", "Use CR LF line ends",
       false, "a" CRLF "b" CRLF "c" CRLF},
  };
  for (const auto& c : cases) {
    TempDir dir;
    LspClient lsp(dir.path());
    lsp.Initialize();
    const std::string path = dir / "news.src";
    lsp.Open(path, c.source);
    json diagnostics = lsp.WaitForDiagnostics(path);
    json mended;
    for (const json& d : diagnostics)
      if (d["code"] == c.code) mended = d;
    ASSERT_FALSE(mended.is_null()) << c.what << ": " << diagnostics.dump();
    json actions = CodeActions(&lsp, path, Range(c.line, c.character, c.line, c.character),
                               json::array({mended}));
    ASSERT_EQ(actions.size(), 1u) << c.what << ": " << actions.dump();
    const json& action = actions[0];
    EXPECT_EQ(action["title"], c.title) << c.what;
    EXPECT_EQ(action["kind"], "quickfix") << c.what;
    EXPECT_EQ(action.value("isPreferred", false), c.preferred) << c.what;
    // The warning it mends, as the editor was given it.
    EXPECT_EQ(action["diagnostics"], json::array({mended})) << c.what;
    std::string fixed = Applied(c.source, action, path);
    EXPECT_EQ(fixed, c.fixed) << c.what;

    DocumentText before;
    before.AssignBytes(c.source);
    LspPosition end = before.PositionOf(c.source.size());
    lsp.Change(path, 2, 0, 0, end.line, end.character, fixed);
    std::vector<std::string> codes = Codes(lsp.WaitForDiagnostics(path));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), c.code), 0) << c.what;
    EXPECT_EQ(lsp.Shutdown(), 0) << c.what;
  }
}

// No fix where what was meant is not plain, nor for a range away from the
// warning; a document of many warnings gets the fixes of the range asked.
TEST(KorvaLspCodeActions, OnlyPlainFixesInTheRangeAsked) {
  TempDir dir;
  LspClient lsp(dir.path());
  lsp.Initialize();
  const std::string path = dir / "news.src";
  lsp.Open(path, "[BLANK] [GOTOXY(1,2,3)] [UP(-3)] [USRNAME]" CRLF "[HIGHT] [PAUS]" CRLF);
  EXPECT_EQ(lsp.WaitForDiagnostics(path).size(), 6u);
  // Near two keywords, numbers too many, a minus: none.
  EXPECT_EQ(CodeActions(&lsp, path, Range(0, 0, 0, 32)), json::array());
  EXPECT_EQ(CodeActions(&lsp, path, Range(0, 34, 0, 34)).size(), 1u);
  // A selection over two lines takes in the fixes of both.
  json actions = CodeActions(&lsp, path, Range(0, 36, 1, 9));
  std::vector<std::string> titles;
  for (const json& action : actions) titles.push_back(action["title"]);
  EXPECT_EQ(titles, (std::vector<std::string>{"Replace with [USERNAME]", "Replace with [HIGH]",
                                              "Replace with [PAUSE]"}));
  // A client that asks for other kinds only.
  json response =
      lsp.Request("textDocument/codeAction", {{"textDocument", {{"uri", LspClient::Uri(path)}}},
                                              {"range", Range(1, 0, 1, 0)},
                                              {"context", {{"only", {"refactor"}}}}});
  EXPECT_EQ(response["result"], json::array());
  // A range the document has not got.
  response = lsp.Request(
      "textDocument/codeAction",
      {{"textDocument", {{"uri", LspClient::Uri(path)}}}, {"range", Range(9, 0, 9, 0)}});
  EXPECT_EQ(response["error"]["code"], -32602) << response.dump();
  EXPECT_EQ(lsp.Shutdown(), 0);
}

TEST(KorvaLspCodeActions, TheServerOffersQuickFixes) {
  TempDir dir;
  LspClient lsp(dir.path());
  json response = lsp.Initialize();
  EXPECT_EQ(response["result"]["capabilities"]["codeActionProvider"],
            json({{"codeActionKinds", {"quickfix"}}}));
  EXPECT_EQ(lsp.Shutdown(), 0);
}
