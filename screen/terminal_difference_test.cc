#include "screen/terminal_difference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/terminal_picture_test_helpers.h"
#include "test_helpers.h"

namespace {

using Cause = TerminalDifference::Cause;

const std::string kFullRow(80, 'x');

// `n` empty lines.
std::string Lines(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += CRLF;
  return lines;
}

// The comparison of the DOS console and a VT100 terminal, the bytes given
// `piece` at a time (0: all at once).
bool Compared(std::string_view bytes, TerminalDifference* difference, size_t piece = 0,
              const ScreenSetup& setup = ScreenSetup()) {
  CallerProfile profile;
  TerminalComparison comparison(&profile, setup, kDosTerminal, kVt100Terminal);
  if (piece == 0) piece = bytes.size() + 1;
  for (size_t i = 0; i < bytes.size(); i += piece)
    if (!comparison.Play(bytes.substr(i, piece))) break;
  return comparison.Finish(difference);
}

}  // namespace

TEST(TerminalComparison, NamesWhereTheDosConsoleAndAVt100TerminalPart) {
  const struct {
    const char* what;
    std::string bytes;
    Cause cause;
    uint64_t offset;  // of the cause
    std::string cause_bytes;
    int64_t screen, row;
    int column;  // of the first cell that differs
  } cases[] = {
      // A full row: the DOS console goes to the next row at once, a VT100
      // terminal waits for the next character.
      {"a full row ended by a line end", kFullRow + CRLF "y", Cause::kFullRowLineEnd, 80, "\r", 1,
       2, 1},
      {"a full row, a colour, then a line end", kFullRow + ESC "[31m" CRLF "y",
       Cause::kFullRowLineEnd, 85, "\r", 1, 2, 1},
      {"a move right after a full row", kFullRow + ESC "[5Cy", Cause::kMoveAfterFullRow, 80,
       ESC "[5C", 1, 1, 80},
      {"a move up after a full row", kFullRow + ESC "[Ay", Cause::kAfterFullRow, 80, ESC "[A", 1, 1,
       1},
      {"a backspace after a full row", kFullRow + "\by", Cause::kAfterFullRow, 80, "\b", 1, 1, 80},
      {"a full row on the last row, then a line end", Lines(24) + kFullRow + CRLF "y",
       Cause::kFullRowLineEnd, 128, "\r", 1, 26, 1},
      // Bytes and sequences that the two do otherwise.
      {"a NUL", std::string("a\0b", 3), Cause::kNul, 1, std::string(1, '\0'), 1, 1, 2},
      {"a TAB over text", "abcdefghij\r\tk", Cause::kTabByte, 11, "\t", 1, 1, 1},
      {"a TAB in colour", ESC "[44ma\tb", Cause::kTabByte, 6, "\t", 1, 1, 2},
      {"a line feed that scrolls in colour", ESC "[44m" + std::string(25, '\n'), Cause::kScroll, 29,
       "\n", 1, 26, 1},
      {"a clear away from home", "abc" ESC "[2Jx", Cause::kClear, 3, ESC "[2J", 2, 1, 1},
      {"a bright foreground", ESC "[93mx", Cause::kBrightColours, 0, ESC "[93m", 1, 1, 1},
      {"a bright background among others", ESC "[0;1;104mx", Cause::kBrightColours, 0,
       ESC "[0;1;104m", 1, 1, 1},
      {"one of 256 colours", "a" ESC "[38;5;208mb", Cause::kExtendedColours, 1, ESC "[38;5;208m", 1,
       1, 2},
      {"an RGB background", ESC "[48;2;255;0;0m x", Cause::kExtendedColours, 0,
       ESC "[48;2;255;0;0m", 1, 1, 1},
      {"normal intensity after bold", ESC "[1mA" ESC "[22mB", Cause::kColours, 5, ESC "[22m", 1, 1,
       2},
      {"a line deleted, or music", "a" CRLF "b" ESC "[1;1H" ESC "[Mc", Cause::kLineSequence, 10,
       ESC "[M", 1, 1, 1},
      {"the BBS's PAUSE prompt up to the last column", std::string(52, 'x') + "\x01y", Cause::kCode,
       52, "\x01", 1, 1, 53},
  };
  for (const auto& c : cases) {
    TerminalDifference d;
    ASSERT_TRUE(Compared(c.bytes, &d)) << c.what;
    EXPECT_EQ(d.cause, c.cause) << c.what;
    EXPECT_EQ(d.offset, c.offset) << c.what;
    EXPECT_EQ(d.bytes, c.cause_bytes) << c.what;
    EXPECT_EQ(d.screen, c.screen) << c.what;
    EXPECT_EQ(d.row, c.row) << c.what;
    EXPECT_EQ(d.column, c.column) << c.what;
    // The same, played a byte at a time, and it is where the pictures of
    // each kind played on its own differ.
    TerminalDifference bytewise;
    ASSERT_TRUE(Compared(c.bytes, &bytewise, 1)) << c.what;
    EXPECT_EQ(bytewise.offset, d.offset) << c.what;
    TerminalDifference truth;
    ASSERT_TRUE(FirstDifference(PictureOf(c.bytes, kDosTerminal),
                                PictureOf(c.bytes, kVt100Terminal), &truth))
        << c.what;
    EXPECT_EQ(truth.row, d.row) << c.what;
    EXPECT_EQ(truth.column, d.column) << c.what;
  }
}

TEST(TerminalComparison, FilesThatLookTheSameOnBothGetNoDifference) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"plain lines", "Hello" CRLF "World" CRLF},
      {"a full row and the next character", kFullRow + "y"},
      // A VT100 terminal's LF keeps the wrap waiting, to go on at the start
      // of the row below, where the DOS console is.
      {"a full row, then a bare LF", kFullRow + "\ny"},
      {"a full row, a colour and the next character", kFullRow + ESC "[1;31my"},
      {"full rows without line ends", kFullRow + kFullRow + kFullRow},
      {"a full row as the file's last", "a" CRLF + kFullRow},
      {"a TAB over blanks on black", "a\tb" CRLF},
      {"a NUL at the end of the file", std::string("ab\0", 3)},
      {"a bright colour put right before it draws", ESC "[93m" ESC "[33mx"},
      {"a clear at home", ESC "[2Jx"},
      {"the colours both know", ESC "[0;1;5;31;44mx" ESC "[0;7my" ESC "[0m"},
      {"cursor moves", "ab" ESC "[5;10Hc" ESC "[2A" ESC "[3Dd" ESC "[s" ESC "[u"},
      {"the caller's name",
       "\x06"
       "A" CRLF},
      {"everything after a Ctrl-Z", std::string("a\x1a\0\tb", 5)},
  };
  for (const auto& c : cases) {
    TerminalDifference d;
    EXPECT_FALSE(Compared(c.bytes, &d)) << c.what << ": at row " << d.row << ", column " << d.column
                                        << ", cause " << static_cast<int>(d.cause);
    EXPECT_FALSE(Compared(c.bytes, &d, 1)) << c.what;
  }
}

TEST(TerminalComparison, ThousandsOfRowsThatOneKindScrollsInAloneDiffer) {
  // The DOS console draws the NULs, which scroll row after row, while a
  // VT100 terminal stays at the first row.
  std::string nuls(80 * 5000, '\0');
  TerminalDifference d;
  ASSERT_TRUE(Compared(nuls + "x", &d));
  EXPECT_EQ(d.cause, Cause::kNul);
  EXPECT_EQ(d.offset, 0u);
}

// Over the real files: a difference exactly where the pictures of the two
// kinds, each played on its own, differ, at their first differing cell,
// and the same whatever pieces the file comes in.
TEST(TerminalComparison, RealFilesDifferExactlyWhereTheirPicturesDo) {
  REAL_ART_FILES_OR_SKIP(files);
  size_t differing = 0;
  for (const std::string& path : files) {
    std::string bytes = ReadFileBytes(path);
    ScreenSetup setup = SetupOf(bytes);
    TerminalDifference truth, found, in_pieces;
    bool differs = FirstDifference(PictureOf(bytes, kDosTerminal, setup),
                                   PictureOf(bytes, kVt100Terminal, setup), &truth);
    ASSERT_EQ(Compared(bytes, &found, 0, setup), differs) << path;
    ASSERT_EQ(Compared(bytes, &in_pieces, 7, setup), differs) << path;
    if (!differs) continue;
    ++differing;
    EXPECT_EQ(found.screen, truth.screen) << path;
    EXPECT_EQ(found.row, truth.row) << path;
    EXPECT_EQ(found.column, truth.column) << path;
    EXPECT_EQ(in_pieces.offset, found.offset) << path;
    EXPECT_EQ(in_pieces.cause, found.cause) << path;
    EXPECT_LT(found.offset, bytes.size()) << path;
  }
  // Most real art is drawn for the PC and shows the same on both; some
  // is not.
  EXPECT_GT(differing, 0u);
  EXPECT_LT(differing, files.size());
}
