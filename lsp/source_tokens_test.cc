#include "lsp/source_tokens.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/printable.h"
#include "test_helpers.h"
#include "vocab/keyword_table.h"

namespace {

// Each token as "line:begin TEXT" and "=KEYWORD" when it is one.
std::vector<std::string> Listed(std::string_view document) {
  std::vector<std::string> listed;
  for (const SourceToken& token : FindSourceTokens(document)) {
    std::string entry = std::to_string(token.line) + ":" + std::to_string(token.begin) + " " +
                        std::string(document.substr(token.begin, token.end - token.begin));
    if (token.keyword != 0) {
      entry += "=";
      entry += KeywordSpelling(token.keyword);
    }
    listed.push_back(entry);
  }
  return listed;
}

using List = std::vector<std::string>;

}  // namespace

TEST(SourceTokens, AreCutAsTheBracketScannerCutsThem) {
  struct Case {
    std::string document;
    List tokens;
  };
  const Case cases[] = {
      {"", {}},
      {"plain text", {}},
      {"[cls]x[Red]", {"0:0 [cls]=CLS", "0:6 [Red]=RED"}},
      // Nested brackets: the first "]" and the nearest "[" before it.
      {"[[CLS]]", {"0:1 [CLS]=CLS"}},
      {"a]b[c]", {"0:3 [c]"}},
      {"[x[y[z]]", {"0:4 [z]"}},
      {"[]", {"0:0 []"}},
      // The 8-byte rule and arguments, as the keyword translation reads them.
      {"[CLS clears][CLS here][ USERNAME]",
       {"0:0 [CLS clears]=CLS", "0:12 [CLS here]", "0:22 [ USERNAME]"}},
      {"[GOTOXY(5,10)][GOTOXY (5,10)][RED(5)]",
       {"0:0 [GOTOXY(5,10)]=GOTOXY", "0:14 [GOTOXY (5,10)]", "0:29 [RED(5)]=RED"}},
      // A CR ends a line, with the LF after it; a bare LF is a byte of the line.
      {"[RED" CRLF "]x[HOME]\r[UP]", {"1:8 [HOME]=HOME", "2:15 [UP]=UP"}},
      {"[RED\n][UP]", {"0:0 [RED\n]", "0:6 [UP]=UP"}},
      // A Ctrl-Z ends the file.
      {"[CLS]\x1a[RED]", {"0:0 [CLS]=CLS"}},
      // Only the first 255 bytes of a line are compiled.
      {std::string(250, 'x') + "[CLS][RED]" CRLF "[UP]", {"0:250 [CLS]=CLS", "1:262 [UP]=UP"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(c.document), c.tokens) << Printable(c.document);
}

namespace {

// The compiler's own tokens, "line:column TEXT", as the checker hears them.
class TokenRecorder : public CompileObserver {
 public:
  void MainLine(std::string_view, size_t) override { ++line_; }
  void Token(size_t column, std::string_view token, bool recognised) override {
    heard.push_back(std::to_string(line_ - 1) + ":" + std::to_string(column) + " " +
                    std::string(token) + (recognised ? "=" : ""));
  }
  List heard;

 private:
  size_t line_ = 0;
};

}  // namespace

// Random sources of keywords, brackets and line ends, without INCLUDE
// (whose file would be compiled too): the tokens found are the compiler's.
TEST(SourceTokens, AreTheTokensTheCompilerTranslates) {
  static const char* const kPieces[] = {"[",
                                        "]",
                                        "[CLS]",
                                        "[red]",
                                        "[UP(3)]",
                                        "[GOTOXY(1,2)]",
                                        "[USERNAME now]",
                                        "[Q]",
                                        " ",
                                        "(",
                                        ")",
                                        ",",
                                        CRLF,
                                        "\r",
                                        "\n",
                                        "\x1a",
                                        "[HIGH",
                                        "BLUEBK]",
                                        "\x00"};
  std::mt19937 random(27);
  for (int run = 0; run < 2000; ++run) {
    std::string source = RandomPieces(&random, kPieces, 40, 9, 300);
    TokenRecorder recorder;
    CompileInMemory(source, true, nullptr, &recorder);
    List found;
    size_t line_start = 0, line = 0;
    for (const SourceToken& token : FindSourceTokens(source)) {
      for (; line < token.line; ++line) {
        line_start = source.find('\r', line_start) + 1;
        if (line_start < source.size() && source[line_start] == '\n') ++line_start;
      }
      found.push_back(std::to_string(token.line) + ":" + std::to_string(token.begin - line_start) +
                      " " + source.substr(token.begin, token.end - token.begin) +
                      (token.keyword != 0 ? "=" : ""));
    }
    ASSERT_EQ(found, recorder.heard) << Printable(source);
  }
}

TEST(SourceTokens, TokenAtPrefersTheTokenThatHoldsTheByte) {
  std::string document = "a[RED][BLUE] b";
  std::vector<SourceToken> tokens = FindSourceTokens(document);
  struct Case {
    size_t offset;
    int begin;  // -1: none
  };
  const Case cases[] = {{0, -1}, {1, 1}, {5, 1}, {6, 6}, {11, 6}, {12, 6}, {13, -1}};
  for (const Case& c : cases) {
    const SourceToken* token = TokenAt(tokens, c.offset);
    EXPECT_EQ(token ? static_cast<int>(token->begin) : -1, c.begin) << c.offset;
  }
}

TEST(SourceTokens, IncludeNamesAreReadAsTheCompilerReadsThem) {
  struct Case {
    std::string document;
    std::string name;     // as KORVA reads it
    std::string written;  // the bytes of the document the name stands on
    bool cut;
  };
  const std::string long_name(81, 'n');
  const Case cases[] = {
      {"x[INCLUDE parts.src]", "parts.src", "parts.src", false},
      {"[include   sub\\Part.SRC   ]", "sub\\Part.SRC", "sub\\Part.SRC", false},
      {"[INCLUDE a(1).txt]", "a.txt", "a(1).txt", false},
      {"[INCLUDE (12)b.txt]", "b.txt", "b.txt", false},
      {"[INCLUDE a(1) b]", "a", "a", false},
      {"[INCLUDE(3) c.src]", "c.src", "c.src", false},
      {"[INCLUDE]", "INCLUDE", "INCLUDE", false},
      {"[INCLUDE " + long_name + "]", long_name.substr(0, 80), long_name, true},
  };
  for (const Case& c : cases) {
    std::vector<SourceToken> tokens = FindSourceTokens(c.document);
    ASSERT_EQ(tokens.size(), 1u) << c.document;
    ASSERT_EQ(tokens[0].keyword, kInclude) << c.document;
    IncludeName include = FindIncludeName(c.document, tokens[0]);
    EXPECT_EQ(include.name, c.name) << c.document;
    EXPECT_EQ(c.document.substr(include.begin, include.end - include.begin), c.written)
        << c.document;
    EXPECT_EQ(include.cut, c.cut) << c.document;
  }
}
