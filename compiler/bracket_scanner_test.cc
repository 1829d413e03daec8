/*
 * Tests the cutting of a line on three levels: the bracket search alone, single ConsumePiece calls
 * that share one CompileState, and whole lines through CompileOneLine. Output is mostly compared
 * as hex, so that control bytes show in a failure.
 */
#include "compiler/bracket_scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

TEST(BracketScanner, WorkedExampleTakesFourPieces) {
  CompileState state;
  state.ansi_enabled = true;
  Line line("Hi [username], [RED]alert[reset]!");
  struct Step {
    size_t deleted;
    std::string output_so_far;
  };
  // A piece is the literal text before a token plus the token: "Hi " and "[username]" make 13
  // bytes. The last piece is the text left over. The strings break after \x06 because the A would
  // otherwise be read as a further hex digit.
  const Step steps[] = {
      {13,
       "Hi \x06"
       "A"},
      {7,
       "Hi \x06"
       "A, " ESC "[31m"},
      {12,
       "Hi \x06"
       "A, " ESC "[31malert" ESC "[0m"},
      {1,
       "Hi \x06"
       "A, " ESC "[31malert" ESC "[0m!"},
  };
  for (const Step& step : steps) {
    size_t before = line.size();
    ConsumePiece(&line, &state);
    EXPECT_EQ(before - line.size(), step.deleted);
    EXPECT_EQ(Hex(state.output_line), Hex(step.output_so_far));
  }
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(Hex(state.output_line),
            "48 69 20 06 41 2C 20 1B 5B 33 31 6D 61 6C 65 72 74 1B 5B 30 6D 21");
}

TEST(BracketScanner, FindsTheFirstCloseAndTheNearestOpenBeforeIt) {
  struct Case {
    const char* line;
    bool found;
    size_t open, close;
  };
  const size_t none = Line::npos;
  // In "[x[y[z]]" the first "]" is at 6, and the search back from it stops at the "[" at 4.
  const Case cases[] = {
      {"", false, none, none}, {"abc", false, none, none}, {"a[b", false, 1, none},
      {"a]b", false, none, 1}, {"a]b[c]", false, 3, 1},  // "]" before the first "["
      {"[a]", true, 0, 2},     {"[[CLS]]", true, 1, 5},    {"[x[y[z]]", true, 4, 6},
      {"[]", true, 0, 1},
  };
  for (const Case& c : cases) {
    BracketPair pair = FindBracketPair(Line(c.line));
    EXPECT_EQ(pair.found, c.found) << c.line;
    EXPECT_EQ(pair.open, c.open) << c.line;
    EXPECT_EQ(pair.close, c.close) << c.line;
  }
}

TEST(BracketScanner, LinesOfTextAndTokens) {
  struct Case {
    const char* source;
    bool ansi;
    std::string display;
  };
  // A recognised token with nothing to write vanishes, while an unknown one stays with its
  // brackets: compare a[RED]b without ANSI and [Q].
  const Case cases[] = {
      {"Hi [username], [RED]alert[reset]!", false,
       "Hi \x06"
       "A, alert!"},
      {"", true, ""},
      {"no brackets at all", true, "no brackets at all"},
      {"[[CLS]]", true, "[\x0c]"},
      {"a]b[CLS]", true, "a]b\x0c"},
      {"[a]b]", true, "[a]b]"},
      {"x[y", true, "x[y"},
      {"[", true, "["},
      {"Press [Q] to quit", true, "Press [Q] to quit"},
      {"[]", true, "[]"},
      {"[GOTOXY(5,10)]x", true, ESC "[5;10Hx"},
      {"[GOTOXY(5,10)]x", false, "x"},
      {"[RED][BLUEBK]", true, ESC "[31;44m"},  // merged after the line
      {"a[INCLUDE]b", false, "ab"},            // recognised, nothing to write
      {"a[RED]b", false, "ab"},
      {"(x) " ESC "[1m", false, "(x) " ESC "[1m"},  // ESC and parentheses are text
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hex(CompileOneLine(c.source, c.ansi)), Hex(c.display))
        << c.source << (c.ansi ? " /a" : "");
}

TEST(BracketScanner, OutputBeyond255BytesIsLostButTheInputIsConsumed) {
  CompileState state;
  // Leaves room for 5 bytes: 01234 fits, while 56789 and the code of [CLS] are lost. Text and
  // token are one piece, so a single call empties the line.
  state.output_line.Assign(std::string(250, 'x'));
  Line line("0123456789[CLS]");
  ConsumePiece(&line, &state);
  EXPECT_EQ(state.output_line.size(), 255u);
  EXPECT_EQ(state.output_line.view().substr(250), "01234");
  EXPECT_TRUE(line.empty());
}
