/*
 * Asks for hovers at byte offsets in small documents and compares the whole answer with one
 * expected string. HoverText joins the token's range and the Markdown, so a wrong offset fails a
 * case just as a wrong word does. The include cases run against a real temporary folder, then
 * against files held in memory. ReadableCode is also checked by itself, on bare codes.
 */
#include "lsp/hover.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace {

// With `files` left null, an INCLUDE hover would say "not found", since that is tested before a
// file is opened.
std::string HoverText(std::string_view document, size_t offset, bool ansi = true,
                      FileSystem* files = nullptr) {
  HoverOptions options;
  options.ansi = ansi;
  Hover hover;
  if (!HoverAt(document, offset, options, files, &hover)) return "(none)";
  return std::to_string(hover.begin) + "-" + std::to_string(hover.end) + " " + hover.markdown;
}

}  // namespace

TEST(Hover, ShowsWhatTheKeywordBecomesAndWhatItStandsFor) {
  struct Case {
    std::string document;
    size_t offset;
    bool ansi;
    std::string shown;
  };
  // A token answers from its first byte to the offset just past its end, so in "[BELL] " 6 hits
  // and 7 does not. With ansi false, "[red]" translates to an empty code, which selects the
  // "writes nothing" wording.
  const Case cases[] = {
      {"[CLS]", 0, true, "0-5 `[CLS]`: action, writes `Ctrl-L`\n\nClears the screen.\n"},
      {"Hi [username]!", 8, true,
       "3-13 `[username]`: field, writes `Ctrl-F A`\n\nThe caller's user name.\n\n"
       "The sample caller sees `Jane Doe`.\n"},
      {"[CALLS]", 6, true,
       "0-7 `[CALLS]`: field, writes `Ctrl-K A`\n\nThe number of calls (the caller's or the "
       "system's: the name leaves it open).\n\nThe sample caller sees `10482`.\n"},
      // The arguments as written, the first one first.
      {"[GOTOXY(5,10)]", 3, true,
       "0-14 `[GOTOXY(5,10)]`: cursor, writes `ESC[5;10H`\n\n"
       "Moves the cursor to the given line and column.\n"},
      {"[UP(1234)]", 1, true,
       "0-10 `[UP(1234)]`: cursor, writes `ESC[123A`\n\n"
       "Moves the cursor up the given number of lines.\n"},
      {"[red]", 2, true, "0-5 `[red]`: colour, writes `ESC[31m`\n\nRed foreground.\n"},
      {"[red]", 2, false,
       "0-5 `[red]`: colour, writes nothing without ANSI codes\n\nRed foreground.\n"},
      {"[CLS clears]", 11, true,
       "0-12 `[CLS clears]`: action, writes `Ctrl-L`\n\n"
       "Clears the screen.\n"},
      // Just past the "]" still points at the token.
      {"[BELL] ", 6, true, "0-6 `[BELL]`: action, writes `Ctrl-G`\n\nSounds the bell.\n"},
      {"[BELL] ", 7, true, "(none)"},
      {"[Q] to quit", 1, true, "(none)"},
      {"[CLS here]", 1, true, "(none)"},
      {"x[RED]", 0, true, "(none)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoverText(c.document, c.offset, c.ansi), c.shown) << c.document << " " << c.offset;
}

TEST(Hover, ReadableCodesNameTheControlBytes) {
  struct Case {
    std::string code;
    std::string readable;
  };
  // A control byte shows as the character 64 above it: 6 + 64 is 70, "F", followed by a space only
  // when more code comes after. "\x06" and "A" are separate literals because "A" is a hex digit
  // and would join the escape.
  const Case cases[] = {
      {"\x01", "Ctrl-A"},
      {"\x06"
       "A",
       "Ctrl-F A"},
      {"\x0b"
       "X",
       "Ctrl-K X"},
      {ESC "[2J", "ESC[2J"},
      {ESC "[;H", "ESC[;H"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadableCode(c.code), c.readable) << Hex(c.code);
}

TEST(Hover, ShowsTheFirstLinesOfAnIncludedFile) {
  TempDir dir;
  std::string eleven;
  // One line more than kIncludeLinesShown, so the reader is not at its end after ten and the
  // heading becomes "its first lines".
  for (int n = 1; n <= 11; ++n) eleven += "line " + std::to_string(n) + CRLF;
  dir.Write("Parts.SRC", "one" CRLF "\xc9\xcd\xbb two" CRLF "three");
  dir.Write("long.src", eleven);
  dir.Write("empty.src", "");
  // A run of four backticks needs a fence of five; the usual three would be closed by the text
  // itself.
  dir.Write("ticks.src", "a ```` b" CRLF);
  std::string first_ten;
  for (int n = 1; n <= 10; ++n) first_ten += "line " + std::to_string(n) + "\n";
  const std::string head =
      ": include, the lines of the file in its place\n\n"
      "Compiles the named file in at this place.\n\n";
  struct Case {
    std::string document;
    std::string shown;
  };
  // The last name is one character too long: the token ends at 9 + 81 + 1 = 91, but the name shown
  // stops at 80 and is reported as not found.
  const Case cases[] = {
      // Any case, as KORVA finds it; the box-drawing bytes as the PC shows them.
      {"[INCLUDE parts.src]",
       "0-19 `[INCLUDE parts.src]`" + head +
           "`parts.src`:\n\n```text\none\n\u2554\u2550\u2557 two\nthree\n```\n"},
      {"[INCLUDE long.src]", "0-18 `[INCLUDE long.src]`" + head +
                                 "`long.src`, its first lines:\n\n```text\n" + first_ten + "```\n"},
      {"[INCLUDE empty.src]",
       "0-19 `[INCLUDE empty.src]`" + head + "`empty.src`: an empty file.\n"},
      {"[INCLUDE ticks.src]",
       "0-19 `[INCLUDE ticks.src]`" + head + "`ticks.src`:\n\n`````text\na ```` b\n`````\n"},
      {"[INCLUDE none.src]", "0-18 `[INCLUDE none.src]`" + head + "`none.src`: not found.\n"},
      {"[INCLUDE " + std::string(81, 'n') + "]", "0-91 `[INCLUDE " + std::string(81, 'n') + "]`" +
                                                     head + "`" + std::string(80, 'n') +
                                                     "`: not found.\n"},
  };
  // Names are looked up from the current directory, so the move must come before the first hover.
  WorkingDirectory here(dir);
  ASSERT_TRUE(here.moved());
  for (const Case& c : cases) {
    DiskFileSystem files;
    EXPECT_EQ(HoverText(c.document, 3, true, &files), c.shown) << c.document;
  }
}

TEST(Hover, ReadsAnIncludeFromTheFilesItIsGiven) {
  MemoryFileSystem files;
  files.Add("unsaved.src", "[RED]new" CRLF);
  // Offset 5 is inside the token, which spans 2 to 23. The included "[RED]" appears as written,
  // because the hover shows the file's lines without compiling them.
  EXPECT_EQ(HoverText("a [INCLUDE unsaved.src] b", 5, true, &files),
            "2-23 `[INCLUDE unsaved.src]`: include, the lines of the file in its place\n\n"
            "Compiles the named file in at this place.\n\n"
            "`unsaved.src`:\n\n```text\n[RED]new\n```\n");
}
