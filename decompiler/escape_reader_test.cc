#include "decompiler/escape_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace {

struct Case {
  std::string display, source;
};

// N is deduced from the array, so a table can gain rows without a count to keep in step.
template <size_t N>
void CheckAll(const Case (&cases)[N]) {
  for (const Case& c : cases) EXPECT_EQ(DecompileOneLine(c.display), c.source) << Hex(c.display);
}

}  // namespace

TEST(EscapeReader, RecognisedForms) {
  // A parameter keeps 13 digits, so the 15-digit count loses its last two. In "1;$1F" the "$"
  // opens the parameter and "1" joins it, but "F" ends the sequence and is consumed, leaving "m"
  // as text.
  const Case cases[] = {
      {ESC "[2J", "[CLRSCN]"},
      {ESC "[2j", "[CLRSCN]"},
      {ESC "[2;5H", "[GOTOXY(2,5)]"},
      {ESC "[22J", ""},
      {ESC "[J", ""},
      {ESC "[s", "[SAVECSR]"},
      {ESC "[S", "[SAVECSR]"},
      {ESC "[u", "[RESTCSR]"},
      {ESC "[U", "[RESTCSR]"},
      {ESC "[H", "[HOME]"},
      {ESC "[h", "[HOME]"},
      {ESC "[K", "[CLREOL]"},
      {ESC "[k", "[CLREOL]"},
      {ESC "[m", "[NORMAL]"},
      {ESC "[M", "[NORMAL]"},
      {ESC "[12A", "[UP(12)]"},
      {ESC "[3b", "[DOWN(3)]"},
      {ESC "[007C", "[RIGHT(007)]"},
      {ESC "[4d", "[LEFT(4)]"},
      {ESC "[10;20H", "[GOTOXY(10,20)]"},
      {ESC "[10;20h", "[GOTOXY(10,20)]"},
      {ESC "[31m", "[RED]"},
      {ESC "[5M", "[BLINK]"},
      {ESC "[0m", "[RESET]"},
      {ESC "[01m", "[HIGH]"},
      {ESC "[31;44m", "[RED][BLUEBK]"},
      {ESC "[0;1;33;44m", "[RESET][HIGH][YELLOW][BLUEBK]"},
      {ESC "[8m", ""},
      {ESC "[1;39m", "[HIGH]"},
      {ESC "[0;39;49m", "[RESET]"},
      {ESC "[123456789012345A", "[UP(1234567890123)]"},
      // The byte after the first ";" opens the second parameter, whatever it is.
      {ESC "[5;xH", "[GOTOXY(5,x)]"},
      {ESC "[6;" ESC "H", "[GOTOXY(6," ESC ")]"},  // a code byte too, left in the source
      {ESC "[1;xm", "[HIGH][RESET]"},
      {ESC "[1; 5m", "[HIGH][BLINK]"},
      {ESC "[1;+5m", "[HIGH][BLINK]"},
      {ESC "[1;-0m", "[HIGH][RESET]"},
      {ESC "[1;$28m", "[HIGH][BLACKBK]"},
      {ESC "[1;$1Fm", "m"},
      // Around the sequence the line goes on as usual.
      {"a" ESC "[31mb" ESC "[Kc", "a[RED]b[CLREOL]c"},
  };
  CheckAll(cases);
}

TEST(EscapeReader, UnrecognisedFormsAreDroppedWithTheByteThatStops) {
  // What remains shows where the reader stopped: four parameters are the limit, so the fourth ";"
  // is consumed and "44m" stays.
  const Case cases[] = {
      {ESC "[10H", ""},
      {ESC "[2K", ""},
      {ESC "[1;2;3H", ""},
      {ESC "[5;10f", ""},
      {ESC "[A", ""},
      {ESC "[=", ""},
      {ESC "[?", ""},
      {ESC "[?7h", "7h"},
      {ESC "[0;1;5;33;44m", "44m"},
      {ESC "[1;2;m", "m"},
      {ESC ESC "[31m", "[31m"},
      {ESC "\x01", ""},
      {ESC "x!", "!"},
      // Cut off by the end of the line.
      {ESC, ""},
      {"ab" ESC, "ab"},
      {ESC "[", ""},
      {ESC "[5", ""},
      {ESC "[1;", ""},
      {ESC "[1;2", ""},
      {ESC "[1;2;3", ""},
      // GOTOXY written without its arguments.
      {ESC "[;H", "H"},
      {ESC "[;5H", "5H"},
      {ESC "[5;H x", "x"},
  };
  CheckAll(cases);
}

TEST(EscapeReader, AppendsAreCutAtTheLineBound) {
  Line line(ESC "[31m");
  // With 252 bytes taken, only three of the five in "[RED]" fit.
  Line source(std::string(252, 'x'));
  size_t pos = 0;
  ReadEscapeSequence(line, &source, &pos);
  EXPECT_EQ(source.view().substr(252), "[RE");
  // The cut does not shorten the read: the position is still on the closing "m".
  EXPECT_EQ(pos, 4u);
}

TEST(EscapeReader, StopsOnTheLastByteRead) {
  const struct {
    std::string line;
    // Counted from 0; for input that ends early it equals the line's length, as with a lone ESC,
    // which gives 1.
    size_t pos;
  } cases[] = {
      {ESC "[2J", 3},       {ESC "[s", 2},
      {ESC "x", 1},         {ESC, 1},
      {ESC "[", 2},         {ESC "[5", 3},
      {ESC "[1;", 4},       {ESC "[12A", 4},
      {ESC "[1;2m", 5},     {ESC "[0;1;5;33;44m", 10},
      {ESC "[1;2;3;4m", 9},
  };
  for (const auto& c : cases) {
    Line line(c.line);
    Line source;
    size_t pos = 0;
    ReadEscapeSequence(line, &source, &pos);
    EXPECT_EQ(pos, c.pos) << Hex(c.line);
  }
}

TEST(ColourNumber, Conversions) {
  // 65567 less 65536 leaves 31, while 2147483647 has its low 16 bits all set and reads as -1.
  const struct {
    std::string parameter;
    int number;
  } cases[] = {
      {"0", 0},
      {"31", 31},
      {"0044", 44},
      {"  7", 7},
      {"+5", 5},
      {"-1", -1},
      {"$28", 40},
      {"-$10", -16},
      {"65567", 31},      // low 16 bits
      {"32768", -32768},  // read as signed
      {"2147483647", -1},
      {"2147483648", 0},  // 2^31 and more give 0
      {"9999999999999", 0},
      {"$99999999", static_cast<int16_t>(0x9999)},
      {"$100000000", 0},  // more than 32 bits
      {"$000000001", 1},
      {"", 0},
      {" ", 0},
      {"+", 0},
      {"$", 0},
      {"x", 0},
      {";5", 0},
      {"5 ", 0},
      {std::string("\0"
                   "5",
                   2),
       0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColourNumber(c.parameter), c.number) << '"' << c.parameter << '"';
}
