/*
 * Checks how bracketed tokens become display codes, on two levels. Table cases run through
 * CheckAll, which compiles one source line at a time and compares its bytes. The later tests call
 * SplitToken and TranslateToken directly, to see what a compiled line does not show: the rest of a
 * split token, its arguments, and the include state kept in CompileState.
 */
#include "compiler/keyword_translation.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace {

struct Case {
  const char* source;   // one source line
  std::string display;  // its display bytes
};

// Takes the half-open range [begin, end), so that tables of different lengths can share it. A
// failure message ends in " /a" when ANSI codes were on.
void CheckAll(const Case* begin, const Case* end, bool ansi) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(Hex(CompileOneLine(c->source, ansi)), Hex(c->display))
        << c->source << (ansi ? " /a" : "");
}

}  // namespace

// A token of up to 8 bytes is looked up whole, spaces included; a longer one only by what stands
// before its first space. With no space, as in USERNAMES, that is an empty name, which is no
// keyword, and the token is copied with its brackets.
TEST(KeywordTranslation, NamesAndSpaces) {
  const Case cases[] = {
      {"[cls]", "\x0c"},
      {"[Cls]", "\x0c"},
      {"[CLS ]", "[CLS ]"},            // 4 bytes: the space is part of the name
      {"[CLS clears]", "\x0c"},        // over 8 bytes: cut at the first space
      {"[CLS here]", "[CLS here]"},    // 8 bytes: the whole token is the name
      {"[ USERNAME]", "[ USERNAME]"},  // over 8 bytes, begins with a space
      {"[USERNAME now]",
       "\x06"
       "A"},
      {"[USERNAMES]", "[USERNAMES]"},
      {"[USERNAMES now]", "[USERNAMES now]"},
      {"[FSED]", "[FSED]"},
      {"[terminat]",
       "\x0b"
       "X"},
  };
  CheckAll(std::begin(cases), std::end(cases), true);
}

// The argument part is cut out before the name is measured: "Note (see below)" leaves "Note ",
// five bytes with the space, and so no keyword. An argument keeps three digits, hence 123 from
// 1234. The second one runs to the ")" and drops a further ",", so (1,2,3) gives 1 and 23.
TEST(KeywordTranslation, Arguments) {
  const Case cases[] = {
      {"[UP]", ESC "[A"},
      {"[GOTOXY]", ESC "[;H"},
      {"[GOTOXY(5)]", ESC "[5;H"},
      {"[UP(1234)]", ESC "[123A"},
      {"[UP(007)]", ESC "[007A"},
      {"[down(2)]", ESC "[2B"},
      {"[RIGHT(40)]", ESC "[40C"},
      {"[LEFT(x9y)]", ESC "[9D"},  // bytes that are no digits are dropped
      {"[GOTOXY(5,10)]", ESC "[5;10H"},
      {"[GOTOXY(5, 10)]", ESC "[5;10H"},
      {"[GOTOXY( 5,10)]", ESC "[5;10H"},
      {"[GOTOXY(5),10)]", ESC "[5;10H"},
      {"[GOTOXY(1,2,3)]", ESC "[1;23H"},
      {"[GOTOXY(5,10]", "[GOTOXY(5,10]"},  // no ")": no arguments, name too long
      {"[CLS ) here(1]", "\x0c"},          // ")" before "(" still opens arguments
      {"[RED(5)]", ESC "[31m"},
      {"[(5)RED]", ESC "[31m"},
      {"[USERNAME(3)]",
       "\x06"
       "A"},
      {"[GOTOXY (5,10)]", "[GOTOXY (5,10)]"},
      {"[UP(5)X]", "[UP(5)X]"},
      {"[Note (see below)]", "[Note (see below)]"},
  };
  CheckAll(std::begin(cases), std::end(cases), true);
}

// RED is recognised with an empty code, so its brackets go too, while Q is not recognised and
// stays as written. USERNAME is no ANSI keyword and keeps its code.
TEST(KeywordTranslation, AnsiKeywordsLeaveNothingWithoutAnsi) {
  const Case cases[] = {
      {"a[RED]b", "ab"},
      {"a[UP(3)]b", "ab"},
      {"a[GOTOXY(1,1)]b", "ab"},
      {"a[CLRSCN]b", "ab"},
      {"a[INCLUDE]b", "ab"},
      {"a[USERNAME]b",
       "a\x06"
       "Ab"},
      {"a[Q]b", "a[Q]b"},
  };
  CheckAll(std::begin(cases), std::end(cases), false);
}

// Each keyword stands alone on its line, so no neighbouring colour sequence can be merged into its
// own.
TEST(KeywordTranslation, EveryAnsiKeywordWithoutArguments) {
  const Case cases[] = {
      {"[CLRSCN]", ESC "[2J"},   {"[SAVECSR]", ESC "[s"},    {"[RESTCSR]", ESC "[u"},
      {"[HOME]", ESC "[H"},      {"[BLINK]", ESC "[5m"},     {"[REVERSE]", ESC "[7m"},
      {"[NORMAL]", ESC "[m"},    {"[RED]", ESC "[31m"},      {"[YELLOW]", ESC "[33m"},
      {"[MAGENTA]", ESC "[35m"}, {"[WHITE]", ESC "[37m"},    {"[BLACK]", ESC "[30m"},
      {"[GREEN]", ESC "[32m"},   {"[BLUE]", ESC "[34m"},     {"[CYAN]", ESC "[36m"},
      {"[REDBK]", ESC "[41m"},   {"[YELLOWBK]", ESC "[43m"}, {"[MAGENTBK]", ESC "[45m"},
      {"[WHITEBK]", ESC "[47m"}, {"[BLACKBK]", ESC "[40m"},  {"[GREENBK]", ESC "[42m"},
      {"[BLUEBK]", ESC "[44m"},  {"[CYANBK]", ESC "[46m"},   {"[CLREOL]", ESC "[K"},
      {"[HIGH]", ESC "[1m"},     {"[RESET]", ESC "[0m"},
  };
  CheckAll(std::begin(cases), std::end(cases), true);
}

TEST(KeywordTranslation, SplitTokenCutsOutTheArgumentPart) {
  struct Split {
    const char* token;
    // What SplitToken leaves in the token itself, which it changes in place; the case of its
    // letters is kept, unlike in `name`.
    const char* rest;
    const char* name;
    const char* first;
    const char* second;
  };
  const Split cases[] = {
      {"GOTOXY(5,10)", "GOTOXY", "GOTOXY", "5", "10"},
      {"a(1).txt", "a.txt", "A.TXT", "1", ""},
      {"(5)red", "red", "RED", "5", ""},
      {"up(", "up(", "UP(", "", ""},     // no ")": nothing is read
      {")x(1,2", ")x", ")X", "1", "2"},  // list not closed: ends with the token
      {"INCLUDE my file(9).src", "INCLUDE my file.src", "INCLUDE", "9", ""},
  };
  for (const Split& c : cases) {
    Line token(c.token), name;
    Argument first, second;
    SplitToken(&token, &name, &first, &second);
    EXPECT_EQ(token.view(), c.rest) << c.token;
    EXPECT_EQ(name.view(), c.name) << c.token;
    EXPECT_EQ(first.view(), c.first) << c.token;
    EXPECT_EQ(second.view(), c.second) << c.token;
  }
}

// The file name is taken after the argument part is cut out, so "a(1).txt" becomes "a.txt", and it
// keeps its case. Without a space in the token the keyword itself is the name; with nothing but
// spaces after it the name is empty.
TEST(KeywordTranslation, IncludeNames) {
  struct Inc {
    const char* token;
    const char* name;
  };
  const Inc cases[] = {
      {"INCLUDE menu.txt", "menu.txt"},
      {"INCLUDE   menu.txt   ", "menu.txt"},
      {"include a(1).txt", "a.txt"},
      {"INCLUDE", "INCLUDE"},
      {"include", "include"},
      {"INCLUDE   ", ""},
      {"INCLUDE Menu.Txt more words", "Menu.Txt"},
  };
  // Without ANSI codes INCLUDE returns early with an empty code, so both settings must show that
  // the include state was set before that.
  for (bool ansi : {false, true}) {
    for (const Inc& c : cases) {
      CompileState state;
      state.ansi_enabled = ansi;
      ShortText code;
      EXPECT_TRUE(TranslateToken(Line(c.token), &state, &code)) << c.token;
      EXPECT_TRUE(code.empty());
      EXPECT_TRUE(state.include_pending);
      EXPECT_EQ(state.include_name.view(), c.name) << c.token;
    }
  }
  // A fresh state is needed: with an include still pending, even an unknown token would be
  // recognised.
  CompileState state;
  ShortText code;
  // Ten bytes long, the token is cut at its space to INCLUDEX, which is no keyword, so nothing is
  // set.
  EXPECT_FALSE(TranslateToken(Line("INCLUDEX y"), &state, &code));
  EXPECT_FALSE(state.include_pending);
}

TEST(KeywordTranslation, WhileAnIncludeIsPendingEveryTokenIsRecognised) {
  CompileState state;
  state.ansi_enabled = true;
  // Set by hand, as if an INCLUDE had been met. Only tokens that are no keyword change their
  // result: Q now yields an empty code, while RED is translated as usual.
  state.include_pending = true;
  ShortText code;
  EXPECT_TRUE(TranslateToken(Line("Q"), &state, &code));
  EXPECT_TRUE(code.empty());
  EXPECT_TRUE(TranslateToken(Line("RED"), &state, &code));
  EXPECT_EQ(code.view(), ESC "[31m");
}
