// korva-lsp's diagnostics: korvacheck's warnings of the text as the editor
// holds it, at their exact places, as the text changes, with unsaved
// includes and by the client's settings.

#include <gtest/gtest.h>

#include <string>

#include "e2e/lsp_client.h"
#include "test_helpers.h"

namespace {

json Range(size_t line, size_t character, size_t end_line, size_t end_character) {
  return {{"start", {{"line", line}, {"character", character}}},
          {"end", {{"line", end_line}, {"character", end_character}}}};
}

// The diagnostics without their source, which is always korvacheck.
json WithoutSource(json diagnostics) {
  for (json& d : diagnostics) {
    EXPECT_EQ(d["source"], "korvacheck") << d.dump();
    d.erase("source");
  }
  return diagnostics;
}

json Warning(json range, const char* code, const std::string& message, int severity = 2) {
  return {
      {"range", std::move(range)}, {"severity", severity}, {"code", code}, {"message", message}};
}

const char kUsrname[] = "[USRNAME] is no keyword and stays as text; did you mean [USERNAME]?";

}  // namespace

TEST(KorvaLspDiagnostics, EachWarningAtItsPlace) {
  const struct {
    const char* what;
    std::string source;
    json diagnostics;
  } cases[] = {
      {"none", "[CLS]Hello, [USERNAME]!" CRLF, json::array()},
      {"after box-drawing bytes, one UTF-16 unit each",
       "\xC9\xCD\xBB" CRLF "\xBA [USRNAME]" CRLF,
       {Warning(Range(1, 2, 1, 3), "unknown-keyword", kUsrname)}},
      // The line reader goes on past a bare LF, which LSP ends a line at.
      {"after a bare LF",
       "a\nb[USRNAME]" CRLF,
       {Warning(Range(0, 1, 1, 0), "line-ends",
                "a bare LF is no line end: the line goes on after it (1 in the file)"),
        Warning(Range(1, 1, 1, 2), "unknown-keyword", kUsrname)}},
      {"an include that is not there",
       "ab[INCLUDE nothere.src]x" CRLF,
       {Warning(Range(0, 2, 0, 3), "include",
                "include file \"nothere.src\" not found; nothing is included")}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    LspClient lsp(dir.path());
    lsp.Initialize();
    lsp.Open(dir / "news.src", c.source);
    EXPECT_EQ(WithoutSource(lsp.WaitForDiagnostics(dir / "news.src")), c.diagnostics) << c.what;
    EXPECT_EQ(lsp.Shutdown(), 0) << c.what;
  }
}

TEST(KorvaLspDiagnostics, FollowTheIncrementalChanges) {
  TempDir dir;
  LspClient lsp(dir.path());
  lsp.Initialize();
  const std::string path = dir / "news.src";
  lsp.Open(path, "\xBA [USRNAME]" CRLF "[CLS]" CRLF);
  EXPECT_EQ(lsp.WaitForDiagnostics(path).size(), 1u);
  // The keyword spelt right.
  lsp.Change(path, 2, 0, 3, 0, 6, "USER");
  EXPECT_EQ(lsp.WaitForDiagnostics(path), json::array());
  // A new mistake on the next line, typed after the CLS.
  lsp.Change(path, 3, 1, 5, 1, 5, "[PAUS]");
  EXPECT_EQ(
      WithoutSource(lsp.WaitForDiagnostics(path)),
      json::array({Warning(Range(1, 5, 1, 6), "unknown-keyword",
                           "[PAUS] is no keyword and stays as text; did you mean [PAUSE]?")}));
  // Two changes in one notification, the second on the text the first left.
  lsp.Notify("textDocument/didChange",
             {{"textDocument", {{"uri", LspClient::Uri(path)}, {"version", 4}}},
              {"contentChanges",
               {{{"range", Range(1, 0, 1, 5)}, {"text", ""}},
                {{"range", Range(1, 0, 1, 6)}, {"text", "[USRNAME]"}}}}});
  json published = lsp.WaitFor("textDocument/publishDiagnostics");
  EXPECT_EQ(published["version"], 4);
  EXPECT_EQ(WithoutSource(published["diagnostics"]),
            json::array({Warning(Range(1, 0, 1, 1), "unknown-keyword", kUsrname)}));
  lsp.Close(path);
  EXPECT_EQ(lsp.WaitForDiagnostics(path), json::array());
  EXPECT_EQ(lsp.Shutdown(), 0);
}

TEST(KorvaLspDiagnostics, ByTheSettings) {
  const std::string source = "[USRNAME]" CRLF "a\nb" CRLF;
  const struct {
    const char* what;
    json settings;
    std::vector<int> severities;  // of the unknown-keyword and line-ends warnings, in order
  } cases[] = {
      {"none", nullptr, {2, 2}},
      {"werror", {{"korva", {{"werror", true}}}}, {1, 1}},
      {"one kind an error", {{"korva", {{"errors", {"line-ends"}}}}}, {2, 1}},
      {"one kind off", {{"korva", {{"disabled", {"unknown-keyword", "no-such-kind"}}}}}, {2}},
      {"without the korva section", {{"werror", true}}, {1, 1}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    LspClient lsp(dir.path());
    lsp.Initialize(c.settings);
    lsp.Open(dir / "news.src", source);
    json diagnostics = lsp.WaitForDiagnostics(dir / "news.src");
    std::vector<int> severities;
    for (const json& d : diagnostics) severities.push_back(d["severity"]);
    EXPECT_EQ(severities, c.severities) << c.what << ": " << diagnostics.dump();
    EXPECT_EQ(lsp.Shutdown(), 0);
  }
  // And again when they change.
  TempDir dir;
  LspClient lsp(dir.path());
  lsp.Initialize();
  lsp.Open(dir / "news.src", source);
  EXPECT_EQ(lsp.WaitForDiagnostics(dir / "news.src").size(), 2u);
  lsp.Notify("workspace/didChangeConfiguration",
             {{"settings", {{"korva", {{"disabled", {"line-ends"}}}}}}});
  json diagnostics = lsp.WaitForDiagnostics(dir / "news.src");
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["code"], "unknown-keyword");
  EXPECT_EQ(lsp.Shutdown(), 0);
}

TEST(KorvaLspDiagnostics, ANSIKeywordsWithoutAnsiByTheSetting) {
  TempDir dir;
  LspClient lsp(dir.path());
  lsp.Initialize({{"korva", {{"ansi", false}}}});
  lsp.Open(dir / "news.src", "[CLS][RED]Hi[GOTOXY(5,10)]" CRLF);
  json diagnostics = lsp.WaitForDiagnostics(dir / "news.src");
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["code"], "ansi");
  EXPECT_EQ(diagnostics[0]["range"], Range(0, 5, 0, 6));
  EXPECT_EQ(lsp.Shutdown(), 0);
}

// An include's warnings are shown at the INCLUDE of the document, from the
// include as the editor holds it while it is open, from the disk after.
TEST(KorvaLspDiagnostics, AnUnsavedIncludeIsReadAsTheEditorHoldsIt) {
  TempDir dir;
  dir.Write("HEADER.SRC", "Hello" CRLF);
  LspClient lsp(dir.path());
  lsp.Initialize();
  const std::string news = dir / "news.src", header = dir / "HEADER.SRC";
  lsp.Open(news, "[CLS]" CRLF "x [INCLUDE header.src] y" CRLF);
  EXPECT_EQ(lsp.WaitForDiagnostics(news), json::array());

  lsp.Open(header, "Hi" CRLF "\xB3 [FOO]" CRLF);
  const std::string text =
      "[FOO] in an include file is no keyword and leaves nothing: while an include runs, "
      "bracketed text vanishes";
  json expected = Warning(Range(1, 2, 1, 22), "include-text", "header.src:2:3: " + text);
  expected["relatedInformation"] = {
      {{"location", {{"uri", LspClient::Uri(header)}, {"range", Range(1, 2, 1, 3)}}},
       {"message", text}}};
  EXPECT_EQ(WithoutSource(lsp.WaitForDiagnostics(news)), json::array({expected}));

  lsp.Change(header, 2, 1, 2, 1, 7, "");
  EXPECT_EQ(lsp.WaitForDiagnostics(news), json::array());
  lsp.Change(header, 3, 0, 0, 0, 0, "[BAR]");
  EXPECT_EQ(lsp.WaitForDiagnostics(news).size(), 1u);
  // Closed, it is read from the disk again.
  lsp.Close(header);
  EXPECT_EQ(lsp.WaitForDiagnostics(news), json::array());
  EXPECT_EQ(lsp.Shutdown(), 0);
  EXPECT_EQ(dir.Read("HEADER.SRC"), "Hello" CRLF);
}

TEST(KorvaLspDiagnostics, AnIncludeNotSavedYetIsFoundInAnyCase) {
  TempDir dir;
  LspClient lsp(dir.path());
  lsp.Initialize();
  const std::string news = dir / "news.src";
  lsp.Open(news, "[INCLUDE new.src]" CRLF);
  ASSERT_EQ(lsp.WaitForDiagnostics(news).size(), 1u);
  lsp.Open(dir / "NEW.SRC", "[CLS]" CRLF);
  EXPECT_EQ(lsp.WaitForDiagnostics(news), json::array());
  EXPECT_EQ(lsp.Shutdown(), 0);
  EXPECT_FALSE(dir.Exists("NEW.SRC"));
}

TEST(KorvaLspDiagnostics, IncludesAreFoundInTheCompileFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "screens");
  dir.Write("common.src", "[FOO]" CRLF);
  const std::string news = dir / "screens/news.src";
  const struct {
    const char* what;
    json settings;
    const char* code;
  } cases[] = {
      {"the document's own folder", nullptr, "include"},
      {"compileFolder", {{"korva", {{"compileFolder", dir.path()}}}}, "include-text"},
      {"compileFolder relative to where the server started",
       {{"korva", {{"compileFolder", "."}}}},
       "include-text"},
  };
  for (const auto& c : cases) {
    LspClient lsp(dir.path());
    lsp.Initialize(c.settings);
    lsp.Open(news, "[INCLUDE COMMON.SRC]" CRLF);
    json diagnostics = lsp.WaitForDiagnostics(news);
    ASSERT_EQ(diagnostics.size(), 1u) << c.what << ": " << diagnostics.dump();
    EXPECT_EQ(diagnostics[0]["code"], c.code) << c.what;
    EXPECT_EQ(lsp.Shutdown(), 0);
  }
}
