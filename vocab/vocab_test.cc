#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"
#include "vocab/colours.h"
#include "vocab/control_bytes.h"
#include "vocab/display_texts.h"
#include "vocab/exact_colour.h"
#include "vocab/keyword_class.h"
#include "vocab/keyword_table.h"

TEST(KeywordTable, EveryKeywordIsFoundUnderItsOwnNumber) {
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string_view spelling = KeywordSpelling(n);
    // The upper bound matters to the packed lookup: a name has to fit the 8 bytes of one word, and
    // FindPackedKeyword finds nothing longer.
    ASSERT_GE(spelling.size(), 2u);
    ASSERT_LE(spelling.size(), 8u);
    EXPECT_EQ(FindKeyword(spelling), n) << spelling;
  }
}

TEST(KeywordTable, LookupIsExactAndUpperCase) {
  // Near misses: wrong case, a space on either side, a keyword with a letter added or cut off, and
  // "USERNAMES", which at 9 bytes no longer fits a packed word.
  const char* not_keywords[] = {"", "cls", "CLS ", " CLS", "USERNAMES", "FSED", "INCLUDEX", "UPX"};
  for (const char* name : not_keywords) EXPECT_EQ(FindKeyword(name), 0) << '"' << name << '"';
  // NUL is a byte of the name like any other, not its end.
  EXPECT_EQ(FindKeyword(std::string_view("CLS\0", 4)), 0);
  // Padded with NULs to 8 bytes, this packs into the same word as plain "UP", so only the size
  // stored in the slot tells them apart.
  EXPECT_EQ(FindKeyword(std::string_view("UP\0\0\0\0\0\0", 8)), 0);
  EXPECT_EQ(FindKeyword("USERNAME"), 8);
  EXPECT_EQ(FindKeyword("TERMINAT"), 57);
  EXPECT_EQ(FindKeyword("CLRSCN"), 58);
  EXPECT_EQ(FindKeyword("INCLUDE"), kInclude);
}

TEST(KeywordTable, CodesOfDisplayKeywords) {
  struct Case {
    int number;
    std::string_view code;
  };
  // The samples sit at the ends of the runs: Ctrl-F "A".."Z" are 8..33, Ctrl-F "1" is 34, Ctrl-K
  // "A".."V" are 35..56, and "X" is 57 because "W" has no keyword. Each two-byte code is split
  // into two literals since a hex escape takes in every hex digit that follows: "\x06A" would be
  // read as one escape.
  const Case cases[] = {
      {1, "\x01"},
      {2, "\x02"},
      {5, "\x05"},
      {6, "\x07"},
      {7, "\x0c"},
      {8,
       "\x06"
       "A"},
      {33,
       "\x06"
       "Z"},
      {34,
       "\x06"
       "1"},
      {35,
       "\x0b"
       "A"},
      {56,
       "\x0b"
       "V"},
      {57,
       "\x0b"
       "X"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(KeywordCode(c.number)), Hex(c.code)) << c.number;
}

// The decompiler's texts must be the keywords the compiler takes, so that a
// display file reads back as its source.
TEST(DisplayTexts, LetterTextsNameTheKeywordOfEachCode) {
  for (int n = 1; n <= kLastDisplayKeyword; ++n) {
    std::string_view code = KeywordCode(n);
    std::string want = Bracketed(KeywordSpelling(n));
    if (code.size() == 1) {
      EXPECT_EQ(SingleCodeText(code[0]), want);
      continue;
    }
    if (n == kFseditKeyword) want = "[FSED]";
    EXPECT_EQ(LetterText(code[0], code[1]), want);
    // Setting bit 0x20 turns "A" (0x41) into "a" (0x61) but leaves "1" (0x31) as it is, so
    // FSEDIT's code passes through here unchanged.
    char lower = static_cast<char>(code[1] | 0x20);
    EXPECT_EQ(LetterText(code[0], lower), want) << "lower-case letter";
  }
}

TEST(DisplayTexts, CodesWithoutKeyword) {
  // "1" names a keyword after Ctrl-F only, so it has to come back empty here; "X" is absent
  // because Ctrl-K "X" is TERMINAT.
  const char letters_k[] = {'W', 'Y', 'Z', 'w', '1', '0', kEsc, kCtrlA};
  for (char c : letters_k) EXPECT_EQ(LetterText(kCtrlK, c), "") << int(c);
  const char letters_f[] = {'0', '2', '9', '[', kCtrlF, '\0'};
  for (char c : letters_f) EXPECT_EQ(LetterText(kCtrlF, c), "") << int(c);
  // Byte 6 is Ctrl-F, which opens a two-byte code and is no display code by itself.
  EXPECT_EQ(SingleCodeText(6), "");
  EXPECT_EQ(SingleCodeText(0), "");
}

TEST(DisplayTexts, ColourTextsAreExactlyTheColoursTheCompilerWrites) {
  int found = 0;
  for (int n = kFirstAnsiKeyword; n < kInclude; ++n) {
    std::string_view code = AnsiCode(n);
    // ESC "[" digits "m"
    if (code.size() < 4 || code.back() != 'm' || code[2] < '0' || code[2] > '9') continue;
    // Drops ESC "[" in front and "m" behind: ESC "[31m" has 5 bytes, so 2 are taken from offset 2,
    // giving 31. The digit check above keeps std::stoi from throwing on a sequence without a
    // number.
    int number = std::stoi(std::string(code.substr(2, code.size() - 3)));
    EXPECT_EQ(ColourText(number), Bracketed(KeywordSpelling(n)));
    ++found;
  }
  // Without this count the test would still pass if the filter skipped every sequence.
  EXPECT_EQ(found, 20);
  for (int number : {-1, 2, 8, 38, 39, 48, 49, 90, 100, 255})
    EXPECT_EQ(ColourText(number), "") << number;
}

// The texts the art writer and the decompiler write for the ANSI keywords
// must compile back to those keywords' sequences.
TEST(DisplayTexts, KeywordTextsCompileToTheirSequences) {
  for (int n = kFirstAnsiKeyword; n < kInclude; ++n) {
    bool with_arguments = IsCursorMove(n) || n == kGotoXY;
    EXPECT_EQ(KeywordText(n), with_arguments ? "" : Bracketed(KeywordSpelling(n)));
    std::string opening = with_arguments ? Bracketed(KeywordSpelling(n)) : "";
    // Makes the expected opening from the bracketed spelling by replacing its last byte: "[UP]"
    // becomes "[UP(".
    if (with_arguments) opening.back() = '(';
    EXPECT_EQ(ArgumentsOpening(n), opening);
    // An opening alone is no complete token, so the keywords with arguments are compiled from
    // whole texts further down.
    if (!with_arguments) {
      EXPECT_EQ(Hex(CompileOneLine(KeywordText(n), true)), Hex(AnsiCode(n)));
    }
  }
  const struct {
    // Owning strings, because MoveText and GotoxyText return temporaries; a view of one would
    // dangle once the table is initialised.
    std::string text, code;
  } cases[] = {
      {MoveText(kUp, 1), ESC "[1A"},        {MoveText(kDown, 12), ESC "[12B"},
      {MoveText(kRight, 999), ESC "[999C"}, {MoveText(kLeft, 3), ESC "[3D"},
      {GotoxyText(5, 10), ESC "[5;10H"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(CompileOneLine(c.text, true)), Hex(c.code)) << c.text;
  // Ties the named constants to the table. A keyword inserted or moved there shifts the numbers
  // after it, and these constants would then silently mean other keywords.
  const struct {
    int number;
    std::string_view spelling;
  } named[] = {
      {kFseditKeyword, "FSEDIT"},
      {kClrScnKeyword, "CLRSCN"},
      {kSaveCsrKeyword, "SAVECSR"},
      {kRestCsrKeyword, "RESTCSR"},
      {kHomeKeyword, "HOME"},
      {kNormalKeyword, "NORMAL"},
      {kClrEolKeyword, "CLREOL"},
      {kUp, "UP"},
      {kDown, "DOWN"},
      {kRight, "RIGHT"},
      {kLeft, "LEFT"},
      {kGotoXY, "GOTOXY"},
  };
  for (const auto& k : named) EXPECT_EQ(KeywordSpelling(k.number), k.spelling);
  EXPECT_EQ(KeywordText(0), "");
  EXPECT_EQ(KeywordText(kInclude), "");
}

TEST(KeywordTable, ClassesFollowTheTables) {
  // Calls both code tables over the whole range, so each must also answer with an empty view for
  // numbers that belong to the other, and both for INCLUDE.
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string_view spelling = KeywordSpelling(n);
    EXPECT_EQ(IsDisplayKeyword(n), !KeywordCode(n).empty()) << spelling;
    EXPECT_EQ(IsLetterCodeKeyword(n), KeywordCode(n).size() == 2) << spelling;
    EXPECT_EQ(IsAnsiKeyword(n), !AnsiCode(n).empty()) << spelling;
    bool moves =
        spelling == "UP" || spelling == "DOWN" || spelling == "RIGHT" || spelling == "LEFT";
    EXPECT_EQ(IsCursorMove(n), moves) << spelling;
  }
  for (int n : {0, -1, kKeywordCount + 1})
    EXPECT_FALSE(IsDisplayKeyword(n) || IsLetterCodeKeyword(n) || IsAnsiKeyword(n) ||
                 IsCursorMove(n))
        << n;
}

TEST(Colours, BothOrdersNameTheSameColours) {
  // The console's colours as DOS programs number them.
  const struct {
    int pc;
    Colour colour;
  } cases[] = {
      {0, kBlack},     {1, kBlue},     {4, kRed},       {6, kBrown},
      {7, kLightGrey}, {8, kDarkGrey}, {9, kLightBlue}, {12, kLightRed},
      {14, kYellow},   {15, kWhite},   {3, kCyan},      {5, kMagenta},
  };
  // The fixed pairs are needed beside the round trip below, which would pass for any two mappings
  // that undo each other, even if red and blue were swapped. The round trip in turn reaches 2, 10,
  // 11 and 13, which the table leaves out.
  for (const auto& c : cases) {
    EXPECT_EQ(ColourFromPcNumber(c.pc), c.colour) << c.pc;
    EXPECT_EQ(PcNumber(c.colour), c.pc) << c.pc;
  }
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcNumber(ColourFromPcNumber(pc)), pc);
}

TEST(Colours, SgrSequences) {
  const struct {
    TextColours colours;
    bool reset;
    const char* sgr;
  } cases[] = {
      {{kLightGrey, kBlack}, false, ESC "[37;40m"},
      {{kWhite, kBlack}, false, ESC "[97;40m"},
      {{kLightBlue, kBlack}, false, ESC "[94;40m"},
      {{kRed, kLightCyan}, true, ESC "[0;31;106m"},
      {{kYellow, kBlue, true, true}, true, ESC "[0;93;44;5;7m"},
  };
  // The message starts one byte in, so that a failure doesn't print the raw ESC to the terminal.
  for (const auto& c : cases) {
    std::string out;
    AppendSgr(c.colours, c.reset, &out);
    EXPECT_EQ(out, c.sgr) << c.sgr + 1;
  }
}

TEST(ExactColours, XtermsTwoHundredFiftySixAndTheirNearestOfSixteen) {
  // Some of these are close calls. Grey 244 is 8 + 12 * 10 = 128, which lies 42 from light grey's
  // 170 and 43 from dark grey's 85. Index 21 is a full 255 blue yet goes to kBlue: that differs by
  // 85 in one part, light blue by 85 in two.
  const struct {
    int index;
    Rgb rgb;
    Colour nearest;
  } cases[] = {
      // The 16, the cube's corners and steps, the greys' ends.
      {1, {170, 0, 0}, kRed},           {15, {255, 255, 255}, kWhite},
      {16, {0, 0, 0}, kBlack},          {21, {0, 0, 255}, kBlue},
      {196, {255, 0, 0}, kRed},         {203, {255, 95, 95}, kLightRed},
      {67, {95, 135, 175}, kLightGrey}, {231, {255, 255, 255}, kWhite},
      {232, {8, 8, 8}, kBlack},         {244, {128, 128, 128}, kLightGrey},
      {255, {238, 238, 238}, kWhite},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XtermRgb(c.index), c.rgb) << c.index;
    EXPECT_EQ(NearestOfSixteen(XtermRgb(c.index)), c.nearest) << c.index;
  }
}

TEST(ExactColours, SgrSequences) {
  const ExactColour none;
  // Covers neither colour, each alone, and both in one sequence with the foreground first. A zero
  // RGB part is still written out, as in "0;10;255".
  const struct {
    ExactColour foreground, background;
    const char* sgr;
  } cases[] = {
      {none, none, ""},
      {ExactColour::Indexed(196), none, ESC "[38;5;196m"},
      {none, ExactColour::OfRgb({0, 10, 255}), ESC "[48;2;0;10;255m"},
      {ExactColour::OfRgb({1, 2, 3}), ExactColour::Indexed(232), ESC "[38;2;1;2;3;48;5;232m"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendExactSgr(c.foreground, c.background, &out);
    EXPECT_EQ(out, c.sgr) << c.sgr;
  }
}

TEST(KeywordClass, EachKeywordIsInTheClassAnEditorShows) {
  struct Case {
    std::string_view keyword;
    KeywordClass keyword_class;
  };
  // NORMAL, BLINK and RESET count as colours since their sequences end in "m". A keyword added
  // here must be spelled as in the table: FindKeyword returns 0 for an unknown name, and
  // ClassOfKeyword takes only 1..89.
  const Case cases[] = {
      {"PAUSE", KeywordClass::kAction},    {"CLS", KeywordClass::kAction},
      {"USERNAME", KeywordClass::kField},  {"FSEDIT", KeywordClass::kField},
      {"TERMINAT", KeywordClass::kField},  {"CLRSCN", KeywordClass::kCursor},
      {"GOTOXY", KeywordClass::kCursor},   {"CLREOL", KeywordClass::kCursor},
      {"SAVECSR", KeywordClass::kCursor},  {"RED", KeywordClass::kColour},
      {"CYANBK", KeywordClass::kColour},   {"NORMAL", KeywordClass::kColour},
      {"BLINK", KeywordClass::kColour},    {"RESET", KeywordClass::kColour},
      {"INCLUDE", KeywordClass::kInclude},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeywordClassName(ClassOfKeyword(FindKeyword(c.keyword))),
              KeywordClassName(c.keyword_class))
        << c.keyword;
}
