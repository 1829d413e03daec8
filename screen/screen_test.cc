#include "screen/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "art/cp437.h"
#include "screen/screen_test_helpers.h"
#include "test_helpers.h"

TEST(Cp437, EveryByteHasACharacterOfItsOwn) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) seen.insert(Cp437Character(static_cast<unsigned char>(b)));
  EXPECT_EQ(seen.size(), 255u);
  const struct {
    unsigned char byte;
    char32_t character;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x0F, U'\u263C'}, {0x1F, U'\u25BC'}, {'A', U'A'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB0, U'\u2591'}, {0xC4, U'\u2500'}, {0xCD, U'\u2550'},
      {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437Character(c.byte), c.character) << int(c.byte);
}

TEST(Cp437, EveryByteShowsAsThePcShowsIt) {
  // Each byte's character in UTF-8, from 0x00, sixteen to a line; 0x00 and
  // 0xFF are blanks, 0x20 to 0x7E are ASCII.
  std::string expected =
      " \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B"
      "\u263C"
      "\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194"
      "\u25B2\u25BC";
  for (int b = 0x20; b < 0x7F; ++b) expected += static_cast<char>(b);
  expected +=
      "\u2302"
      "ÇüéâäàåçêëèïîìÄÅ"
      "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
      "áíóúñÑªº¿⌐¬½¼¡«»"
      "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
      "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
      "αßΓπΣσµτΦΘΩδ∞φε∩"
      "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
  std::string shown;
  for (int b = 0; b < 256; ++b) AppendUtf8(Cp437Character(static_cast<unsigned char>(b)), &shown);
  EXPECT_EQ(shown, expected);
  // And back, for text typed in UTF-8.
  std::string all;
  for (int b = 0x20; b < 256; ++b) all += static_cast<char>(b);
  std::string typed;
  for (char c : all) AppendUtf8(Cp437Character(static_cast<unsigned char>(c)), &typed);
  EXPECT_EQ(Utf8ToCp437(typed), all);
}

TEST(Screen, CursorMovesStopAtTheEdges) {
  const struct {
    std::string bytes;
    int row, column;
  } cases[] = {
      {"", 0, 0},
      {ESC "[5;10H", 4, 9},
      {ESC "[5;10f", 4, 9},
      {ESC "[H", 0, 0},
      {ESC "[;7H", 0, 6},
      {ESC "[99;99H", 24, 79},
      {ESC "[0;0H", 0, 0},
      {ESC "[5;10H" ESC "[2A", 2, 9},
      {ESC "[5;10H" ESC "[A", 3, 9},
      {ESC "[5;10H" ESC "[9A", 0, 9},
      {ESC "[5;10H" ESC "[3B", 7, 9},
      {ESC "[5;10H" ESC "[99B", 24, 9},
      {ESC "[5;10H" ESC "[5C", 4, 14},
      {ESC "[5;10H" ESC "[99C", 4, 79},
      {ESC "[5;10H" ESC "[4D", 4, 5},
      {ESC "[5;10H" ESC "[99D", 4, 0},
      {"abc\rd", 0, 1},
      {"abc\nd", 1, 4},
      {"abc\x08\x08", 0, 1},
      {"\x08", 0, 0},
      {"a\tb", 0, 9},
      {ESC "[5;10H" ESC "[s" ESC "[H" ESC "[u", 4, 9},
      {ESC "[5;10H" ESC "7" ESC "[H" ESC "8", 4, 9},
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.Write(c.bytes);
    EXPECT_EQ(screen.cursor_row(), c.row) << Hex(c.bytes);
    EXPECT_EQ(screen.cursor_column(), c.column) << Hex(c.bytes);
  }
}

TEST(Screen, TheLastColumnWrapsOnTheNextCharacter) {
  Screen screen;
  std::string full(80, 'x');
  screen.Write(full);
  EXPECT_EQ(screen.cursor_column(), 79);
  screen.Write("\r\ny");  // a line end right after it makes no empty line
  EXPECT_EQ(RowText(screen.Row(0)), full);
  EXPECT_EQ(RowText(screen.Row(1)), "y");
  screen.Write(std::string(78, 'z') + "ab");
  EXPECT_EQ(RowText(screen.Row(1)), std::string("y").append(78, 'z') + "a");
  EXPECT_EQ(RowText(screen.Row(2)), "b");
  // A colour for the next row does not cancel the wrap; a cursor move does.
  screen.Write("\r");
  screen.Write(std::string(80, 'c'));
  screen.Write(ESC "[31md");
  EXPECT_EQ(RowText(screen.Row(2)), std::string(80, 'c'));
  EXPECT_EQ(RowText(screen.Row(3)), "d");
  screen.Write(std::string(79, 'e') + ESC "[1Af");
  EXPECT_EQ(RowText(screen.Row(2)), std::string(79, 'c') + "f");
}

TEST(Screen, ScrollsAtTheBottomIntoTheScrollback) {
  Screen screen(10, 3);
  screen.Write("one\r\ntwo\r\nthree\r\nfour\r\nfive");
  EXPECT_EQ(screen.scrollback().size(), 2u);
  EXPECT_EQ(RowText(screen.scrollback()[0]), "one");
  EXPECT_EQ(RowText(screen.scrollback()[1]), "two");
  EXPECT_EQ(RowText(screen.Row(0)), "three");
  EXPECT_EQ(RowText(screen.Row(2)), "five");
}

TEST(Screen, ClearsTheScreenAndTheLine) {
  const struct {
    std::string bytes;
    std::string row0, row1;
    int row, column;
  } cases[] = {
      {"abc\r\ndef" ESC "[2J", "", "", 0, 0},
      {"abcdef" ESC "[1;3H" ESC "[K", "ab", "", 0, 2},
      {"abcdef" ESC "[1;3H" ESC "[0K", "ab", "", 0, 2},
      {"abcdef" ESC "[1;3H" ESC "[1K", "   def", "", 0, 2},
      {"abcdef" ESC "[1;3H" ESC "[2K", "", "", 0, 2},
      {"abc\r\ndef" ESC "[1;2H" ESC "[J", "a", "", 0, 1},
      {"abc\r\ndef" ESC "[2;2H" ESC "[1J", "", "  f", 1, 1},
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.Write(c.bytes);
    EXPECT_EQ(RowText(screen.Row(0)), c.row0) << Hex(c.bytes);
    EXPECT_EQ(RowText(screen.Row(1)), c.row1) << Hex(c.bytes);
    EXPECT_EQ(screen.cursor_row(), c.row) << Hex(c.bytes);
    EXPECT_EQ(screen.cursor_column(), c.column) << Hex(c.bytes);
  }
}

TEST(Screen, ColourSequencesWithAnyNumberOfParameters) {
  const struct {
    std::string sequence;
    int foreground, background;
    bool blink;
  } cases[] = {
      {"", 7, 0, false},
      {ESC "[31m", 1, 0, false},
      {ESC "[1;31m", 9, 0, false},
      {ESC "[1m" ESC "[34m", 12, 0, false},
      {ESC "[0;44m", 7, 4, false},
      {ESC "[1;5;37;41m", 15, 1, true},
      {ESC "[1;31m" ESC "[0m", 7, 0, false},
      {ESC "[1;31m" ESC "[m", 7, 0, false},
      {ESC "[1;31m" ESC "[22m", 1, 0, false},
      {ESC "[5m" ESC "[25m", 7, 0, false},
      {ESC "[7m", 0, 7, false},
      {ESC "[1;7;31;42m", 10, 1, false},
      {ESC "[7m" ESC "[27m", 7, 0, false},
      {ESC "[31;39m", 7, 0, false},
      {ESC "[44;49m", 7, 0, false},
      {ESC "[91m", 9, 0, false},
      {ESC "[104m", 7, 12, false},
      {ESC "[38;5;196m", 1, 0, false},  // 255,0,0 is nearest to the PC's red
      {ESC "[38;5;203m", 9, 0, false},
      {ESC "[38;5;4m", 4, 0, false},
      {ESC "[48;5;232m", 7, 0, false},
      {ESC "[38;2;255;255;0m", 11, 0, false},
      {ESC "[38;2;0;0;170;41m", 4, 1, false},
      {ESC "[0;1;2;3;4;5;6;7;8;9;10;31;41;1;4;5m", 9, 1, true},
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.Write(c.sequence + "x");
    const Cell& cell = screen.At(0, 0);
    EXPECT_EQ(cell.byte, 'x') << Hex(c.sequence);
    EXPECT_EQ(cell.foreground, c.foreground) << Hex(c.sequence);
    EXPECT_EQ(cell.background, c.background) << Hex(c.sequence);
    EXPECT_EQ(cell.blink, c.blink) << Hex(c.sequence);
  }
}

TEST(Screen, SequencesSplitBetweenWritesAndOthersThatShowNothing) {
  Screen screen;
  for (char c : std::string(ESC "[1;3"
                                "1mA" ESC "[?25l" ESC "[?7hB" ESC "[=1hC"))
    screen.Write(std::string(1, c));
  EXPECT_EQ(RowText(screen.Row(0)), "ABC");
  EXPECT_EQ(screen.At(0, 0).foreground, 9);
  // A control byte inside a sequence ends it and shows as itself.
  Screen broken;
  broken.Write(ESC "[3\x01x");
  EXPECT_EQ(broken.At(0, 0).byte, 0x01);
  EXPECT_EQ(broken.At(0, 1).byte, 'x');
}

TEST(Screen, RealArtKeepsTheCursorOnTheScreen) {
  REAL_ART_FILES_OR_SKIP(files);
  for (const std::string& path : files) {
    std::string bytes = ReadFileBytes(path);
    Screen screen;
    screen.Write(bytes.substr(0, bytes.find('\x1a')));
    EXPECT_LT(screen.cursor_row(), screen.rows()) << path;
    EXPECT_LT(screen.cursor_column(), screen.columns()) << path;
  }
}

TEST(Screen, RealArtKeepsItsExactColoursBesideTheirNearestOfTheSixteen) {
  REAL_ART_FILES_OR_SKIP(files);
  // Each kind, and the files of the real art whose cells it gives an exact
  // colour: those with xterm's colours, or with PabloDraw's.
  const struct {
    const char* kind;
    const TerminalRules* rules;
    std::vector<std::string> with_exact;
  } kinds[] = {
      {"bbs", &kAnsiBbsTerminal, {}},
      {"dos", &kDosTerminal, {}},
      {"vt100",
       &kVt100Terminal,
       {"PhMajerus__ANSI-art__Sonic_Green_Hill_Zone__256_colors_.ans",
        "PhMajerus__ANSI-art__TestPattern_24-bit.ans"}},
      {"canvas",
       &kCanvas,
       {"cwensley__pablodraw__README.ans", "iniquitybbs__iniquity__zv_iniq.ans"}},
  };
  for (const auto& k : kinds) {
    std::vector<std::string> with_exact;
    for (const std::string& path : files) {
      std::string bytes = ReadFileBytes(path);
      Screen screen(80, 25, false, *k.rules);
      screen.Write(bytes.substr(0, bytes.find('\x1a')));
      std::vector<ScreenRow> rows = screen.scrollback();
      for (int r = 0; r < screen.rows(); ++r) rows.push_back(screen.Row(r));
      bool exact = false;
      for (const ScreenRow& row : rows)
        for (const Cell& cell : row) {
          ExactColour foreground = cell.exact.foreground(), background = cell.exact.background();
          exact = exact || cell.exact.any();
          // What knows only the 16 sees the nearest of them.
          if (foreground.given()) {
            ASSERT_EQ(cell.foreground, NearestOfSixteen(foreground.rgb)) << k.kind << " " << path;
          }
          if (background.given()) {
            ASSERT_EQ(cell.background, NearestOfSixteen(background.rgb)) << k.kind << " " << path;
          }
        }
      if (exact) with_exact.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(with_exact, k.with_exact) << k.kind;
  }
}

TEST(Screen, ASequenceKeepsTheParametersATerminalWould) {
  // The 33rd parameter and those after it are read past, not kept.
  std::string many = ESC "[";
  for (int i = 0; i < 32; ++i) many += "0;";
  Screen screen;
  screen.Write(many + "31mA" ESC "[" + std::string(100000, ';') + "1;32mB");
  EXPECT_EQ(screen.At(0, 0).foreground, 7);
  EXPECT_EQ(screen.At(0, 1).foreground, 7);
  EXPECT_EQ(RowText(screen.Row(0)), "AB");
  screen.Write(ESC "[0;1;32mC");  // and the next sequence is read as usual
  EXPECT_EQ(screen.At(0, 2).foreground, 10);
}

namespace {

// The fastest of three runs of `bytes` on a screen of the given size.
double Seconds(const std::string& bytes, int columns, int rows) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    auto start = std::chrono::steady_clock::now();
    Screen screen(columns, rows);
    screen.Write(bytes);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

TEST(Screen, ClearingAClearScreenCostsTheSameOnAnySize) {
  // Clears of every kind, on a screen that is already clear, in a colour
  // and without; the work must not grow with the cells of the screen.
  std::string clears;
  for (int i = 0; i < 20000; ++i) clears += ESC "[J" ESC "[2J" ESC "[1J" ESC "[41m" ESC "[2J";
  double small = Seconds(clears, 80, 25);
  double large = Seconds(clears, 1000, 1000);
  EXPECT_LT(large, 10 * small + 0.05) << small << " s at 80 x 25, " << large << " s at 1000 x 1000";
}

// The terminal's rules, each with the bytes that bring it out, on a screen of
// 10 columns and 3 rows; what the other tests here show is not repeated. A
// terminal of another kind has a table of its own with the same rules.
#define FULL_ROW "xxxxxxxxxx"

namespace {

// " 196" or " #0a141e": an exact colour as a failure shows it.
std::string ExactText(const ExactColour& colour) {
  char text[16] = "";
  if (colour.kind == ExactColour::Kind::kIndexed) snprintf(text, sizeof text, " %d", colour.index);
  if (colour.kind == ExactColour::Kind::kRgb)
    snprintf(text, sizeof text, " #%02x%02x%02x", colour.rgb.r, colour.rgb.g, colour.rgb.b);
  return text;
}

// "78 fg 7 bg 0", "78 fg 1 196 bg 0": a cell as a failure shows it.
std::string CellText(const Cell& cell) {
  return Hex(std::string(1, static_cast<char>(cell.byte))) + " fg " +
         std::to_string(cell.foreground) + ExactText(cell.exact.foreground()) + " bg " +
         std::to_string(cell.background) + ExactText(cell.exact.background()) +
         (cell.blink ? " blink" : "");
}

// The exact colours of the tables: one of xterm's 256, and an RGB one.
ExactColour X256(int index) { return ExactColour::Indexed(index); }
ExactColour Rgb24(uint8_t r, uint8_t g, uint8_t b) { return ExactColour::OfRgb({r, g, b}); }
constexpr ExactColour kNoExact = {};

struct CellAt {
  int row, column;
  Cell cell;
};

struct RuleCase {
  const char* rule;  // the TerminalRules member it shows
  std::string bytes;
  std::vector<std::string> rows;  // the text of each row, the scrolled-off ones first
  int row, column;                // the cursor
  std::vector<CellAt> cells = {};
};

void ExpectRuleCases(const TerminalRules& rules, const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    Screen screen(10, 3, false, rules);
    screen.Write(c.bytes);
    std::vector<std::string> rows;
    for (const ScreenRow& row : screen.scrollback()) rows.push_back(RowText(row));
    for (int r = 0; r < screen.rows(); ++r) rows.push_back(RowText(screen.Row(r)));
    std::string where = std::string(c.rule) + ": " + Hex(c.bytes);
    EXPECT_EQ(rows, c.rows) << where;
    EXPECT_EQ(screen.cursor_row(), c.row) << where;
    EXPECT_EQ(screen.cursor_column(), c.column) << where;
    for (const CellAt& at : c.cells)
      EXPECT_EQ(CellText(screen.At(at.row, at.column)), CellText(at.cell))
          << where << ", the cell at " << at.row << "," << at.column;
  }
}

}  // namespace

TEST(TerminalRules, TheAnsiBbsTerminal) {
  using namespace std::string_literals;
  const std::vector<RuleCase> cases = {
      // last_column: the wrap waits for the next character, on the bottom
      // row too, and a private mode's sequence leaves it waiting.
      {"last_column", ESC "[3;1H" FULL_ROW, {"", "", FULL_ROW}, 2, 9},
      {"last_column", ESC "[3;1H" FULL_ROW "y", {"", "", FULL_ROW, "y"}, 2, 1},
      {"last_column", FULL_ROW ESC "[?7ly", {FULL_ROW, "y", ""}, 1, 1},
      // carriage_return
      {"carriage_return", FULL_ROW "\ry", {"yxxxxxxxxx", "", ""}, 0, 1},
      // line_feed: down in the same column, ending the wrap: the next
      // character goes there.
      {"line_feed", FULL_ROW "\ny", {FULL_ROW, "         y", ""}, 1, 9},
      // tab: stops at the last column, paints nothing, keeps the wrap.
      {"tab", "\t\tz", {"         z", "", ""}, 0, 9},
      {"tab", "abcdefghi\r\tZ", {"abcdefghZ", "", ""}, 0, 9},
      {"tab", FULL_ROW "\ty", {FULL_ROW, "y", ""}, 1, 1},
      // backspace: from a pending wrap, to the column before the last.
      {"backspace", FULL_ROW "\by", {"xxxxxxxxyx", "", ""}, 0, 9},
      // cursor_move: a move down from the bottom row scrolls nothing.
      {"cursor_move", "a" ESC "[3;1H" ESC "[5Bb", {"a", "", "b"}, 2, 1},
      // new_row: the row a scroll brings in has the current background.
      {"new_row",
       "a" ESC "[44m\n\n\n",
       {"a", "", "", ""},
       2,
       1,
       {{1, 5, Cell{' ', 7, 0, false}}, {2, 5, Cell{' ', 7, 4, false}}}},
      // clear_screen: on the current background, home, and no wrap left.
      {"clear_screen", "abc" ESC "[44m" ESC "[2J", {"", "", ""}, 0, 0, {{2, 9, Cell{' ', 7, 4}}}},
      {"clear_screen", FULL_ROW ESC "[2Jy", {"y", "", ""}, 0, 1},
      // nul and control_bytes: drawn as characters, ESC too where it ends a
      // sequence unfinished.
      {"nul", "a\0b"s, {"a\0b"s, "", ""}, 0, 3, {{0, 1, Cell{0, 7, 0}}}},
      {"control_bytes", "\x01\x0e\x7f", {"\x01\x0e\x7f", "", ""}, 0, 3},
      {"control_bytes", ESC "[3" ESC "x", {ESC "x", "", ""}, 0, 2},
      // intensity, blink, reverse, conceal, bright_colours, extended_colours
      {"intensity", ESC "[1;31m" ESC "[2mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 1, 0}}}},
      {"blink", ESC "[6mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0, true}}}},
      {"reverse", ESC "[34;7m" ESC "[K", {"", "", ""}, 0, 0, {{0, 5, Cell{' ', 7, 4}}}},
      {"conceal", ESC "[8mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0}}}},
      {"bright_colours", ESC "[90;107mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 8, 15}}}},
      {"extended_colours", ESC "[48;2;0;0;170mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 4}}}},
      // Without all of its parameters, it takes the 5 or the 2 alone: the 5
      // is no blink, the 1 after the 2 is bold.
      {"extended_colours", ESC "[38;5mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0, false}}}},
      {"extended_colours", ESC "[38;2;1mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 15, 0}}}},
      // save_restore: the position alone; home until saved; ESC 7 leaves a
      // pending wrap, and ESC [ s and ESC 8 end it.
      {"save_restore",
       ESC "[31m" ESC "7" ESC "[32m" ESC "8x",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 2, 0}}}},
      {"save_restore", ESC "[2;3H" ESC "[u", {"", "", ""}, 0, 0},
      {"save_restore", FULL_ROW ESC "7y", {FULL_ROW, "y", ""}, 1, 1},
      {"save_restore", FULL_ROW ESC "[sy", {"xxxxxxxxxy", "", ""}, 0, 9},
      {"save_restore", FULL_ROW ESC "7" ESC "8y", {"xxxxxxxxxy", "", ""}, 0, 9},
      // lone_escape: ESC and the byte after it are read as one, and show
      // nothing but for ESC 7 and ESC 8.
      {"lone_escape", "a" ESC "Mb" ESC "c", {"ab", "", ""}, 0, 2},
      // erase: the cells asked for, on the current background.
      {"erase",
       "abc" ESC "[44m" ESC "[2D" ESC "[K",
       {"a", "", ""},
       0,
       1,
       {{0, 2, Cell{' ', 7, 4}}}},
      // line_sequences: ESC [ M is read past, and what follows it is drawn.
      {"line_sequences",
       "a" ESC "[MFC\x0e"
       "b",
       {"aFC\x0e"
        "b",
        "", ""},
       0,
       5},
      {"line_sequences", "a\r\nb" ESC "[H" ESC "[M", {"a", "b", ""}, 0, 0},
      // pablo_colours: read past.
      {"pablo_colours", ESC "[1;170;0;0tx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0}}}},
      // exact_colours: the nearest of the 16 alone, which bold brightens.
      {"exact_colours",
       ESC "[38;5;196;48;2;10;20;30mx" ESC "[1mz",
       {"xz", "", ""},
       0,
       2,
       {{0, 0, Cell{'x', 1, 0}}, {0, 1, Cell{'z', 9, 0}}}},
  };
  ExpectRuleCases(kAnsiBbsTerminal, cases);
}

TEST(TerminalRules, TheDosConsole) {
  using namespace std::string_literals;
  const std::vector<RuleCase> cases = {
      // last_column: the wrap comes at once, so a full row and CR LF leave a
      // blank row, and a move counts from the row under the full one.
      {"last_column", FULL_ROW, {FULL_ROW, "", ""}, 1, 0},
      {"last_column", FULL_ROW "\r\ny", {FULL_ROW, "", "y"}, 2, 1},
      {"last_column", FULL_ROW ESC "[Ay", {"yxxxxxxxxx", "", ""}, 0, 1},
      {"last_column", ESC "[3;1H" FULL_ROW, {"", "", FULL_ROW, ""}, 2, 0},
      // line_feed: down in the same column, and no more.
      {"line_feed", "ab\ncd", {"ab", "  cd", ""}, 1, 4},
      // tab: spaces in the current colours, wrapping as characters do.
      {"tab",
       ESC "[44mab\tc",
       {"ab      c", "", ""},
       0,
       9,
       {{0, 2, Cell{' ', 7, 4}}, {0, 7, Cell{' ', 7, 4}}, {0, 9, Cell{' ', 7, 0}}}},
      {"tab", "abcdefghi\tz", {"abcdefghi", "z", ""}, 1, 1},
      // new_row: black, after a LF and after a wrap alike.
      {"new_row", "a" ESC "[44m\n\n\n", {"a", "", "", ""}, 2, 1, {{2, 5, Cell{' ', 7, 0}}}},
      {"new_row",
       ESC "[44m" ESC "[3;1H" FULL_ROW,
       {"", "", FULL_ROW, ""},
       2,
       0,
       {{1, 0, Cell{'x', 7, 4}}, {2, 0, Cell{' ', 7, 0}}}},
      // clear_screen: and home.
      {"clear_screen", "ab" ESC "[2;5H" ESC "[2Jy", {"y", "", ""}, 0, 1},
      // partial_clear: ESC [ J and ESC [ 1 J clear it all, and home too.
      {"partial_clear", "abc\r\ndef" ESC "[2;2H" ESC "[Jy", {"y", "", ""}, 0, 1},
      {"partial_clear", "abc\r\ndef" ESC "[2;2H" ESC "[1Jy", {"y", "", ""}, 0, 1},
      // line_erase: ESC [ 1 K and ESC [ 2 K erase to the end, as ESC [ K.
      {"line_erase",
       "abcdef" ESC "[1;3H" ESC "[44m" ESC "[1K",
       {"ab", "", ""},
       0,
       2,
       {{0, 1, Cell{'b', 7, 0}}, {0, 2, Cell{' ', 7, 4}}}},
      {"line_erase", "abcdef" ESC "[1;3H" ESC "[2K", {"ab", "", ""}, 0, 2},
      // stray_byte: ends the sequence and is lost; what follows is drawn.
      {"stray_byte", "a" ESC "[?7hb" ESC "[=1h", {"a7hb1h", "", ""}, 0, 6},
      {"stray_byte", ESC "[3\x01x" ESC "[1" ESC "[31my", {"x[31my", "", ""}, 0, 6},
      // nul: the blank of code page 437.
      {"nul", "a\0b"s, {"a\0b"s, "", ""}, 0, 3, {{0, 1, Cell{0, 7, 0}}}},
      // control_bytes: BEL draws nothing and moves nothing.
      {"control_bytes",
       "a\x07"
       "b\x01",
       {"ab\x01", "", ""},
       0,
       3},
      // The colours the PC's console knows, and no more: 2, 22, 6, 25 and
      // 27 are read past, and so are 8, 90-107, 38 and 48.
      {"intensity", ESC "[1;31m" ESC "[2;22mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 9, 0}}}},
      {"blink", ESC "[6mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0, false}}}},
      {"blink", ESC "[5;25mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0, true}}}},
      {"conceal", ESC "[44;8mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 4}}}},
      {"default_colours", ESC "[31;44;39;49mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 1, 4}}}},
      {"bright_colours", ESC "[31;90;107mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 1, 0}}}},
      // reverse: black on light grey whatever came before it, bold and
      // blink too; what comes after it counts, and 27 is read past.
      {"reverse",
       ESC "[1;5;31;44;7ma" ESC "[0;7;31;27mb" ESC "[7;1;44mc" ESC "[7m" ESC "[K",
       {"abc", "", ""},
       0,
       3,
       {{0, 0, Cell{'a', 0, 7}},
        {0, 1, Cell{'b', 1, 7}},
        {0, 2, Cell{'c', 8, 4}},
        {0, 5, Cell{' ', 7, 7}}}},
      // extended_colours: each parameter after 38 or 48 is one of its own:
      // the 5 of 256 colours blinks, a 1 is bold, a 0 resets, 30-47 are
      // colours.
      {"extended_colours",
       ESC "[38;5;31mx" ESC "[0;48;2;1;44;0mx" ESC "[38;5;196;48;2;0;0;170mx",
       {"xxx", "", ""},
       0,
       3,
       {{0, 0, Cell{'x', 1, 0, true}}, {0, 1, Cell{'x', 7, 0}}, {0, 2, Cell{'x', 7, 0}}}},
      {"extended_colours", ESC "[38;2;1;2;3;1mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 15, 0}}}},
      // save_restore: by ESC [ s and ESC [ u alone; ESC 7 and ESC 8 are read
      // past.
      {"save_restore", "a" ESC "7" ESC "[2;3Hb" ESC "8c", {"a", "  bc", ""}, 1, 4},
      {"save_restore", "a" ESC "[s" ESC "[2;3Hb" ESC "[uc", {"ac", "  b", ""}, 0, 2},
      // parameter_size: a byte: 256 is 0, which moves one column, 263 is
      // 7, 286 is 30, 300 is 44, which the edge stops.
      {"parameter_size",
       "a" ESC "[256Cb" ESC "[286;263mc" ESC "[300;2H",
       {"a bc", "", ""},
       2,
       1,
       {{0, 3, Cell{'c', 0, 7}}}},
      // line_sequences: ANSI music, its tune up to Ctrl-N not drawn.
      {"line_sequences",
       "a" ESC "[MFT120O3CDE\x0e"
       "b",
       {"ab", "", ""},
       0,
       2},
      {"line_sequences",
       "a" ESC "[NL8C\x0e"
       "b",
       {"ab", "", ""},
       0,
       2},
      {"line_sequences", "a" ESC "[MCD" ESC "[31mE", {"a", "", ""}, 0, 1},
      // pablo_colours: read past.
      {"pablo_colours", ESC "[1;170;0;0tx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0}}}},
  };
  ExpectRuleCases(kDosTerminal, cases);
}

TEST(TerminalRules, TheVt100Terminal) {
  using namespace std::string_literals;
  const std::vector<RuleCase> cases = {
      // last_column: the wrap waits; CR ends it.
      {"last_column", FULL_ROW, {FULL_ROW, "", ""}, 0, 9},
      {"last_column", FULL_ROW "\r\ny", {FULL_ROW, "y", ""}, 1, 1},
      // It waits past the last column: backspace and a move left count
      // from there, an erase reaches nothing, and only a move ends it.
      {"last_column", FULL_ROW "\by", {"xxxxxxxxxy", "", ""}, 0, 9},
      {"last_column", FULL_ROW ESC "[3Dy", {"xxxxxxxyxx", "", ""}, 0, 8},
      {"last_column", FULL_ROW ESC "[Ky", {FULL_ROW, "y", ""}, 1, 1},
      {"last_column", FULL_ROW ESC "[sy", {FULL_ROW, "y", ""}, 1, 1},
      {"last_column", FULL_ROW ESC "[Ay", {"xxxxxxxxxy", "", ""}, 0, 9},
      // backspace: from the row that a wrap went on to, back to the row
      // above, after a scroll too, until the row above is erased whole.
      {"backspace", FULL_ROW "y" ESC "[2;1H\b\bz", {"xxxxxxxxzx", "y", ""}, 0, 9},
      {"backspace", ESC "[3;1H" FULL_ROW "y\b\bz", {"", "", "xxxxxxxxxz", "y"}, 1, 9},
      {"backspace",
       FULL_ROW "y" ESC "[1;5H" ESC "[K" ESC "[2;1H\bz",
       {"xxxx     z", "y", ""},
       0,
       9},
      {"backspace", FULL_ROW "y" ESC "[1;1H" ESC "[2K" ESC "[2;1H\bz", {"", "z", ""}, 1, 1},
      {"backspace", "ab" ESC "[2;1H\bz", {"ab", "z", ""}, 1, 1},
      {"backspace", FULL_ROW "y" ESC "[2;1H" ESC "[L\bz", {FULL_ROW, "z", "y"}, 1, 1},
      {"backspace", FULL_ROW "y" ESC "[1;1H" ESC "[L" ESC "[3;1H\bz", {"", FULL_ROW, "z"}, 2, 1},
      {"backspace",
       "ab\r\n" FULL_ROW "y" ESC "[1;1H" ESC "[M" ESC "[2;1H\bz",
       {"xxxxxxxxxz", "y", ""},
       0,
       9},
      // auto_wrap: ESC [ ? 7 l switches the wrap off, ESC [ ? 7 h and ESC c
      // on; ESC [ = 7 l and ESC [ 7 l are other modes.
      {"auto_wrap", ESC "[?7l" FULL_ROW "yz", {"xxxxxxxxxz", "", ""}, 0, 9},
      {"auto_wrap", FULL_ROW ESC "[?7lyz", {FULL_ROW, "", ""}, 0, 9},
      {"auto_wrap", ESC "[?25;7l" FULL_ROW ESC "[?7hyz", {"xxxxxxxxxy", "z", ""}, 1, 1},
      {"auto_wrap", ESC "[?7l" FULL_ROW ESC "cyz", {"yz", "", ""}, 0, 2},
      {"auto_wrap", ESC "[=7l" ESC "[7l" FULL_ROW "yz", {FULL_ROW, "yz", ""}, 1, 2},
      // line_feed: down, and the wrap goes on waiting.
      {"line_feed", FULL_ROW "\ny", {FULL_ROW, "", "y"}, 2, 1},
      {"line_feed", "ab\ncd", {"ab", "  cd", ""}, 1, 4},
      // new_row: black when a wrap scrolls it in, the current background
      // when LF does.
      {"new_row",
       ESC "[44m" ESC "[3;1H" FULL_ROW "y",
       {"", "", FULL_ROW, "y"},
       2,
       1,
       {{2, 0, Cell{'y', 7, 4}}, {2, 5, Cell{' ', 7, 0}}}},
      {"new_row", "a" ESC "[44m\n\n\n", {"a", "", "", ""}, 2, 1, {{2, 5, Cell{' ', 7, 4}}}},
      // nul: read past.
      {"nul", "a\0b"s, {"ab", "", ""}, 0, 2},
      // clear_screen: the cursor stays, and so does a pending wrap.
      {"clear_screen", "ab" ESC "[2;5H" ESC "[2Jy", {"", "    y", ""}, 1, 5},
      {"clear_screen", FULL_ROW ESC "[2Jy", {"", "y", ""}, 1, 1},
      // control_bytes: read past, DEL too.
      {"control_bytes",
       "a\x01"
       "b\x0e"
       "c\x1f"
       "d\x7f"
       "e",
       {"abcde", "", ""},
       0,
       5},
      // control_in_sequence: carried out where it comes, and the sequence
      // goes on; CAN ends it, ESC begins another; DEL and the bytes above it
      // are read past.
      {"control_in_sequence",
       "a" ESC "[3\r1mb" ESC "[3\x18"
       "1mc",
       {"b1mc", "", ""},
       0,
       4,
       {{0, 0, Cell{'b', 1, 0}}, {0, 3, Cell{'c', 1, 0}}}},
      {"control_in_sequence", "a" ESC "[3\n1mb", {"a", " b", ""}, 1, 2, {{1, 1, Cell{'b', 1, 0}}}},
      {"control_in_sequence",
       "a" ESC "[3\x7f\xb0"
       "1mb" ESC "[3" ESC "[32mc",
       {"abc", "", ""},
       0,
       3,
       {{0, 1, Cell{'b', 1, 0}}, {0, 2, Cell{'c', 2, 0}}}},
      // escapes: ESC D down, ESC E to the next line, each scrolling at the
      // bottom; ESC M up, scrolling down at the top.
      {"escapes", "a" ESC "Db" ESC "Ec" ESC "Dd", {"a", " b", "c", " d"}, 2, 2},
      {"escapes", "a\r\nb" ESC "[H" ESC "Mc", {"c", "a", "b"}, 0, 1},
      // ESC c resets the colours and clears; ESC # 8 fills with E.
      {"escapes",
       "a" ESC "[44m" ESC "cb",
       {"b", "", ""},
       0,
       1,
       {{0, 0, Cell{'b', 7, 0}}, {2, 5, Cell{' ', 7, 0}}}},
      {"escapes",
       ESC "[44ma" ESC "#8",
       {"EEEEEEEEEE", "EEEEEEEEEE", "EEEEEEEEEE"},
       0,
       0,
       {{2, 9, Cell{'E', 7, 0}}}},
      // A designation shows nothing; ESC ]'s string ends at BEL or at the
      // next ESC, those of ESC X and ESC _ at the next ESC alone, and ESC
      // P's at ESC \ alone.
      {"escapes",
       "a" ESC "(Bb" ESC "]0;t\x07"
       "c" ESC "]0;t" ESC "]1;u" ESC "\\d",
       {"abcd", "", ""},
       0,
       4},
      {"escapes",
       "a" ESC "Xb" ESC "[31mc" ESC "_d\x07"
       "e" ESC "\\f",
       {"acf", "", ""},
       0,
       3,
       {{0, 1, Cell{'c', 1, 0}}, {0, 2, Cell{'f', 1, 0}}}},
      {"escapes",
       "a" ESC "Pb\x07" ESC "[31mc" ESC "\\d",
       {"ad", "", ""},
       0,
       2,
       {{0, 1, Cell{'d', 7, 0}}}},
      // character_sets: ESC ( 0 draws the special graphics, ESC ( B ASCII
      // again, and ESC ( A leaves the set; SO shifts to ESC ) 0's, inside a
      // sequence too, and SI back.
      {"character_sets",
       ESC "(0lqk`a" ESC "(Aj" ESC "(Bj",
       {"\xda\xc4\xbf\x04\xb1\xd9j", "", ""},
       0,
       7},
      {"character_sets",
       ESC ")0x\x0e"
           "x" ESC "[3\x0f"
           "1mx\x0e" ESC "[32mx",
       {"x\xb3x\xb3", "", ""},
       0,
       4,
       {{0, 2, Cell{'x', 1, 0}}, {0, 3, Cell{0xB3, 2, 0}}}},
      {"character_sets", ESC "(0" ESC ")0\x0e" ESC "cx", {"x", "", ""}, 0, 1},
      // A sequence with a byte 32-47 in it does nothing.
      {"escapes", "a" ESC "[1$mb" ESC "[ 31mc", {"abc", "", ""}, 0, 3, {{0, 2, Cell{'c', 7, 0}}}},
      // save_restore: the colours with the cursor, the first ones until
      // saved.
      {"save_restore",
       ESC "[31m" ESC "7" ESC "[32ma" ESC "8b" ESC "[34m" ESC "[s" ESC "[0mc" ESC "[ud",
       {"bd", "", ""},
       0,
       2,
       {{0, 0, Cell{'b', 1, 0}}, {0, 1, Cell{'d', 4, 0}}}},
      {"save_restore",
       ESC "[2;3H" ESC "[31m" ESC "8x",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 7, 0}}}},
      {"save_restore",
       ESC "(0" ESC "8q" ESC "(0" ESC "7" ESC "(Bq" ESC "8q" ESC ")0\x0e" ESC "7\x0f" ESC "8q",
       {"q\xc4\xc4", "", ""},
       0,
       3},
      // line_sequences: ESC [ n M deletes n rows, at most those from the
      // cursor's down, and the cursor stays, a pending wrap too.
      {"line_sequences", "a\r\nb\r\nc" ESC "[H" ESC "[M", {"b", "c", ""}, 0, 0},
      {"line_sequences", "a\r\nb\r\nc" ESC "[2;4H" ESC "[5M", {"a", "", ""}, 1, 3},
      {"line_sequences", FULL_ROW ESC "[My", {"", "y", ""}, 1, 1},
      {"line_sequences",
       "a\r\nb\r\nc" ESC "[44m" ESC "[2H" ESC "[M",
       {"a", "c", ""},
       1,
       0,
       {{1, 0, Cell{'c', 7, 0}}, {2, 5, Cell{' ', 7, 4}}}},
      // conceal: blanks on the background, until 28.
      {"conceal", ESC "[44;8mx", {"", "", ""}, 0, 1, {{0, 0, Cell{' ', 7, 4}}}},
      {"conceal", ESC "[8;28mx", {"x", "", ""}, 0, 1},
      // bright and extended colours; bold leaves an RGB colour as given, not
      // one of 256, and a colour of 30-37 after it is brightened again.
      // reverse: the colours swapped after bold, so that the bright
      // foreground shows as the background; an erase is not swapped.
      {"reverse", ESC "[1;44m" ESC "[7mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 4, 15}}}},
      {"reverse",
       ESC "[31;44m" ESC "[7mx" ESC "[2X",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 4, 1}}, {0, 1, Cell{' ', 7, 4}}}},
      // intensity: 2 leaves bold as it is, 22 ends it.
      {"intensity", ESC "[1;31m" ESC "[2mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 9, 0}}}},
      {"intensity", ESC "[1;31m" ESC "[2;22mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 1, 0}}}},
      {"bright_colours", ESC "[90;107mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 8, 15}}}},
      {"extended_colours",
       ESC "[1;38;2;170;0;0mx",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 1, 0, false, {Rgb24(170, 0, 0), kNoExact}}}}},
      {"extended_colours", ESC "[1;38;5;1mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 9, 0}}}},
      {"extended_colours",
       ESC "[1;38;2;170;0;0;31mx",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 9, 0}}}},
      {"extended_colours",
       ESC "[48;2;0;0;170mx",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 7, 4, false, {kNoExact, Rgb24(0, 0, 170)}}}}},
      // exact_colours: as given from 16 of the 256 on, beside the nearest of
      // the 16: the cube's red, blue, a grey, the cube's black; bold leaves
      // them as given, and 0-15 are the 16 themselves.
      {"exact_colours",
       ESC "[38;5;196mx" ESC "[48;5;21my" ESC "[0;38;5;244mz" ESC "[1;38;5;196mw" ESC
           "[0;38;5;16;48;5;1mv",
       {"xyzwv", "", ""},
       0,
       5,
       {{0, 0, Cell{'x', 1, 0, false, {X256(196), kNoExact}}},
        {0, 1, Cell{'y', 1, 4, false, {X256(196), X256(21)}}},
        {0, 2, Cell{'z', 7, 0, false, {X256(244), kNoExact}}},
        {0, 3, Cell{'w', 1, 0, false, {X256(196), kNoExact}}},
        {0, 4, Cell{'v', 0, 1, false, {X256(16), kNoExact}}}}},
      // A colour of the palette, or 0, ends it; reverse swaps it with the
      // other colour.
      {"exact_colours",
       ESC "[38;5;196;31mx" ESC "[38;2;1;2;3;39my" ESC "[48;5;21;49mz" ESC
           "[38;5;196;48;5;21;0mw" ESC "[38;5;200;100my",
       {"xyzwy", "", ""},
       0,
       5,
       {{0, 0, Cell{'x', 1, 0}},
        {0, 1, Cell{'y', 7, 0}},
        {0, 2, Cell{'z', 7, 0}},
        {0, 3, Cell{'w', 7, 0}},
        {0, 4, Cell{'y', 13, 8, false, {X256(200), kNoExact}}}}},
      {"exact_colours",
       ESC "[38;2;10;20;30;48;2;200;100;50;7mx",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 3, 0, false, {Rgb24(200, 100, 50), Rgb24(10, 20, 30)}}}}},
      // An erase, and a row that LF scrolls in, take the exact background.
      {"exact_colours",
       ESC "[48;5;21m" ESC "[K",
       {"", "", ""},
       0,
       0,
       {{0, 5, Cell{' ', 7, 4, false, {kNoExact, X256(21)}}}, {1, 5, Cell{' ', 7, 0}}}},
      {"exact_colours",
       ESC "[48;5;21m\n\n\n",
       {"", "", "", ""},
       2,
       0,
       {{1, 5, Cell{' ', 7, 0}}, {2, 5, Cell{' ', 7, 4, false, {kNoExact, X256(21)}}}}},
      // A colour value missing or above 255: 38;5 gives the default colour,
      // and 38;2 takes the 2 alone, the rest read as parameters of their own.
      {"extended_colours", ESC "[31;38;5mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0}}}},
      {"extended_colours",
       ESC "[31;44;38;5;300;48;5;256mx",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 7, 0}}}},
      {"extended_colours",
       ESC "[31;44;38;2;300;0;0;45mx",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 7, 5}}}},
      // editing_sequences: insert, delete and erase characters, insert rows,
      // scroll up and down, each with blanks on the current background and
      // the cursor where it was; a pending wrap stays.
      {"editing_sequences",
       "abcdef" ESC "[1;3H" ESC "[44m" ESC "[2@X",
       {"abX cdef", "", ""},
       0,
       3,
       {{0, 3, Cell{' ', 7, 4}}, {0, 4, Cell{'c', 7, 0}}}},
      {"editing_sequences",
       "abcdef" ESC "[1;3H" ESC "[44m" ESC "[2PX",
       {"abXf", "", ""},
       0,
       3,
       {{0, 9, Cell{' ', 7, 4}}}},
      {"editing_sequences", FULL_ROW ESC "[Py", {FULL_ROW, "y", ""}, 1, 1},
      {"editing_sequences",
       "abcdef" ESC "[1;3H" ESC "[44m" ESC "[2XY",
       {"abY ef", "", ""},
       0,
       3,
       {{0, 3, Cell{' ', 7, 4}}}},
      {"editing_sequences",
       "a\r\nb\r\nc" ESC "[2;3H" ESC "[44m" ESC "[LX",
       {"a", "  X", "b"},
       1,
       3,
       {{1, 0, Cell{' ', 7, 4}}}},
      {"editing_sequences",
       "a\r\nb\r\nc" ESC "[2;2H" ESC "[44m" ESC "[Sx",
       {"a", "b", "cx", ""},
       1,
       2,
       {{2, 0, Cell{' ', 7, 4}}}},
      {"editing_sequences",
       "a\r\nb" ESC "[2;2H" ESC "[44m" ESC "[2Tx",
       {"", " x", "a"},
       1,
       2,
       {{0, 0, Cell{' ', 7, 4}}, {1, 0, Cell{' ', 7, 4}}}},
      // b repeats the character just drawn, only right after it and only up
      // to the end of its row.
      {"editing_sequences",
       "ab" ESC "[3b" ESC "[2bc" ESC "[31m" ESC "[b",
       {"abbbbc", "", ""},
       0,
       6},
      {"editing_sequences", "xxxxxxxx" ESC "[5by", {FULL_ROW, "y", ""}, 1, 1},
      {"editing_sequences", "\xdb" ESC "[3bZ", {"\xdbZ", "", ""}, 0, 2},
      // A sequence that it knows ends the repeat, one that it does not leaves
      // it.
      {"editing_sequences",
       "a" ESC "[?25h" ESC "[3b"
       "b" ESC "[1$m" ESC "[3bZ",
       {"abbbbZ", "", ""},
       0,
       6},
      // The moves: E and F to a row's start, G and ` to a column, d to a
      // row, Z back to a tab stop.
      {"editing_sequences", ESC "[2;5H" ESC "[Ex" ESC "[2Fy", {"y", "", "x"}, 0, 1},
      {"editing_sequences",
       ESC "[2;5H" ESC "[7Gx" ESC "[3`y" ESC "[3dz",
       {"", "  y   x", "   z"},
       2,
       4},
      {"editing_sequences",
       ESC "[1;10H" ESC "[Zx" ESC "[1;10H" ESC "[2Zy",
       {"y       x", "", ""},
       0,
       1},
  };
  ExpectRuleCases(kVt100Terminal, cases);
}

TEST(TerminalRules, TheCanvas) {
  const std::vector<RuleCase> cases = {
      // last_column: the wrap comes at once.
      {"last_column", FULL_ROW "\r\ny", {FULL_ROW, "", "y"}, 2, 1},
      // carriage_return: read past; LF alone returns.
      {"carriage_return", "abc\rX", {"abcX", "", ""}, 0, 4},
      {"carriage_return", "abc\r\nX", {"abc", "X", ""}, 1, 1},
      // line_feed: a new line.
      {"line_feed", "ab\ncd", {"ab", "cd", ""}, 1, 2},
      // tab: eight columns on, not to a stop, at most to the last column.
      {"tab", "a\tx", {"a        x", "", ""}, 1, 0},
      {"tab", "ab\tc", {"ab       c", "", ""}, 1, 0},
      // backspace: drawn, as a character.
      {"backspace", "ab\bc", {"ab\bc", "", ""}, 0, 4},
      // lone_escape: ESC alone is read past, the byte after it drawn; ESC 7
      // saves nothing, and ESC ESC [ is a sequence.
      {"lone_escape",
       "a" ESC "7b" ESC ESC "[31mc",
       {"a7bc", "", ""},
       0,
       4,
       {{0, 3, Cell{'c', 1, 0}}}},
      {"lone_escape", "ab" ESC "7" ESC "[2;1H" ESC "8c", {"ab7", "8c", ""}, 1, 2},
      // erase: ESC [ K and ESC [ J erase nothing.
      {"erase", ESC "[44mabc" ESC "[2D" ESC "[K", {"abc", "", ""}, 0, 1, {{0, 2, Cell{'c', 7, 4}}}},
      {"erase", "a\nb" ESC "[H" ESC "[J" ESC "[1J", {"a", "b", ""}, 0, 0},
      // bright_colours: 90-107 read past.
      {"bright_colours", ESC "[31;91;104mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 1, 0}}}},
      // bottom: the page grows, nothing leaves its top, and its new rows are
      // black; a wrap on the last row grows it too.
      {"bottom", "a\nb\nc\nd", {"a", "b", "c", "d"}, 3, 1},
      {"bottom", "a" ESC "[44m\n\n\n", {"a", "", "", ""}, 3, 0, {{3, 5, Cell{' ', 7, 0}}}},
      {"bottom", ESC "[3;1H" FULL_ROW "y", {"", "", FULL_ROW, "y"}, 3, 1},
      // cursor_move: on the page, from its top; down below its last row
      // grows it; up, left and right stop at its edges.
      {"cursor_move", "a\nb\nc\nd\ne" ESC "[2;3Hx", {"a", "b x", "c", "d", "e"}, 1, 3},
      {"cursor_move", "a" ESC "[5Bb", {"a", "", "", "", "", " b"}, 5, 2},
      {"cursor_move", "a\nb\nc\nd" ESC "[9Ax", {"ax", "b", "c", "d"}, 0, 2},
      {"cursor_move", "ab" ESC "[99C" ESC "[A" ESC "[99Dc", {"cb", "", ""}, 0, 1},
      {"cursor_move", ESC "[7;2Hz", {"", "", "", "", "", "", " z"}, 6, 2},
      // clear_screen: the page starts anew, as high as the screen, blank on
      // black, from its top: what was drawn before is gone.
      {"clear_screen", "ab" ESC "[2;5H" ESC "[2Jy", {"y", "", ""}, 0, 1},
      {"clear_screen",
       "a\nb\nc\nd\ne" ESC "[44m" ESC "[2Jy",
       {"y", "", ""},
       0,
       1,
       {{2, 5, Cell{' ', 7, 0}}}},
      // save_restore: a place saved below the page that started anew grows
      // it again.
      {"save_restore", "a\nb\nc\nd\ne" ESC "[s" ESC "[2J" ESC "[uz", {"", "", "", "", " z"}, 4, 2},
      // pablo_colours: 1 a foreground, 0 a background; a part left out is 0,
      // one above 255 is 0; another first parameter changes nothing.
      {"pablo_colours",
       ESC "[1;170;0;0tx",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 1, 0, false, {Rgb24(170, 0, 0), kNoExact}}}}},
      {"pablo_colours",
       ESC "[0;0;0;170tx",
       {"x", "", ""},
       0,
       1,
       {{0, 0, Cell{'x', 7, 4, false, {kNoExact, Rgb24(0, 0, 170)}}}}},
      {"pablo_colours", ESC "[2;170;0;0tx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 7, 0}}}},
      {"pablo_colours",
       ESC "[1;170;0tx" ESC "[1;300;20;30;99ty",
       {"xy", "", ""},
       0,
       2,
       {{0, 0, Cell{'x', 1, 0, false, {Rgb24(170, 0, 0), kNoExact}}},
        {0, 1, Cell{'y', 0, 0, false, {Rgb24(0, 20, 30), kNoExact}}}}},
      // extended_colours: 38 and 48 are no colours, and what follows them
      // is read as it is: 5 blinks, 1 is bold.
      {"extended_colours", ESC "[38;5;1mx", {"x", "", ""}, 0, 1, {{0, 0, Cell{'x', 15, 0, true}}}},
      // exact_colours: over the palette's colours, which the RGB ones leave
      // as they were.
      {"exact_colours",
       ESC "[31m" ESC "[1;10;20;30t" ESC "[0;200;100;50tx" ESC "[44my",
       {"xy", "", ""},
       0,
       2,
       {{0, 0, Cell{'x', 0, 3, false, {Rgb24(10, 20, 30), Rgb24(200, 100, 50)}}},
        {0, 1, Cell{'y', 0, 4, false, {Rgb24(10, 20, 30), kNoExact}}}}},
      // Bold and 30-37 end a foreground, blink and 40-47 a background, 0
      // both; black is no colour, and the palette's shows again.
      {"exact_colours",
       ESC "[1;10;20;30t" ESC "[1mx" ESC "[0m" ESC "[1;10;20;30t" ESC "[32my" ESC "[0;10;20;30t" ESC
           "[5mz" ESC "[1;10;20;30t" ESC "[0;10;20;30t" ESC "[0mw" ESC "[31m" ESC "[1;10;20;30t" ESC
           "[1;0;0;0tv",
       {"xyzwv", "", ""},
       0,
       5,
       {{0, 0, Cell{'x', 15, 0}},
        {0, 1, Cell{'y', 2, 0}},
        {0, 2, Cell{'z', 2, 0, true}},
        {0, 3, Cell{'w', 7, 0}},
        {0, 4, Cell{'v', 1, 0}}}},
      // Reverse shows the palette's colours, and the RGB ones come back
      // after it.
      {"exact_colours",
       ESC "[1;10;20;30t" ESC "[0;200;100;50t" ESC "[7mx" ESC "[27my",
       {"xy", "", ""},
       0,
       2,
       {{0, 0, Cell{'x', 0, 7}},
        {0, 1, Cell{'y', 0, 3, false, {Rgb24(10, 20, 30), Rgb24(200, 100, 50)}}}}},
      // line_sequences: read past.
      {"line_sequences", "a" ESC "[Mb", {"ab", "", ""}, 0, 2},
  };
  ExpectRuleCases(kCanvas, cases);
}

namespace {

// Hears the rows that leave the top of the screen and the clears.
class ScreenEvents : public ScreenListener {
 public:
  void RowScrolled(const ScreenRow& row) override { log += "scrolled " + RowText(row) + "|"; }
  void Clearing() override { log += "clearing|"; }
  std::string log;
};

}  // namespace

// The page grows no further than kMaxPageCells: a move far down ends on its
// last row, and past it the page scrolls as a screen does, and then a clear
// ends what scrolled as a screen; below the bound, a clear ends nothing.
TEST(Screen, APageGrowsUpToItsBoundAndScrollsPastIt) {
  const int kColumns = 1 << 16;
  const int kMaxRows = static_cast<int>(kMaxPageCells / kColumns);
  Screen screen(kColumns, 3, false, kCanvas);
  ScreenEvents events;
  screen.set_listener(&events);
  screen.Write("a" ESC "[2J" ESC "[99999;1Hz");
  EXPECT_EQ(screen.rows(), kMaxRows);
  EXPECT_EQ(screen.cursor_row(), kMaxRows - 1);
  EXPECT_EQ(RowText(screen.Row(kMaxRows - 1)), "z");
  EXPECT_EQ(events.log, "");
  screen.Write(ESC "[Hb" ESC "[99999H\nc");
  EXPECT_EQ(screen.rows(), kMaxRows);
  EXPECT_EQ(RowText(screen.Row(kMaxRows - 1)), "c");
  EXPECT_EQ(RowText(screen.Row(kMaxRows - 2)), "z");
  screen.Write(ESC "[2J");
  EXPECT_EQ(events.log, "scrolled b|clearing|");
  EXPECT_EQ(screen.rows(), 3);
  EXPECT_EQ(screen.screen_rows(), 3);
  // A page of 80 columns holds more rows than the longest art seen has
  // lines.
  Screen narrow(80, 25, false, kCanvas);
  narrow.Write(ESC "[99999Bx");
  EXPECT_EQ(narrow.rows(), kMaxPageCells / 80);
  EXPECT_GE(narrow.rows(), 8150);
}

// The canvas on a screen that scrolls, as the bring-in reads it: a move
// stops at the bottom, a LF there scrolls, and a clear after a scroll ends
// the screen.
TEST(Screen, TheCanvasOnAScreenThatScrolls) {
  TerminalRules rules = kCanvas;
  rules.bottom = TerminalRules::Bottom::kScrolls;
  Screen screen(10, 3, false, rules);
  ScreenEvents events;
  screen.set_listener(&events);
  screen.Write("a" ESC "[9Bb");
  EXPECT_EQ(screen.rows(), 3);
  EXPECT_EQ(screen.cursor_row(), 2);
  screen.Write(ESC "[2Jc\nd\ne\nf");
  EXPECT_EQ(events.log, "scrolled c|");
  EXPECT_EQ(RowText(screen.Row(0)), "d");
  screen.Write(ESC "[2J");
  EXPECT_EQ(events.log, "scrolled c|clearing|");
  EXPECT_EQ(screen.rows(), 3);
}

namespace {

// Hears nothing: with an observer the screen draws each character alone.
class SilentObserver : public ScreenObserver {
 public:
  void WillPut(unsigned char) override {}
  void WillControl(unsigned char) override {}
  void WillSequence(char, const std::vector<int>&) override {}
  void WillEscape(char) override {}
};

}  // namespace

// A run of characters is drawn at once where nothing else can happen in
// it; every kind of screen ends as it does drawing each byte alone, whatever
// the pieces the bytes come in.
TEST(Screen, RunsOfCharactersDrawAsEachCharacterAlone) {
  std::vector<std::pair<std::string, std::string>> inputs = {
      {"a run up to the last column and past it", std::string(200, 'x')},
      {"concealed text", ESC "[8mhidden" ESC "[0m shown"},
      {"special graphics, shifted in and out", ESC "(0lqqk\x0e"
                                                   "abc\x0f"
                                                   "def" ESC "(B plain"},
      {"colours, blink and reverse", ESC "[1;5;31;44mbright" ESC "[7m reversed" ESC "[0m"},
      {"exact colours", ESC "[38;5;202mRGB" ESC "[48;2;1;2;3m too"},
      {"a full row, then more", std::string(80, '=') + "next" CRLF},
      {"the last character of a run repeated", "abc" ESC "[3b"
                                               "\xb0\xb1" ESC "[2b"},
      {"DEL, controls and bytes above 127 within text",
       "a\x7f"
       "b\x01"
       "c\xb0\xdb\xfe"
       "d\x07"},
  };
  REAL_ART_FILES_OR_SKIP(files);
  for (const std::string& path : files) {
    std::string bytes = ReadFileBytes(path);
    inputs.push_back({path, bytes.substr(0, bytes.find('\x1a'))});
  }
  const std::pair<const char*, TerminalRules> kKinds[] = {
      {"ansi-bbs", kAnsiBbsTerminal},
      {"dos", kDosTerminal},
      {"vt100", kVt100Terminal},
      {"canvas", kCanvas},
  };
  for (const auto& [kind, rules] : kKinds) {
    for (const auto& [what, bytes] : inputs) {
      for (bool ice : {false, true}) {
        Screen runs(80, 25, ice, rules), alone(80, 25, ice, rules);
        SilentObserver silent;
        alone.set_observer(&silent);
        // Pieces of 1 to 97 bytes, so that runs are cut anywhere.
        for (size_t at = 0, size = 1; at < bytes.size(); at += size, size = size % 97 + 1) {
          runs.Write(std::string_view(bytes).substr(at, size));
          alone.Write(std::string_view(bytes).substr(at, size));
        }
        std::string where = std::string(kind) + ", " + what + (ice ? ", iCE" : "");
        ASSERT_EQ(runs.rows(), alone.rows()) << where;
        for (int r = 0; r < runs.rows(); ++r)
          ASSERT_TRUE(runs.Row(r) == alone.Row(r)) << where << ": row " << r;
        EXPECT_EQ(runs.scrollback().size(), alone.scrollback().size()) << where;
        EXPECT_TRUE(runs.scrollback() == alone.scrollback()) << where;
        EXPECT_EQ(runs.cursor_row(), alone.cursor_row()) << where;
        EXPECT_EQ(runs.cursor_column(), alone.cursor_column()) << where;
        EXPECT_EQ(runs.wrap_pending(), alone.wrap_pending()) << where;
      }
    }
  }
}
