// korva-lsp's language features as an editor asks for them: completion,
// hover, the colours of the colour keywords and the links of the includes,
// with their ranges counted as the editor counts them (UTF-16 units of the
// CP437 text, lines ended by CR LF).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/lsp_client.h"
#include "test_helpers.h"

namespace {

// Checks a language server's answers against exact JSON, over a session that each test, or each
// case in a table, opens for itself. A session runs Initialize, Open with the document's text, the
// requests and then Shutdown, which must give 0. The small helpers build the expected ranges and
// colours and unwrap the responses. Lines and characters count from 0 and a range's end is the
// position after its last character, so the expected numbers can be checked by counting along the
// text of the case. Most documents exist only in the editor's messages, not on the disk.
json Range(size_t line, size_t character, size_t end_line, size_t end_character) {
  return {{"start", {{"line", line}, {"character", character}}},
          {"end", {{"line", end_line}, {"character", end_character}}}};
}

// Scales channels of 0 to 255 to the protocol's 0 to 1, so 170 becomes 0.666... The tests compare
// these as exact doubles, so the server has to divide in the same way.
json LspColour(int r, int g, int b) {
  return {{"red", r / 255.0}, {"green", g / 255.0}, {"blue", b / 255.0}, {"alpha", 1.0}};
}

// The result of a response, or the whole response when it has none, so that
// an error shows in the failure.
json ResultOf(const json& response) {
  // A result that is null still counts as present and comes back as null, which lets the tests
  // tell "nothing here" from an error.
  return response.is_object() && response.contains("result") ? response["result"] : response;
}

// The params of requests about a whole document; the colour test adds its own keys to them.
json TextDocument(const std::string& path) {
  return {{"textDocument", {{"uri", LspClient::Uri(path)}}}};
}

}  // namespace

TEST(KorvaLspFeatures, InitializeOffersThem) {
  TempDir dir;
  LspClient lsp(dir.path());
  // If initialize fails, the whole response is indexed here; the missing keys read as null, and
  // the checks below fail without an exception.
  json capabilities = ResultOf(lsp.Initialize())["capabilities"];
  EXPECT_EQ(capabilities["completionProvider"]["triggerCharacters"], json::array({"["}));
  EXPECT_EQ(capabilities["hoverProvider"], true);
  EXPECT_EQ(capabilities["colorProvider"], true);
  // The links need no second request, since they arrive with their targets, as
  // IncludesLinkToTheirFiles checks.
  EXPECT_EQ(capabilities["documentLinkProvider"]["resolveProvider"], false);
  EXPECT_EQ(capabilities["definitionProvider"], true);
  EXPECT_EQ(lsp.Shutdown(), 0);
}

TEST(KorvaLspFeatures, CompletionReplacesTheTypedName) {
  struct Case {
    std::string text;
    size_t line, character;
    std::vector<std::string> labels;  // none: a null result
    size_t begin;                     // the typed name's first character on the line
    std::string first_text;           // the first item's newText
    // The protocol's insertTextFormat: 1 is plain text, 2 a snippet whose ${1:line} is a place to
    // fill in.
    int first_format;
  };
  // In "Hi [us" the name begins at 4 and the cursor stands at 6, so 4 to 6 is replaced, and the
  // new text brings the missing "]". In "[go]" the bracket is already there and is not added
  // again. A cursor behind a closed keyword, or within the arguments after "(", gets null.
  const Case cases[] = {
      {"Hi [us", 0, 6, {"USERNAME"}, 4, "USERNAME]", 1},
      // Box-drawing characters before it count one each.
      {"\xc9\xcd\xbb [go]", 0, 7, {"GOTOXY"}, 5, "GOTOXY(${1:line},${2:column})", 2},
      {"one" CRLF "[CY" CRLF "two", 1, 3, {"CYAN", "CYANBK"}, 1, "CYAN]", 1},
      {"[CLS] x", 0, 7, {}, 0, "", 0},
      {"[UP(", 0, 4, {}, 0, "", 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    LspClient lsp(dir.path());
    lsp.Initialize();
    // The file is never written to the disk, so the answer can come only from the text sent here.
    lsp.Open(dir / "a.src", c.text);
    json result = ResultOf(
        lsp.Request("textDocument/completion", LspClient::At(dir / "a.src", c.line, c.character)));
    if (c.labels.empty()) {
      EXPECT_TRUE(result.is_null()) << c.text << ": " << result.dump();
    } else {
      // Ends the test when there are no items, because the lines below index into them.
      ASSERT_TRUE(result.contains("items")) << c.text << ": " << result.dump();
      std::vector<std::string> labels;
      for (const json& item : result["items"]) labels.push_back(item.value("label", ""));
      EXPECT_EQ(labels, c.labels) << c.text;
      const json& first = result["items"][0];
      EXPECT_EQ(first["textEdit"]["range"], Range(c.line, c.begin, c.line, c.character)) << c.text;
      EXPECT_EQ(first["textEdit"]["newText"], c.first_text) << c.text;
      EXPECT_EQ(first["insertTextFormat"], c.first_format) << c.text;
    }
    EXPECT_EQ(lsp.Shutdown(), 0);
  }
}

TEST(KorvaLspFeatures, CompletionItemsTellWhatTheKeywordIs) {
  TempDir dir;
  LspClient lsp(dir.path());
  lsp.Initialize();
  // The first line has its "]" already, so the item's new text is the bare name; the second is a
  // lone bracket, with no typed letters to narrow the list.
  lsp.Open(dir / "a.src", "[USERN]" CRLF "[");
  // Right after the bracket, every keyword.
  json every = ResultOf(lsp.Request("textDocument/completion", LspClient::At(dir / "a.src", 1, 1)));
  // Changes with the keyword table: adding or removing a keyword means changing this number.
  EXPECT_EQ(every.value("items", json::array()).size(), 89u);
  json result =
      ResultOf(lsp.Request("textDocument/completion", LspClient::At(dir / "a.src", 0, 6)));
  // Compares the whole result, so a field added to the items fails here too.
  EXPECT_EQ(
      result,
      json({{"isIncomplete", false},
            {"items",
             {{{"label", "USERNAME"},
               {"kind", 6},
               {"detail", "field"},
               {"documentation", "The caller's user name.\n\nThe sample caller sees: Jane Doe"},
               {"insertText", "USERNAME"},
               {"insertTextFormat", 1},
               {"textEdit", {{"range", Range(0, 1, 0, 6)}, {"newText", "USERNAME"}}}}}}}));
  EXPECT_EQ(lsp.Shutdown(), 0);
}

TEST(KorvaLspFeatures, HoverShowsWhatAKeywordBecomes) {
  const std::string gotoxy =
      "`[GOTOXY(5,10)]`: cursor, writes `ESC[5;10H`\n\n"
      "Moves the cursor to the given line and column.\n";
  struct Case {
    std::string text;
    json options;  // initializationOptions
    size_t line, character;
    json range;  // null: no hover
    std::string value;
  };
  // The first keyword starts at 2 and is 14 characters long, hence the range 2 to 16. In the
  // second case the cursor is at 10, just behind the "]", and still hits the keyword, which is
  // shown as typed, in lower case. Bracketed text such as [Q] gets null.
  const Case cases[] = {
      {"\xb3 [GOTOXY(5,10)]", nullptr, 0, 5, Range(0, 2, 0, 16), gotoxy},
      {"x" CRLF "[username]", nullptr, 1, 10, Range(1, 0, 1, 10),
       "`[username]`: field, writes `Ctrl-F A`\n\nThe caller's user name.\n\n"
       "The sample caller sees `Jane Doe`.\n"},
      {"[RED]",
       {{"korva", {{"ansi", false}}}},
       0,
       1,
       Range(0, 0, 0, 5),
       "`[RED]`: colour, writes nothing without ANSI codes\n\nRed foreground.\n"},
      {"[Q] to quit", nullptr, 0, 1, nullptr, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    LspClient lsp(dir.path());
    lsp.Initialize(c.options);
    lsp.Open(dir / "a.src", c.text);
    json result = ResultOf(
        lsp.Request("textDocument/hover", LspClient::At(dir / "a.src", c.line, c.character)));
    if (c.range.is_null()) {
      EXPECT_TRUE(result.is_null()) << c.text << ": " << result.dump();
    } else {
      EXPECT_EQ(result, json({{"contents", {{"kind", "markdown"}, {"value", c.value}}},
                              {"range", c.range}}))
          << c.text;
    }
    EXPECT_EQ(lsp.Shutdown(), 0);
  }
}

// The include's lines come from the editor while it holds them unsaved, and
// from the disk once it is closed.
TEST(KorvaLspFeatures, HoverShowsAnIncludeAsTheEditorHasIt) {
  TempDir dir;
  // Saved in another case than the include spells it, so the hover also shows that the name is
  // matched in any case.
  dir.Write("Menu.SRC", "saved" CRLF);
  LspClient lsp(dir.path());
  lsp.Initialize();
  // The first include fills 0 to 18 and the second starts at 19, so hover(3) asks for the one and
  // hover(20) for the other.
  lsp.Open(dir / "main.src", "[INCLUDE menu.src] [INCLUDE none.src]");
  const std::string head =
      ": include, the lines of the file in its place\n\n"
      "Compiles the named file in at this place.\n\n";
  // Asks within the one session, so each call sees what the Open and Close before it changed. An
  // error response has no contents and gives an empty string, which then fails the comparison.
  auto hover = [&](size_t character) {
    return ResultOf(
               lsp.Request("textDocument/hover", LspClient::At(dir / "main.src", 0, character)))
        .value("contents", json::object())
        .value("value", "");
  };
  EXPECT_EQ(hover(3), "`[INCLUDE menu.src]`" + head + "`menu.src`:\n\n```text\nsaved\n```\n");
  // The CP437 bytes DA C4 BF must come out as the Unicode box characters, while [RED] stays as
  // source text, not compiled.
  lsp.Open(dir / "Menu.SRC", "\xda\xc4\xbf unsaved" CRLF "[RED]two" CRLF);
  EXPECT_EQ(hover(3), "`[INCLUDE menu.src]`" + head +
                          "`menu.src`:\n\n```text\n\u250c\u2500\u2510 unsaved\n[RED]two\n```\n");
  lsp.Close(dir / "Menu.SRC");
  EXPECT_EQ(hover(3), "`[INCLUDE menu.src]`" + head + "`menu.src`:\n\n```text\nsaved\n```\n");
  EXPECT_EQ(hover(20), "`[INCLUDE none.src]`" + head + "`none.src`: not found.\n");
  EXPECT_EQ(lsp.Shutdown(), 0);
}

TEST(KorvaLspFeatures, ColourKeywordsShowTheirColours) {
  TempDir dir;
  LspClient lsp(dir.path());
  lsp.Initialize();
  lsp.Open(dir / "a.src", "\xdb[RED]x[HIGH][yellow][CLS]" CRLF "[BLUEBK][WHITE]");
  json result = ResultOf(lsp.Request("textDocument/documentColor", TextDocument(dir / "a.src")));
  // [HIGH] and [CLS] have no entry of their own, but [HIGH] makes the [yellow] after it bright:
  // 255, 255, 85. [WHITE] on the next line is the plain 170 again.
  EXPECT_EQ(result, json::array({
                        {{"range", Range(0, 1, 0, 6)}, {"color", LspColour(170, 0, 0)}},
                        {{"range", Range(0, 13, 0, 21)}, {"color", LspColour(255, 255, 85)}},
                        {{"range", Range(1, 0, 1, 8)}, {"color", LspColour(0, 0, 170)}},
                        {{"range", Range(1, 8, 1, 15)}, {"color", LspColour(170, 170, 170)}},
                    }))
      << result.dump();

  struct Case {
    json range;
    json colour;
    json presentations;
  };
  // The edit must carry back the range that was asked about, with the keyword as both label and
  // new text.
  auto presented = [](const char* keyword, const json& range) {
    return json::array(
        {{{"label", keyword}, {"textEdit", {{"range", range}, {"newText", keyword}}}}});
  };
  // The colour need not match exactly: blue 160 is answered by [BLUE], whose blue is 170. A
  // background keyword is replaced by a background one, as [BLUEBK] by [GREENBK]. The last range
  // is that of [CLS], which is no colour, and gives an empty array, not null.
  const Case cases[] = {
      {Range(0, 1, 0, 6), LspColour(0, 0, 160), presented("[BLUE]", Range(0, 1, 0, 6))},
      // After [HIGH], the bright colours.
      {Range(0, 13, 0, 21), LspColour(250, 90, 90), presented("[RED]", Range(0, 13, 0, 21))},
      {Range(1, 0, 1, 8), LspColour(0, 170, 0), presented("[GREENBK]", Range(1, 0, 1, 8))},
      {Range(0, 21, 0, 26), LspColour(0, 170, 0), json::array()},
  };
  for (const Case& c : cases) {
    json params = TextDocument(dir / "a.src");
    params["color"] = c.colour;
    params["range"] = c.range;
    EXPECT_EQ(ResultOf(lsp.Request("textDocument/colorPresentation", params)), c.presentations)
        << c.range.dump();
  }
  EXPECT_EQ(lsp.Shutdown(), 0);
}

// The names are found as KORVA finds them from the compile folder: in any
// case, with DOS's separators, an unsaved document among them.
TEST(KorvaLspFeatures, IncludesLinkToTheirFiles) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Parts");
  dir.Write("Parts/Header.SRC", "h");
  LspClient lsp(dir.path());
  lsp.Initialize();
  // Exists only as an open document, so the link to it cannot come from a search of the disk.
  lsp.Open(dir / "New.src", "unsaved");
  const std::string text =
      "\xc4[INCLUDE parts\\header.src]" CRLF "[INCLUDE none.src] [include  NEW.SRC ]";
  lsp.Open(dir / "main.src", text);
  json links = ResultOf(lsp.Request("textDocument/documentLink", TextDocument(dir / "main.src")));
  // A link covers the name alone, without keyword, blanks or bracket: "parts\header.src" is 16
  // characters from 10, so it ends at 26. The include of none.src, which is not found, gets no
  // link.
  EXPECT_EQ(
      links,
      json::array(
          {{{"range", Range(0, 10, 0, 26)}, {"target", LspClient::Uri(dir / "Parts/Header.SRC")}},
           {{"range", Range(1, 29, 1, 36)}, {"target", LspClient::Uri(dir / "New.src")}}}))
      << links.dump();

  struct Case {
    size_t line, character;
    std::string target;  // empty: none
  };
  // Unlike the link, the definition answers on the whole keyword: from its "[" at 1 to 27, just
  // behind the "]". Position 0 is the character before it, and 1:3 lies in the include that is not
  // found.
  const Case cases[] = {
      {0, 1, "Parts/Header.SRC"}, {0, 27, "Parts/Header.SRC"}, {0, 0, ""}, {1, 3, ""},
      {1, 20, "New.src"},
  };
  for (const Case& c : cases) {
    json result = ResultOf(lsp.Request("textDocument/definition",
                                       LspClient::At(dir / "main.src", c.line, c.character)));
    if (c.target.empty()) {
      EXPECT_TRUE(result.is_null()) << c.line << ":" << c.character << " " << result.dump();
    } else {
      // An include names a whole file, so the target is an empty range at its start.
      EXPECT_EQ(result,
                json({{"uri", LspClient::Uri(dir / c.target)}, {"range", Range(0, 0, 0, 0)}}))
          << c.line << ":" << c.character;
    }
  }
  EXPECT_EQ(lsp.Shutdown(), 0);
}

// With the setting compileFolder, names are found from there, not from the
// document's folder.
TEST(KorvaLspFeatures, IncludesAreFoundFromTheCompileFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir / "board");
  std::filesystem::create_directories(dir / "screens");
  // Both folders hold a menu.src, so the link's target tells which one was searched; the folder
  // the server is started with has none.
  dir.Write("board/menu.src", "board");
  dir.Write("screens/menu.src", "screens");
  const std::string text = "[INCLUDE menu.src]";
  const struct {
    json options;
    std::string target;
  } cases[] = {
      {nullptr, "screens/menu.src"},
      {{{"korva", {{"compileFolder", dir / "board"}}}}, "board/menu.src"},
  };
  // The folder can be shared, as the cases only read it, but each needs its own server, because
  // the setting is given at initialize.
  for (const auto& c : cases) {
    LspClient lsp(dir.path());
    lsp.Initialize(c.options);
    lsp.Open(dir / "screens/main.src", text);
    json links =
        ResultOf(lsp.Request("textDocument/documentLink", TextDocument(dir / "screens/main.src")));
    EXPECT_EQ(
        links,
        json::array({{{"range", Range(0, 9, 0, 17)}, {"target", LspClient::Uri(dir / c.target)}}}))
        << c.target;
    EXPECT_EQ(lsp.Shutdown(), 0);
  }
}
