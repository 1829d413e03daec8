// korva-lsp's diagnostics: korvacheck's warnings of the text as the editor
// holds it, over the exact bytes warned of, as the text changes, with unsaved
// includes and by the client's settings.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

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
       {Warning(Range(1, 2, 1, 11), "unknown-keyword", kUsrname)}},
      // The line reader goes on past a bare LF, which LSP ends a line at.
      {"after a bare LF",
       "a\nb[USRNAME]" CRLF,
       {Warning(Range(0, 1, 1, 0), "line-ends",
                "a bare LF is no line end: the line goes on after it (1 in the file)"),
        Warning(Range(1, 1, 1, 10), "unknown-keyword", kUsrname)}},
      {"an include that is not there",
       "ab[INCLUDE nothere.src]x" CRLF,
       {Warning(Range(0, 2, 0, 23), "include",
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
      json::array({Warning(Range(1, 5, 1, 11), "unknown-keyword",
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
            json::array({Warning(Range(1, 0, 1, 9), "unknown-keyword", kUsrname)}));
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
  // No settings, as a client sends that would be asked for them, keep them.
  lsp.Notify("workspace/didChangeConfiguration", {{"settings", nullptr}});
  EXPECT_EQ(lsp.WaitForDiagnostics(dir / "news.src").size(), 1u);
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
  EXPECT_EQ(diagnostics[0]["range"], Range(0, 5, 0, 10));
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
  // Read twice, its warnings are shown at the first INCLUDE, once.
  lsp.Open(news, "[CLS]" CRLF "x [INCLUDE header.src] y" CRLF "[INCLUDE HEADER.SRC]" CRLF);
  EXPECT_EQ(lsp.WaitForDiagnostics(news), json::array());

  lsp.Open(header, "Hi" CRLF "\xB3 [FOO]" CRLF);
  const std::string text =
      "[FOO] in an include file is no keyword and leaves nothing: while an include runs, "
      "bracketed text vanishes";
  json expected = Warning(Range(1, 2, 1, 22), "include-text", "header.src:2:3: " + text);
  expected["relatedInformation"] = {
      {{"location", {{"uri", LspClient::Uri(header)}, {"range", Range(1, 2, 1, 7)}}},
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
  std::filesystem::create_directory(dir / "my screens");
  dir.Write("common.src", "[FOO]" CRLF);
  dir.Write("my screens/COMMON.SRC", "[BAR]" CRLF);
  const struct {
    const char* what;
    json settings;
    const char* folder;  // of the document
    const char* code;
  } cases[] = {
      {"the document's own folder", nullptr, "screens", "include"},
      {"compileFolder", {{"korva", {{"compileFolder", dir.path()}}}}, "screens", "include-text"},
      {"compileFolder relative to where the server started",
       {{"korva", {{"compileFolder", "."}}}},
       "screens",
       "include-text"},
      // The URI has it as my%20screens.
      {"a folder whose name needs escaping in the URI", nullptr, "my screens", "include-text"},
  };
  for (const auto& c : cases) {
    LspClient lsp(dir.path());
    lsp.Initialize(c.settings);
    const std::string news = dir / c.folder + "/news.src";
    lsp.Open(news, "[INCLUDE common.src]" CRLF);
    json diagnostics = lsp.WaitForDiagnostics(news);
    ASSERT_EQ(diagnostics.size(), 1u) << c.what << ": " << diagnostics.dump();
    EXPECT_EQ(diagnostics[0]["code"], c.code) << c.what;
    EXPECT_EQ(lsp.Shutdown(), 0);
  }
}

// Changes that come together, as fast typing sends them, are checked
// together: the last diagnostics are of the last version, and the burst
// costs fewer checks than it has changes.
TEST(KorvaLspDiagnostics, ABurstOfChangesIsCheckedTogether) {
  TempDir dir;
  LspClient lsp(dir.path());
  lsp.Initialize();
  const std::string path = dir / "news.src";
  lsp.Open(path, "[CLS]" CRLF);
  ASSERT_EQ(lsp.WaitForDiagnostics(path), json::array());
  const int kChanges = 100;
  std::string burst;
  for (int version = 2; version <= kChanges + 1; ++version) {
    // "[USRNAME]" typed a character at a time, then the line ended.
    std::string typed = version - 2 < 9 ? std::string(1, "[USRNAME]"[version - 2]) : "x";
    json change = {{"jsonrpc", "2.0"},
                   {"method", "textDocument/didChange"},
                   {"params",
                    {{"textDocument", {{"uri", LspClient::Uri(path)}, {"version", version}}},
                     {"contentChanges",
                      {{{"range", Range(1, version - 2, 1, version - 2)}, {"text", typed}}}}}}};
    std::string body = change.dump();
    burst += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
  lsp.SendBytes(burst);
  int published = 0;
  json last;
  do {
    last = lsp.WaitFor("textDocument/publishDiagnostics");
    ASSERT_FALSE(last.is_null());
    ++published;
  } while (last["version"] != kChanges + 1);
  EXPECT_LT(published, kChanges);
  EXPECT_EQ(WithoutSource(last["diagnostics"]),
            json::array({Warning(Range(1, 0, 1, 9), "unknown-keyword", kUsrname)}));
  EXPECT_EQ(lsp.Shutdown(), 0);
}

// An open include is the editor's whichever path leads to its file: the
// document through a link to its folder, the include by the folder itself.
TEST(KorvaLspDiagnostics, AnOpenIncludeIsFoundByAnyPathToItsFile) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  std::filesystem::create_directory_symlink(dir / "real", dir / "link");
  dir.Write("real/HEADER.SRC", "Hello" CRLF);
  LspClient lsp(dir.path());
  lsp.Initialize();
  const std::string news = dir / "link/news.src";
  lsp.Open(news, "[INCLUDE header.src]" CRLF);
  EXPECT_EQ(lsp.WaitForDiagnostics(news), json::array());
  lsp.Open(dir / "real/HEADER.SRC", "[FOO]" CRLF);
  json diagnostics = lsp.WaitForDiagnostics(news);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.dump();
  EXPECT_EQ(diagnostics[0]["code"], "include-text");
  EXPECT_EQ(lsp.Shutdown(), 0);
}

// An include on disk is read again at the next check once another program
// changes it, even to the same size with the same times, in place or by a
// rename over it.
TEST(KorvaLspDiagnostics, AnIncludeChangedOnDiskIsReadAgain) {
  const struct {
    const char* what;
    bool by_rename;
  } cases[] = {{"rewritten in place", false}, {"renamed over", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("header.src", "[CLS]" CRLF);
    LspClient lsp(dir.path());
    lsp.Initialize();
    const std::string news = dir / "news.src";
    lsp.Open(news, "[INCLUDE header.src]" CRLF "x" CRLF);
    ASSERT_EQ(lsp.WaitForDiagnostics(news), json::array());
    const char* texts[] = {"[FOO]" CRLF, "[CLS]" CRLF};
    int version = 1;
    for (const char* text : texts) {
      struct stat before;
      ASSERT_EQ(stat((dir / "header.src").c_str(), &before), 0);
      if (c.by_rename) {
        dir.Write("header.new", text);
        ASSERT_EQ(rename((dir / "header.new").c_str(), (dir / "header.src").c_str()), 0);
      } else {
        dir.Write("header.src", text);
      }
      // The same times as before, to the nanosecond.
      const struct timespec times[] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, (dir / "header.src").c_str(), times, 0), 0);
      ++version;
      lsp.Change(news, version, 1, 0, 1, 1, "y");
      json diagnostics = lsp.WaitForDiagnostics(news);
      EXPECT_EQ(diagnostics.size(), text[1] == 'F' ? 1u : 0u) << diagnostics.dump();
    }
    EXPECT_EQ(lsp.Shutdown(), 0);
  }
}
