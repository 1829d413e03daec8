// korvacheck end to end: the built program run on small fixture files in a
// temporary directory, with its output and exit status compared.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "e2e/run_program.h"
#include "screen/terminal_picture_test_helpers.h"
#include "test_helpers.h"

namespace {

const std::string kCheck = KORVACHECK_PATH;

struct Case {
  const char* what;
  std::string file;  // written as "in"
  std::vector<std::string> options;
  std::string warnings;  // the lines before the summary; empty: none
};

// Each kind of warning, with a case that must warn and a close one that must
// not. Under each warning, the line it is in and a caret under its column.
const Case kCases[] = {
    {"a slip in a keyword",
     "x[USRNAME]" CRLF,
     {},
     "in:1:2: warning: [USRNAME] is no keyword and stays as text; did you mean [USERNAME]? "
     "[-Wunknown-keyword]\n"
     "    1 | x[USRNAME]\n"
     "      |  ^\n"},
    // Of the nearest keywords, the one the slip begins with; else all of them.
    {"a slip as near to two keywords",
     "[HIGHT][BLANK]" CRLF,
     {"-fno-caret-diagnostics"},
     "in:1:1: warning: [HIGHT] is no keyword and stays as text; did you mean [HIGH]? "
     "[-Wunknown-keyword]\n"
     "in:1:8: warning: [BLANK] is no keyword and stays as text; did you mean [BLACK] or [BLINK]? "
     "[-Wunknown-keyword]\n"},
    {"a move with its number but no parentheses",
     "[UP 3][GOTOXY(5,10]" CRLF,
     {"-fno-caret-diagnostics"},
     "in:1:1: warning: [UP 3] is no keyword and stays as text; did you mean [UP(3)]? "
     "[-Wunknown-keyword]\n"
     "in:1:7: warning: [GOTOXY(5,10] is no keyword and stays as text; did you mean "
     "[GOTOXY(5,10)]? [-Wunknown-keyword]\n"},
    {"text in brackets",
     "Press [Q] to quit, [1-9] or [?] [Note (see below)] [Continue]" CRLF,
     {},
     ""},
    {"a space inside",
     "[CLS ]" CRLF "[GOTOXY (5,10)]" CRLF,
     {"--ansi"},
     "in:1:1: warning: [CLS ] is no keyword and stays as text; did you mean [CLS]? "
     "[-Wunknown-keyword]\n"
     "    1 | [CLS ]\n"
     "      | ^\n"
     "in:2:1: warning: [GOTOXY (5,10)] is no keyword and stays as text; did you mean "
     "[GOTOXY(5,10)]? [-Wunknown-keyword]\n"
     "    2 | [GOTOXY (5,10)]\n"
     "      | ^\n"},
    {"keywords as written", "[CLS][cls][GOTOXY(5,10)][up(2)]" CRLF, {"--ansi"}, ""},
    {"arguments cut",
     "[GOTOXY(1234,5)][RED(3)][UP(a2)][UP][GOTOXY(5)]" CRLF,
     {"--ansi"},
     "in:1:1: warning: [GOTOXY(1234,5)]: only the first 3 digits of an argument are kept; KORVA "
     "writes ESC[123;5H [-Wargument]\n"
     "    1 | [GOTOXY(1234,5)][RED(3)][UP(a2)][UP][GOTOXY(5)]\n"
     "      | ^\n"
     "in:1:17: warning: [RED(3)]: RED takes no arguments; (3) is dropped [-Wargument]\n"
     "    1 | [GOTOXY(1234,5)][RED(3)][UP(a2)][UP][GOTOXY(5)]\n"
     "      |                 ^\n"
     "in:1:25: warning: [UP(a2)]: bytes other than digits in (a2) are dropped; KORVA writes "
     "ESC[2A [-Wargument]\n"
     "    1 | [GOTOXY(1234,5)][RED(3)][UP(a2)][UP][GOTOXY(5)]\n"
     "      |                         ^\n"
     "in:1:33: warning: [UP]: UP without its number; KORVA writes ESC[A, which UNKORVA drops "
     "[-Wargument]\n"
     "    1 | [GOTOXY(1234,5)][RED(3)][UP(a2)][UP][GOTOXY(5)]\n"
     "      |                                 ^\n"
     "in:1:37: warning: [GOTOXY(5)]: GOTOXY without its second number; KORVA writes ESC[5;H, "
     "which UNKORVA drops [-Wargument]\n"
     "    1 | [GOTOXY(1234,5)][RED(3)][UP(a2)][UP][GOTOXY(5)]\n"
     "      |                                     ^\n"},
    {"arguments kept", "[GOTOXY(123,45)][UP(999)]" CRLF, {"--ansi"}, ""},
    // The line as it was read, its first 255 bytes, and the caret after them.
    {"a long line",
     std::string(300, 'x') + CRLF + std::string(255, 'y') + CRLF,
     {},
     "in:1:256: warning: the line is 300 bytes long; only the first 255 are read (45 bytes lost) "
     "[-Wlong-line]\n"
     "    1 | " +
         std::string(255, 'x') + "\n      | " + std::string(255, ' ') + "^\n"},
    {"LF line ends",
     "a\nb\n",
     {},
     "in:1:2: warning: the file has LF line ends, which are no line ends here: it is read as one "
     "line (save it with CR LF) [-Wline-ends]\n"
     "    1 | a^Jb^J\n"
     "      |  ^\n"},
    {"mixed line ends",
     "a" CRLF "b\nc" CRLF,
     {},
     "in:2:2: warning: a bare LF is no line end: the line goes on after it (1 in the file) "
     "[-Wline-ends]\n"
     "    2 | b^Jc\n"
     "      |  ^\n"},
    // A Ctrl-Z that begins a line ends the file before it: there is no line to
    // show. One inside a line stands after what was read of it.
    {"a Ctrl-Z before the end",
     "a" CRLF "\x1a"
     "b" CRLF,
     {},
     "in:2:1: warning: a Ctrl-Z ends the file here; the 3 bytes after it are never read "
     "[-Wctrl-z]\n"},
    {"a Ctrl-Z inside a line",
     "ab\x1a"
     "cd",
     {},
     "in:1:3: warning: a Ctrl-Z ends the file here; the 2 bytes after it are never read "
     "[-Wctrl-z]\n"
     "    1 | ab\n"
     "      |   ^\n"},
    {"a Ctrl-Z at the end", "a" CRLF "\x1a", {}, ""},
    {"ANSI keywords with --no-ansi",
     "[RED]a[BLUEBK]" CRLF "[HOME]" CRLF,
     {"--no-ansi"},
     "in:1:1: warning: [RED] is an ANSI keyword and leaves nothing without /a (and 2 more in "
     "the file) [-Wansi]\n"
     "    1 | [RED]a[BLUEBK]\n"
     "      | ^\n"},
    {"ANSI keywords, checked with ANSI codes on as by default", "[RED]a[BLUEBK]" CRLF, {}, ""},
    {"a keyword that does not come back",
     "[FSEDIT][USERNAME]" CRLF,
     {},
     "in:1:1: warning: [FSEDIT] comes back from UNKORVA as [FSED] [-Wroundtrip]\n"
     "    1 | [FSEDIT][USERNAME]\n"
     "      | ^\n"},
    {"a missing include",
     "ab[INCLUDE nothere]" CRLF,
     {},
     "in:1:3: warning: include file \"nothere\" not found; nothing is included [-Winclude]\n"
     "    1 | ab[INCLUDE nothere]\n"
     "      |   ^\n"},
    {"an include name that would talk to the terminal",
     "[INCLUDE " ESC "c" ESC "P1$r" ESC "\\\xc2\x9b]" CRLF,
     {},
     "in:1:1: warning: include file \"^[c^[P1$r^[\\\\xC2\\x9B\" not found; nothing is included "
     "[-Winclude]\n"
     "    1 | [INCLUDE ESCcESCP1$rESC\\\\xC2\\x9B]\n"
     "      | ^\n"},
    {"includes outside the board's files",
     "[INCLUDE /proc/sys/kernel/ostype]" CRLF "[INCLUDE ../../none]" CRLF
     "[INCLUDE ..\\COMMON\\HEAD.SRC]" CRLF "[INCLUDE /dev/zero]" CRLF
     "[INCLUDE a/../b/./../c]" CRLF,
     {"-Wno-include", "-fno-caret-diagnostics"},
     "in:1:1: warning: include file \"/proc/sys/kernel/ostype\" is in /proc, outside the board's "
     "files: whatever KORVA reads there, every caller sees [-Winclude-path]\n"
     "in:2:1: warning: include file \"../../none\" goes above the current directory, outside the "
     "board's files: whatever KORVA reads there, every caller sees [-Winclude-path]\n"
     "in:3:1: warning: include file \"..\\COMMON\\HEAD.SRC\" goes above the current directory, "
     "outside the board's files: whatever KORVA reads there, every caller sees "
     "[-Winclude-path]\n"
     "in:4:1: warning: include file \"/dev/zero\" is in /dev, outside the board's files: "
     "whatever KORVA reads there, every caller sees [-Winclude-path]\n"},
    {"-Wno-",
     "[USRNAME][FSEDIT]" CRLF,
     {"-Wno-unknown-keyword"},
     "in:1:10: warning: [FSEDIT] comes back from UNKORVA as [FSED] [-Wroundtrip]\n"
     "    1 | [USRNAME][FSEDIT]\n"
     "      |          ^\n"},
    // Display files.
    {"sequences UNKORVA drops",
     "a" ESC "[38;5;208mb\x0bW" ESC "[A" CRLF,
     {"--display", "-Wno-terminal"},
     "in:1:2: warning: ESC[38;5;208m reads back as [BLINK], which gives ESC[5m [-Wdropped]\n"
     "    1 | aESC[38;5;208mb^KWESC[A\n"
     "      |  ^\n"
     "in:1:14: warning: ^KW is dropped: no keyword stands for it [-Wdropped]\n"
     "    1 | aESC[38;5;208mb^KWESC[A\n"
     "      |                ^\n"
     "in:1:16: warning: ESC[A is dropped: no keyword stands for it [-Wdropped]\n"
     "    1 | aESC[38;5;208mb^KWESC[A\n"
     "      |                   ^\n"},
    {"sequences that come back",
     ESC "[0;1;31ma\x06"
         "A" ESC "[5;10H" ESC "[2J\x0c\n" CRLF,
     {"--display"},
     ""},
    {"a line UNKORVA breaks",
     std::string(230, 'x') + CRLF + std::string(220, 'y') + CRLF,
     {"--display", "-fno-caret-diagnostics"},
     "in:1:221: warning: the source line is broken after this byte; compiled again it gives two "
     "display lines [-Wline-break]\n"},
    {"keyword texts past 255",
     std::string(200, 'x') + std::string(12, '\x0c') + CRLF,
     {"--display", "-Wno-line-break", "-fno-caret-diagnostics"},
     "in:1:212: warning: the source line grows past 255 bytes: 5 bytes of its text lost "
     "[-Wsource-cut]\n"},
    {"keyword texts up to 255",
     std::string(200, 'x') + std::string(11, '\x0c') + CRLF,
     {"--display"},
     ""},
    {"art with its SAUCE record",
     "a" CRLF "\x1a" + SauceRecordBytes({}),
     {"--display"},
     "in:2:1: warning: a SAUCE record follows the Ctrl-Z: UNKORVA drops it, and with it the art's "
     "title, author, width and iCE colours [-Wsauce]\n"},
    {"a display file with LF line ends",
     "one\ntwo" CRLF "three\n",
     {"--display"},
     "in:1:4: warning: the file has LF line ends (2 lines end with a bare LF): a caller's "
     "terminal moves down without going back to the row's start, and the lines draw as a "
     "staircase (save it with CR LF; art saved by an editor on Unix is brought in as drawn "
     "with korvaview --terminal-kind=canvas --src) [-Wline-ends]\n"
     "    1 | one^Jtwo\n"
     "      |    ^\n"},
    {"a display file that moves down with a LF now and then",
     "one\ntwo" CRLF "three" CRLF,
     {"--display"},
     ""},
    // Both kinds of file: what the DOS console and a VT100 terminal show.
    {"a display file that the two kinds of terminal show differently",
     std::string("a\0b", 3) + CRLF,
     {"--display"},
     "in:1:2: warning: the DOS console and a VT100 terminal show this file differently from row "
     "1, column 2: a NUL, which the DOS console shows as a blank and a VT100 terminal skips "
     "[-Wterminal]\n"
     "    1 | a^@b\n"
     "      |  ^\n"},
    {"a display file that they show alike, a NUL at a line's end",
     std::string("ab\0", 3) + CRLF,
     {"--display"},
     ""},
    {"a source that the two kinds of terminal show differently",
     "top" CRLF "[RED]" + std::string(80, 'x') + CRLF "next" CRLF,
     {},
     "in:2:1: warning: the DOS console and a VT100 terminal show this file differently from row "
     "3, column 1: a full row ended by a line end: the DOS console has gone on to the next row "
     "at the last column, and the line end moves down once more [-Wterminal]\n"
     "    2 | [RED]" +
         std::string(80, 'x') +
         "\n"
         "      | ^\n"},
    {"a source whose row stops short of the last column",
     "top" CRLF "[RED]" + std::string(79, 'x') + CRLF "next" CRLF,
     {},
     ""},
};

std::vector<std::string> Arguments(const Case& c) {
  std::vector<std::string> args = c.options;
  args.push_back("in");
  return args;
}

}  // namespace

TEST(Korvacheck, EachKindOfWarning) {
  for (const Case& c : kCases) {
    TempDir dir;
    dir.Write("in", c.file);
    RunResult r = RunProgram(kCheck, Arguments(c), dir.path());
    // The warnings of a case are all of one kind.
    size_t count = 0;
    for (size_t at = 0; (at = c.warnings.find(": warning: ", at)) != std::string::npos; ++at)
      ++count;
    std::string summary = "No warnings in 1 file.\n";
    if (count != 0) {
      size_t name = c.warnings.find("[-W") + 3;
      summary = std::to_string(count) + (count == 1 ? " warning" : " warnings") +
                " in 1 file: " + std::to_string(count) + " " +
                c.warnings.substr(name, c.warnings.find(']', name) - name) + "\n";
    }
    // After the summary, a display file that loses part of its picture
    // gets its note, and a file that the two kinds of terminal show
    // differently its own.
    std::string expected = c.warnings + summary;
    EXPECT_EQ(r.out.substr(0, expected.size()), expected) << c.what;
    std::string rest = r.out.substr(std::min(expected.size(), r.out.size()));
    EXPECT_TRUE(rest.empty() || rest.find("in: note: UNKORVA loses part") == 0 ||
                rest.find("in: note: the DOS console and a VT100 terminal") == 0)
        << c.what;
    EXPECT_EQ(r.status, count == 0 ? 0 : 1) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
  }
}

// Each argument warning says what KORVA writes for the token and what
// UNKORVA then gives back, and both programs, run on the line, do just that.
TEST(Korvacheck, AnArgumentWarningSaysWhatKorvaWritesAndWhatUnkorvaGivesBack) {
  const struct {
    const char* line;
    const char* warning;  // after "in:1:COLUMN: warning: "
    const char* display;  // KORVA's line
    const char* back;     // UNKORVA's line
  } cases[] = {
      // A separator other than ",": the digits run together and the
      // second number is missing, which UNKORVA reads past text and all.
      {"[GOTOXY(5;10)]b",
       "[GOTOXY(5;10)]: only a \",\" parts the numbers, so their digits run together; KORVA "
       "writes ESC[510;H, which UNKORVA drops with the whole line, its text included",
       ESC "[510;Hb", ""},
      {"a[GOTOXY(5 10)]b",
       "[GOTOXY(5 10)]: only a \",\" parts the numbers, so their digits run together; KORVA "
       "writes ESC[510;H, which UNKORVA drops with the rest of the line, its text included",
       "a" ESC "[510;Hb", "a"},
      {"x[GOTOXY(5;10)]bcd",
       "[GOTOXY(5;10)]: only a \",\" parts the numbers, so their digits run together; KORVA "
       "writes ESC[510;H, which UNKORVA drops with \"b\" after it",
       "x" ESC "[510;Hbcd", "xcd"},
      // A number missing.
      {"[GOTOXY(,5)]abc",
       "[GOTOXY(,5)]: GOTOXY without its first number; KORVA writes ESC[;5H, which UNKORVA "
       "gives back as the text \"5H\"",
       ESC "[;5Habc", "5Habc"},
      {"[GOTOXY(5,)]abc",
       "[GOTOXY(5,)]: GOTOXY without its second number; KORVA writes ESC[5;H, which UNKORVA "
       "drops with \"a\" after it",
       ESC "[5;Habc", "bc"},
      {"[UP()]abc", "[UP()]: UP without its number; KORVA writes ESC[A, which UNKORVA drops",
       ESC "[Aabc", "abc"},
      // Numbers too many, or run together.
      {"[GOTOXY(1,2,3)]",
       "[GOTOXY(1,2,3)]: GOTOXY takes two numbers; the third runs into the second; KORVA writes "
       "ESC[1;23H",
       ESC "[1;23H", "[GOTOXY(1,23)]"},
      {"[GOTOXY(1;2,3)]",
       "[GOTOXY(1;2,3)]: the digits before the \",\" run together; KORVA writes ESC[12;3H",
       ESC "[12;3H", "[GOTOXY(12,3)]"},
      {"[UP(3,4)]x", "[UP(3,4)]: UP takes one number and \",4\" is dropped; KORVA writes ESC[3A",
       ESC "[3Ax", "[UP(3)]x"},
      {"[RIGHT(2;3)]", "[RIGHT(2;3)]: the digits of (2;3) run together; KORVA writes ESC[23C",
       ESC "[23C", "[RIGHT(23)]"},
      // Bytes that are dropped.
      {"[LEFT(-3)]",
       "[LEFT(-3)]: a number cannot be negative, and the \"-\" is dropped; KORVA writes ESC[3D",
       ESC "[3D", "[LEFT(3)]"},
      {"[GOTOXY(5, 10)]",
       "[GOTOXY(5, 10)]: the spaces in (5, 10) are dropped; KORVA writes ESC[5;10H", ESC "[5;10H",
       "[GOTOXY(5,10)]"},
      {"[DOWN(1234)]",
       "[DOWN(1234)]: only the first 3 digits of an argument are kept; KORVA writes ESC[123B",
       ESC "[123B", "[DOWN(123)]"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("IN.SRC", std::string(c.line) + CRLF);
    RunResult r = RunProgram(kCheck, {"-fno-caret-diagnostics", "IN.SRC"}, dir.path());
    std::string column = std::to_string(std::string(c.line).find('[') + 1);
    EXPECT_EQ(r.out, "IN.SRC:1:" + column + ": warning: " + c.warning +
                         " [-Wargument]\n1 warning in 1 file: 1 argument\n")
        << c.line;
    RunProgram(KORVA_PATH, {"IN.SRC", "OUT.ANS", "/a", "/o"}, dir.path());
    EXPECT_EQ(dir.Read("OUT.ANS"), std::string(c.display) + CRLF) << c.line;
    RunProgram(UNKORVA_PATH, {"OUT.ANS", "BACK.SRC"}, dir.path());
    EXPECT_EQ(dir.Read("BACK.SRC"), std::string(c.back) + CRLF) << c.line;
  }
}

// The round trip compiles a line as KORVA does, its includes read, so that
// what it quotes is what UNKORVA gives.
TEST(Korvacheck, TheRoundTripOfALineTakesInItsIncludes) {
  TempDir dir;
  dir.Write("IN.SRC", "[CLS][INCLUDE head.src]x" CRLF "[INCLUDE two.src][INCLUDE head.src]" CRLF);
  dir.Write("head.src", "HEAD" CRLF);
  dir.Write("two.src", "A" CRLF "B");
  RunResult r = RunProgram(kCheck, {"-r", "-fno-caret-diagnostics", "IN.SRC"}, dir.path());
  RunProgram(KORVA_PATH, {"IN.SRC", "OUT.ANS", "/a", "/o"}, dir.path());
  RunProgram(UNKORVA_PATH, {"OUT.ANS", "BACK.SRC"}, dir.path());
  EXPECT_EQ(dir.Read("BACK.SRC"), "[CLS]HEADx" CRLF "ABHEAD" CRLF);
  EXPECT_EQ(r.out,
            "IN.SRC:1:1: warning: the line does not come back as written: \"[CLS][INCLUDE "
            "head.src]x\" comes back from UNKORVA as \"[CLS]HEADx\" [-Wroundtrip]\n"
            "IN.SRC:2:1: warning: the line does not come back as written: \"[INCLUDE "
            "two.src][INCLUDE head.src]\" comes back from UNKORVA as \"ABHEAD\" [-Wroundtrip]\n"
            "2 warnings in 1 file: 2 roundtrip\n");
  // The includes are still named as read, once each.
  r = RunProgram(kCheck, {"-r", "-M", "IN.SRC"}, dir.path());
  EXPECT_EQ(r.out, "IN.ANS: IN.SRC head.src two.src\n");
}

TEST(Korvacheck, ADisplayFileThatLosesPartOfItsPictureGetsTheWayToBringItIn) {
  TempDir dir;
  dir.Write("ART.ANS", "a" ESC "[A" CRLF);
  dir.Write("kept.ans", "a" CRLF "\x1a" + SauceRecordBytes({}));
  dir.Write("it's art", std::string(300, 'x') + CRLF);
  RunResult r =
      RunProgram(kCheck, {"-d", "-Wno-dropped", "ART.ANS", "kept.ans", "it's art"}, dir.path());
  EXPECT_EQ(r.out.substr(r.out.find("3 warnings in 3 files")),
            "3 warnings in 3 files: 1 long-line, 1 sauce, 1 line-break\n"
            "it's art: note: UNKORVA loses part of this file's picture; korvaview --src -o "
            "'it'\\''s art.src' 'it'\\''s art' writes a source that KORVA compiles back to the "
            "same picture\n");
  EXPECT_EQ(r.status, 1);
  // The dropped sequence, once reported, gives the note too; the command
  // never writes over a source of the display file's name, which may be
  // the one it was compiled from.
  r = RunProgram(kCheck, {"-d", "ART.ANS"}, dir.path());
  EXPECT_NE(r.out.find("ART.ANS: note: UNKORVA loses part of this file's picture; korvaview --src "
                       "-o ART.SRC ART.ANS writes"),
            std::string::npos)
      << r.out;
  dir.Write("ART.SRC", "[CLS]");
  r = RunProgram(kCheck, {"-d", "ART.ANS"}, dir.path());
  EXPECT_NE(r.out.find("korvaview --src -o ART-2.SRC ART.ANS writes"), std::string::npos) << r.out;
}

TEST(Korvacheck, IncludeFilesAreCheckedWhereKorvaReadsThem) {
  TempDir dir;
  dir.Write("main", "a[INCLUDE inc]b" CRLF "abcdef[INCLUDE long]gh" CRLF "abc[INCLUDE long]de" CRLF
                    "[INCLUDE " ESC "c]" CRLF);
  dir.Write("inc", "[INCLUDE x][what][RED]" CRLF);
  dir.Write("long", std::string(250, 'l'));
  dir.Write(ESC "c", "[x]");
  RunResult r = RunProgram(kCheck, {"--ansi", "main"}, dir.path());
  // Each with the include's own line. One display line: 6 bytes, 250 from
  // the include, of which the 250th is the first lost, and 2; the next one,
  // of 255 bytes, fits.
  const std::string before_cut =
      "inc:1:1: warning: INCLUDE inside an include file is ignored: includes do not nest "
      "[-Winclude]\n"
      "    1 | [INCLUDE x][what][RED]\n"
      "      | ^\n"
      "inc:1:12: warning: [what] in an include file is no keyword and leaves nothing: while an "
      "include runs, bracketed text vanishes [-Winclude-text]\n"
      "    1 | [INCLUDE x][what][RED]\n"
      "      |            ^\n"
      "long:1:250: warning: the display line grows past 255 bytes and is cut: 3 bytes lost "
      "[-Wdisplay-cut]\n";
  const std::string cut =
      "    1 | " + std::string(250, 'l') + "\n      | " + std::string(249, ' ') + "^\n";
  // The include's name is shown as text.
  const std::string after_cut =
      "^[c:1:1: warning: [x] in an include file is no keyword and leaves nothing: while an "
      "include runs, bracketed text vanishes [-Winclude-text]\n"
      "    1 | [x]\n"
      "      | ^\n"
      "4 warnings in 1 file: 2 include-text, 1 display-cut, 1 include\n";
  EXPECT_EQ(r.out, before_cut + cut + after_cut);
  EXPECT_EQ(r.status, 1);
}

// At most 100 warnings of one kind for each file checked, its include's
// counted with its own, then a note of how many more; the summary counts
// them all.
TEST(Korvacheck, AtMostAHundredWarningsOfAKindForEachFile) {
  TempDir dir;
  std::string main, include;
  for (int i = 0; i < 60; ++i) main += std::string(256, 'm') + CRLF;
  main += "[INCLUDE inc]" CRLF "[USRNAME]" CRLF;
  for (int i = 0; i < 60; ++i) include += std::string(256, 'i') + CRLF;
  dir.Write("main", main);
  dir.Write("inc", include);
  dir.Write("other", std::string(256, 'o') + CRLF);
  const std::string kSummary = "122 warnings in 2 files: 121 long-line, 1 unknown-keyword\n";
  const struct {
    std::vector<std::string> options;
    size_t written;    // of the 120 long lines of main and its include
    std::string last;  // the last of them written
    std::string note;  // after main's warnings
  } cases[] = {
      {{}, 100, "inc:40:256:", "main: note: and 20 more warnings of kind long-line\n"},
      {{"--max-warnings=0"}, 120, "inc:60:256:", ""},
      {{"--max-warnings", "1"},
       1,
       "main:1:256:",
       "main: note: and 119 more warnings of kind long-line\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    for (const char* arg : {"-fno-caret-diagnostics", "main", "other"}) args.push_back(arg);
    RunResult r = RunProgram(kCheck, args, dir.path());
    std::string what = c.options.empty() ? "by default" : c.options[0];
    std::istringstream lines(r.out);
    std::vector<std::string> long_lines;
    for (std::string line; std::getline(lines, line);)
      if (line.ends_with("[-Wlong-line]") && !line.starts_with("other:"))
        long_lines.push_back(line);
    ASSERT_EQ(long_lines.size(), c.written) << what;
    EXPECT_TRUE(long_lines.back().starts_with(c.last)) << what << ": " << long_lines.back();
    // Then main's last line, its note, and the other file's warning, which
    // counts towards a limit of its own.
    std::string tail =
        "main:62:1: warning: [USRNAME] is no keyword and stays as text; did you "
        "mean [USERNAME]? [-Wunknown-keyword]\n" +
        c.note + "other:1:256: ";
    EXPECT_NE(r.out.find(long_lines.back() + "\n" + tail), std::string::npos) << what << r.out;
    EXPECT_TRUE(r.out.ends_with(kSummary)) << what;
    EXPECT_EQ(r.status, 1) << what;
  }
}

// -Werror and its kin as GCC takes them: an option for one kind is stronger
// than -Werror, and of those for one kind the last counts. Errors end the
// run with status 1, as warnings do, so that make stops on either.
TEST(Korvacheck, WarningsMadeErrors) {
  TempDir dir;
  dir.Write("in", "[USRNAME][INCLUDE gone]" CRLF);
  const std::string kUnknown =
      ": [USRNAME] is no keyword and stays as text; did you mean [USERNAME]? ";
  const std::string kMissing = ": include file \"gone\" not found; nothing is included ";
  const struct {
    std::vector<std::string> options;
    std::string out;
  } cases[] = {
      {{"-Werror=include"},
       "in:1:1: warning" + kUnknown + "[-Wunknown-keyword]\n" + "in:1:10: error" + kMissing +
           "[-Werror=include]\n" +
           "1 error and 1 warning in 1 file: 1 unknown-keyword, 1 include\n"},
      {{"-Werror"},
       "in:1:1: error" + kUnknown + "[-Werror=unknown-keyword]\n" + "in:1:10: error" + kMissing +
           "[-Werror=include]\n" + "2 errors in 1 file: 1 unknown-keyword, 1 include\n"},
      {{"-Wno-error=include", "-Werror"},
       "in:1:1: error" + kUnknown + "[-Werror=unknown-keyword]\n" + "in:1:10: warning" + kMissing +
           "[-Winclude]\n" + "1 error and 1 warning in 1 file: 1 unknown-keyword, 1 include\n"},
      {{"-Werror", "-Wno-error"},
       "in:1:1: warning" + kUnknown + "[-Wunknown-keyword]\n" + "in:1:10: warning" + kMissing +
           "[-Winclude]\n" + "2 warnings in 1 file: 1 unknown-keyword, 1 include\n"},
      // -Werror=NAME turns the kind on; -Wno-NAME after it off again.
      {{"-Wno-include", "-Werror=include", "-Wno-unknown-keyword"},
       "in:1:10: error" + kMissing + "[-Werror=include]\n" + "1 error in 1 file: 1 include\n"},
      {{"-Werror=include", "-Wno-include", "-Wno-unknown-keyword", "-Wunknown-keyword"},
       "in:1:1: warning" + kUnknown + "[-Wunknown-keyword]\n" +
           "1 warning in 1 file: 1 unknown-keyword\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back("-fno-caret-diagnostics");
    args.push_back("in");
    RunResult r = RunProgram(kCheck, args, dir.path());
    EXPECT_EQ(r.out, c.out) << c.options[0] << " " << c.options.size();
    EXPECT_EQ(r.status, 1) << c.options[0];
  }
}

// Where an include leads on disk counts, not only how it is written: a link
// out of the board's files is outside them, a detour that stays inside is
// not.
TEST(Korvacheck, AnIncludeThatLeadsOutsideTheBoardThroughALink) {
  TempDir board, elsewhere;
  elsewhere.Write("secret", "s" CRLF);
  mkdir((board / "sub").c_str(), 0755);
  board.Write("sub/inc", "i" CRLF);
  ASSERT_EQ(symlink((elsewhere / "secret").c_str(), (board / "out").c_str()), 0);
  ASSERT_EQ(symlink("inc", (board / "sub/in").c_str()), 0);
  board.Write("in", "[INCLUDE OUT][INCLUDE sub\\..\\sub\\in][INCLUDE ./sub/../SUB/INC]" CRLF);
  RunResult r = RunProgram(kCheck, {"in"}, board.path());
  EXPECT_EQ(r.out,
            "in:1:1: warning: include file \"OUT\" leads outside the current directory through a "
            "link, outside the board's files: whatever KORVA reads there, every caller sees "
            "[-Winclude-path]\n"
            "    1 | [INCLUDE OUT][INCLUDE sub\\..\\sub\\in][INCLUDE ./sub/../SUB/INC]\n"
            "      | ^\n"
            "1 warning in 1 file: 1 include-path\n");
}

TEST(Korvacheck, TheExamplesAreClean) {
  RunResult r = RunProgram(kCheck, {"welcome.src", "news.src"}, EXAMPLES_DIR);
  EXPECT_EQ(r.out, "No warnings in 2 files.\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Korvacheck, UsageAndErrors) {
  const std::string kTry = "Try 'korvacheck --help' for more information.\n";
  TempDir dir;
  dir.Write("in", "x" CRLF);
  dir.Write("a;b.src", "x" CRLF);
  struct {
    std::vector<std::string> args;
    int status;
    std::string out_start, err;
  } cases[] = {
      {{"--help"}, 0, "Usage: korvacheck [options] FILE...\n", ""},
      {{"--version"}, 0, "korvacheck 1.00\n", ""},
      // A wrong command line: one line that says so, not the whole usage.
      {{}, 2, "", "korvacheck: no file given\n" + kTry},
      {{"-Wno-nothing", "in"}, 2, "", "korvacheck: unknown warning kind 'no-nothing'\n" + kTry},
      {{"-Werror=nothing", "in"},
       2,
       "",
       "korvacheck: unknown warning kind 'error=nothing'\n" + kTry},
      {{"--bogus", "in"}, 2, "", "korvacheck: unrecognized option '--bogus'\n" + kTry},
      {{"-x", "in"}, 2, "", "korvacheck: invalid option -- 'x'\n" + kTry},
      {{"in", "-W"}, 2, "", "korvacheck: option requires an argument -- 'W'\n" + kTry},
      {{"--help=all"}, 2, "", "korvacheck: option '--help' doesn't allow an argument\n" + kTry},
      {{"-fbogus", "in"}, 2, "", "korvacheck: unrecognized option '-fbogus'\n" + kTry},
      // What was typed never talks to the terminal: a file named like an
      // option, as "korvacheck *" gives it, and an option's argument.
      {{"in", "--" ESC "]0;PWNED\a.src"},
       2,
       "",
       "korvacheck: unrecognized option '--^[]0;PWNED^G.src'\n" + kTry},
      {{"-" ESC, "in"}, 2, "", "korvacheck: invalid option -- '^['\n" + kTry},
      {{"-W" ESC "[31m", "in"}, 2, "", "korvacheck: unknown warning kind '^[[31m'\n" + kTry},
      {{"-f" ESC "[31m", "in"}, 2, "", "korvacheck: unrecognized option '-f^[[31m'\n" + kTry},
      {{"--max-warnings=-1", "in"},
       2,
       "",
       "korvacheck: --max-warnings wants a number, 0 for no limit\n" + kTry},
      {{"missing", "in"},
       2,
       "No warnings in 1 file.\n",
       "korvacheck: missing: cannot read: not found, or no regular file\n"},
      {{"no" ESC "]0;t\a", "in"},
       2,
       "No warnings in 1 file.\n",
       "korvacheck: no^[]0;t^G: cannot read: not found, or no regular file\n"},
      {{"--deps", "a;b.src", "in"},
       0,
       "IN.ANS: in\n",
       "korvacheck: a;b.src: no dependency line: make cannot take the name of the source or of its "
       "display file\n"},
  };
  for (const auto& c : cases) {
    RunResult r = RunProgram(kCheck, c.args, dir.path());
    std::string what = c.args.empty() ? "no arguments" : c.args[0];
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.out.substr(0, c.out_start.size()), c.out_start) << what;
    EXPECT_EQ(r.err, c.err) << what;
  }
}

// Warnings, the summary, dependency lines, help and version alike: a failed
// write ends the run with a line that says so and status 2.
TEST(Korvacheck, AFailedWriteOnStandardOutputEndsTheRun) {
  TempDir dir;
  dir.Write("in", "[USRNAME]" CRLF);
  dir.Write("clean", "x" CRLF);
  RunLimits full;
  full.output = "/dev/full";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"in"}, {"clean"}, {"--deps", "in"}, {"--help"}, {"--version"}}) {
    RunResult r = RunProgram(kCheck, args, dir.path(), "", full);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.err, "korvacheck: standard output: cannot write: No space left on device\n")
        << args[0];
  }
}

// An include that can be opened but not read, such as /proc/self/mem: a
// warning at the INCLUDE, the warnings before and after it all the same, and
// status 2, as the check could not see all of it. A dependency line names it
// all the same, and the failure goes to standard error.
TEST(Korvacheck, AnIncludeThatCannotBeReadIsAWarningAndTheCheckGoesOn) {
  TempDir dir;
  dir.Write("in", "[USRNAME]" CRLF "[INCLUDE /proc/self/mem]" CRLF "[CLS ]" CRLF);
  RunResult r = RunProgram(kCheck, {"in"}, dir.path());
  EXPECT_EQ(r.out,
            "in:1:1: warning: [USRNAME] is no keyword and stays as text; did you mean "
            "[USERNAME]? [-Wunknown-keyword]\n"
            "    1 | [USRNAME]\n"
            "      | ^\n"
            "in:2:1: warning: include file \"/proc/self/mem\" is in /proc, outside the board's "
            "files: whatever KORVA reads there, every caller sees [-Winclude-path]\n"
            "    2 | [INCLUDE /proc/self/mem]\n"
            "      | ^\n"
            "in:2:1: warning: include file \"/proc/self/mem\" cannot be read: Input/output error; "
            "KORVA stops here with a run-time error and writes no display file [-Winclude]\n"
            "    2 | [INCLUDE /proc/self/mem]\n"
            "      | ^\n"
            "in:3:1: warning: [CLS ] is no keyword and stays as text; did you mean [CLS]? "
            "[-Wunknown-keyword]\n"
            "    3 | [CLS ]\n"
            "      | ^\n"
            "4 warnings in 1 file: 2 unknown-keyword, 1 include, 1 include-path\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 2);
  r = RunProgram(kCheck, {"--deps", "in"}, dir.path());
  EXPECT_EQ(r.out, "IN.ANS: in /proc/self/mem\n");
  EXPECT_EQ(r.err, "korvacheck: /proc/self/mem: cannot read: Input/output error\n");
  EXPECT_EQ(r.status, 2);
}

TEST(Korvacheck, RoundTripReportsWhatDoesNotComeBack) {
  TempDir dir;
  dir.Write("src", "[FSEDIT]x" CRLF "[CLS]y" CRLF);
  dir.Write("good", ESC "[0;31mx" CRLF);
  dir.Write("bad", "ab" CRLF ESC "[0;31;44mx" CRLF);
  RunResult r = RunProgram(kCheck, {"--roundtrip", "-Wno-roundtrip", "src"}, dir.path());
  EXPECT_EQ(r.out, "No warnings in 1 file.\n");
  r = RunProgram(kCheck, {"--roundtrip", "src"}, dir.path());
  EXPECT_EQ(r.out,
            "src:1:1: warning: [FSEDIT] comes back from UNKORVA as [FSED] [-Wroundtrip]\n"
            "    1 | [FSEDIT]x\n"
            "      | ^\n"
            "src:1:1: warning: the line does not come back as written: \"[FSEDIT]x\" comes back "
            "from UNKORVA as \"[FSED]x\" [-Wroundtrip]\n"
            "    1 | [FSEDIT]x\n"
            "      | ^\n"
            "2 warnings in 1 file: 2 roundtrip\n");
  r = RunProgram(kCheck, {"--roundtrip", "--display", "good", "bad"}, dir.path());
  // Three colours in one sequence come back as two sequences.
  EXPECT_EQ(r.out,
            "bad:2:7: warning: the file does not come back as it was through UNKORVA and KORVA "
            "/a: \";44mx^M^J\" comes back as \"mESC[44mx^M^J\" [-Wroundtrip]\n"
            "    2 | ESC[0;31;44mx\n"
            "      |         ^\n"
            "1 warning in 2 files: 1 roundtrip\n"
            "bad: note: UNKORVA loses part of this file's picture; korvaview --src -o bad.src bad "
            "writes a source that KORVA compiles back to the same picture\n");
}

namespace {

// The seconds a run takes, the best of three.
// The processor time of the best of three runs: what a busy machine does
// besides does not count in it, as it would in the time on the clock.
double BestSeconds(const std::vector<std::string>& args, const TempDir& dir) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i)
    best = std::min(best, RunProgram(kCheck, args, dir.path()).cpu_seconds);
  return best;
}

}  // namespace

// Work that grows with the input as the input grows: four times the input
// takes about four times as long, not sixteen.
TEST(Korvacheck, TimeGrowsAsTheInput) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    size_t lines;
    // Writes "in" and what it includes, with `n` lines of each.
    void (*write)(const TempDir& dir, size_t n);
  } cases[] = {
      {"an include's warnings after many of the main file's",
       {"--ansi", "in"},
       80000,
       [](const TempDir& dir, size_t n) {
         std::string main, include;
         for (size_t i = 0; i < n; ++i) main += "[RED(3)]" CRLF;
         for (size_t i = 0; i < n; ++i) include += "[what]" CRLF;
         dir.Write("in", main + "[INCLUDE inc]" CRLF);
         dir.Write("inc", include);
       }},
      {"one include file by many names",
       {"--deps", "in"},
       8000,
       [](const TempDir& dir, size_t n) {
         const std::string name = "abcdefghijklmnopqrst.src";
         dir.Write(name, "i" CRLF);
         std::string main;
         for (size_t i = 0; i < n; ++i) {
           std::string spelling = name;
           for (size_t k = 0; k < spelling.size(); ++k)
             if ((i >> k) & 1) spelling[k] = UpperCaseByte(spelling[k]);
           main += "[INCLUDE " + spelling + "]" CRLF;
         }
         dir.Write("in", main);
       }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    c.write(dir, c.lines);
    double small = BestSeconds(c.args, dir);
    c.write(dir, 4 * c.lines);
    double large = BestSeconds(c.args, dir);
    // Halfway between four times and sixteen: a busy machine slows the
    // larger run more, as its data falls out of the caches the others share.
    EXPECT_LT(large, 8 * small) << c.what << ": " << small << " s, then " << large << " s";
  }
}

// A fixture of each kind, with what korvacheck must say of it, line for line.
TEST(Korvacheck, FixturesWithOneOfEachFault) {
  const std::string dir = FIXTURES_DIR;
  const struct {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{"--no-ansi", "faults.src"}, "faults.src.expected"},
      {{"--display", "faults.ans"}, "faults.ans.expected"},
  };
  for (const auto& c : cases) {
    RunResult r = RunProgram(kCheck, c.args, dir);
    std::ifstream f(dir + "/" + c.expected, std::ios::binary);
    std::stringstream expected;
    expected << f.rdbuf();
    EXPECT_EQ(r.out, expected.str()) << c.expected;
    EXPECT_EQ(r.status, 1) << c.expected;
  }
}

TEST(Korvacheck, ColoursOnATerminalOnly) {
  TempDir dir;
  dir.Write("in", "[USRNAME]" CRLF);
  TerminalSession session(kCheck, {"in"}, dir.path());
  EXPECT_EQ(session.Wait(), 1);
  EXPECT_NE(session.screen().find("\x1b[1min:1:1:\x1b[0m \x1b[1;35mwarning:\x1b[0m"),
            std::string::npos)
      << session.screen();
  EXPECT_NE(session.screen().find("      | \x1b[1;32m^\x1b[0m"), std::string::npos)
      << session.screen();
  RunResult piped = RunProgram(kCheck, {"in"}, dir.path());
  EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
}

// korvacheck -d suggests a command for a display file that UNKORVA loses
// part of; pasted into a shell, it reads that file, and writes the source
// beside it, whatever the name holds: a leading "-", quotes, spaces, a
// command substitution, a line feed, a byte of no UTF-8.
// What a terminal warning says: the first cell that differs, and the byte
// or sequence where the DOS console and a VT100 terminal parted, at its
// place in the file.
TEST(Korvacheck, TheTerminalWarningSaysWhereAndWhyTheTwoKindsOfTerminalPart) {
  const std::string full(80, 'x');
  const std::string differently =
      "warning: the DOS console and a VT100 terminal show this file differently from ";
  const struct {
    const char* what;
    std::string file;
    std::string warning;  // after "in:"
  } cases[] = {
      {"a full row ended by a line end", "a" CRLF + full + CRLF "b" CRLF,
       "2:81: " + differently +
           "row 3, column 1: a full row ended by a line end: the DOS console has gone on to the "
           "next row at the last column, and the line end moves down once more"},
      {"a move right after a full row", full + ESC "[5Cy" CRLF,
       "1:81: " + differently +
           "row 1, column 80: a move right (ESC[5C) after a full row: the DOS console makes it "
           "on the next row, a VT100 terminal on the full one"},
      {"a move up after a full row", full + ESC "[Ay" CRLF,
       "1:81: " + differently +
           "row 1, column 1: ESC[A after a full row: the DOS console has gone on to the next "
           "row, a VT100 terminal is still at the last column"},
      {"a TAB over text", "abcdefghij" ESC "[10D\tk" CRLF,
       "1:16: " + differently +
           "row 1, column 1: a TAB, which the DOS console writes as spaces and a VT100 terminal "
           "moves over"},
      {"a bright colour", "ab" ESC "[1;93mc" CRLF,
       "1:3: " + differently +
           "row 1, column 3: colours the PC's console lacks (ESC[1;93m): SGR 90-107 change "
           "nothing there"},
      {"an RGB colour", ESC "[38;2;255;128;0mx" CRLF,
       "1:1: " + differently +
           "row 1, column 1: colours the PC's console lacks (ESC[38;2;255;128;0m): 256 colours "
           "and RGB change nothing there"},
      {"a colour that the two read differently", ESC "[1mA" ESC "[22mB" CRLF,
       "1:6: " + differently +
           "row 1, column 2: a colour sequence that the two read differently (ESC[22m)"},
      {"a clear away from home", "abc" CRLF "de" ESC "[2Jf" CRLF,
       "2:3: " + differently +
           "row 1, column 1 of screen 2 (after a clear): a clear (ESC[2J) that homes the cursor "
           "on the DOS console and leaves it where it is on a VT100 terminal"},
      {"the PAUSE prompt up to the last column", std::string(52, 'x') + "\x01y" CRLF,
       "1:53: " + differently +
           "row 1, column 53: what the BBS writes for its code ^A (a prompt, or the caller's "
           "data), which the two show differently"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("in", c.file);
    RunResult r =
        RunProgram(kCheck, {"-d", "-Wno-dropped", "-fno-caret-diagnostics", "in"}, dir.path());
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "in:" + c.warning + " [-Wterminal]") << c.what;
    EXPECT_EQ(r.status, 1) << c.what;
  }
}

TEST(Korvacheck, TheTerminalWarningOfASourceStandsAtTheLineWhoseBytesPart) {
  TempDir dir;
  // The include's row, the one line of its own after the INCLUDE, is full.
  dir.Write("inc", "[BLUE]" + std::string(80, '=') + CRLF);
  dir.Write("in", "[CLS]top" CRLF "[INCLUDE inc]" CRLF "next" CRLF);
  RunResult r = RunProgram(kCheck, {"in"}, dir.path());
  EXPECT_EQ(r.out,
            "in:2:1: warning: the DOS console and a VT100 terminal show this file differently "
            "from row 3, column 1: a full row ended by a line end: the DOS console has gone on "
            "to the next row at the last column, and the line end moves down once more "
            "[-Wterminal]\n"
            "    2 | [INCLUDE inc]\n"
            "      | ^\n"
            "1 warning in 1 file: 1 terminal\n"
            "in: note: the DOS console and a VT100 terminal show this file differently; "
            "korvaview --source --ans -o in.ans in writes a display file that shows the same on "
            "both\n");
  EXPECT_EQ(r.status, 1);
  // As the other kinds: off, and an error.
  r = RunProgram(kCheck, {"-Wno-terminal", "in"}, dir.path());
  EXPECT_EQ(r.out, "No warnings in 1 file.\n");
  EXPECT_EQ(r.status, 0);
  r = RunProgram(kCheck, {"-Werror=terminal", "-fno-caret-diagnostics", "in"}, dir.path());
  EXPECT_EQ(r.out.substr(0, r.out.find(':', 10)), "in:2:1: error");
  EXPECT_NE(r.out.find("[-Werror=terminal]\n1 error in 1 file: 1 terminal\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.status, 1);
}

TEST(Korvacheck, TheTerminalNoteGivesTheBringInThatWritesANewFile) {
  const std::string path = std::filesystem::path(KORVAVIEW_PATH).parent_path().string();
  const std::string tab = "abcdefghij" ESC "[10D\tk" CRLF;
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> files;  // there before the check; the first is checked
    std::string command, written;
  } cases[] = {
      {{"-d"}, {"ART.ANS"}, "korvaview --ans -o ART-2.ANS ART.ANS", "ART-2.ANS"},
      {{"-d"}, {"art", "art.ans"}, "korvaview --ans -o art-2.ans art", "art-2.ans"},
      {{}, {"welcome.src"}, "korvaview --source --ans -o welcome.ans welcome.src", "welcome.ans"},
      {{},
       {"welcome.src", "welcome.ans"},
       "korvaview --source --ans -o welcome-2.ans welcome.src",
       "welcome-2.ans"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const std::string& name : c.files) dir.Write(name, tab);
    std::vector<std::string> args = c.args;
    args.push_back(c.files[0]);
    RunResult check = RunProgram(kCheck, args, dir.path());
    const std::string note = c.files[0] +
                             ": note: the DOS console and a VT100 terminal show this file "
                             "differently; " +
                             c.command + " writes a display file that shows the same on both\n";
    ASSERT_EQ(check.out.substr(check.out.size() - std::min(check.out.size(), note.size())), note)
        << check.out;
    RunResult run =
        RunProgram("/bin/bash", {"-c", "PATH='" + path + "':$PATH; " + c.command}, dir.path());
    EXPECT_EQ(run.status, 0) << c.command << "\n" << run.err;
    EXPECT_EQ(dir.List().size(), c.files.size() + 1) << c.command;
    EXPECT_FALSE(dir.Read(c.written).empty()) << c.command;
    for (const std::string& name : c.files) EXPECT_EQ(dir.Read(name), tab) << c.command;
  }
}

// Over the real files: the warning, with its note, on each file whose
// pictures on the DOS console and on a VT100 terminal, each kind played on
// its own, differ, and on no other.
TEST(Korvacheck, RealArtGetsTheTerminalWarningExactlyWhereTheTwoKindsDiffer) {
  REAL_ART_FILES_OR_SKIP(files);
  std::vector<std::string> args = {"-d", "-fno-caret-diagnostics"};
  args.insert(args.end(), files.begin(), files.end());
  RunResult r = RunProgram(kCheck, args, "/");
  ASSERT_NE(r.status, 2) << r.err;
  size_t warned = 0;
  for (const std::string& path : files) {
    std::string bytes = ReadFileBytes(path);
    ScreenSetup setup = SetupOf(bytes);
    TerminalDifference truth;
    bool differs = FirstDifference(PictureOf(bytes, kDosTerminal, setup),
                                   PictureOf(bytes, kVt100Terminal, setup), &truth);
    std::string cell = " differently from row " + std::to_string(truth.row) + ", column " +
                       std::to_string(truth.column);
    size_t at = r.out.find("\n" + path + ":");
    bool warning = false;
    for (; at != std::string::npos; at = r.out.find("\n" + path + ":", at + 1)) {
      std::string line = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
      if (line.find("[-Wterminal]") == std::string::npos) continue;
      warning = true;
      EXPECT_NE(line.find(cell), std::string::npos) << line;
    }
    EXPECT_EQ(warning, differs) << path;
    EXPECT_EQ(
        r.out.find(path + ": note: the DOS console and a VT100 terminal") != std::string::npos,
        differs)
        << path;
    warned += warning;
  }
  EXPECT_GT(warned, 0u);
  EXPECT_LT(warned, files.size());
  std::cout << warned << " of " << files.size() << " real files get the terminal warning\n";
}

TEST(Korvacheck, TheBringInCommandReadsTheFileCheckedAndWritesItsSource) {
  const struct {
    std::string name, source;  // the file checked, the source written
    std::string words;         // the two names in the command
  } cases[] = {
      {"art.ans", "art.src", "art.src art.ans"},
      {"-o.ans", "-o.src", "./-o.src ./-o.ans"},
      {"--info.ans", "--info.src", "./--info.src ./--info.ans"},
      {"-", "-.src", "./-.src ./-"},
      {"it's art", "it's art.src", "'it'\\''s art.src' 'it'\\''s art'"},
      {"$(touch pwned).ans", "$(touch pwned).src", "'$(touch pwned).src' '$(touch pwned).ans'"},
      {"a\nb.ans", "a\nb.src", "$'a\\x0Ab.src' $'a\\x0Ab.ans'"},
      {"\x9b'.ans", "\x9b'.src", "$'\\x9B\\'.src' $'\\x9B\\'.ans'"},
      {"caf\xC3\xA9 *.ans", "caf\xC3\xA9 *.src", "'caf\xC3\xA9 *.src' 'caf\xC3\xA9 *.ans'"},
  };
  // A sequence that UNKORVA drops.
  const std::string art = "a" ESC "[A" CRLF;
  const std::string path = std::filesystem::path(KORVAVIEW_PATH).parent_path().string();
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write(c.name, art);
    RunResult check = RunProgram(kCheck, {"-d", "--", c.name}, dir.path());
    const std::string before = "; korvaview", after = " writes a source";
    size_t start = check.out.find(before);
    size_t end = check.out.find(after);
    ASSERT_NE(start, std::string::npos) << Hex(c.name) << "\n" << check.out;
    ASSERT_NE(end, std::string::npos) << Hex(c.name) << "\n" << check.out;
    std::string command = check.out.substr(start + 2, end - start - 2);
    EXPECT_EQ(command, "korvaview --src -o " + c.words) << Hex(c.name);
    // $'...' is bash's, not every sh's. What standard input holds must not
    // be read.
    RunResult run = RunProgram("/bin/bash", {"-c", "PATH='" + path + "':$PATH; " + command},
                               dir.path(), "[RED]not the file" CRLF);
    EXPECT_EQ(run.status, 0) << command << "\n" << run.err;
    std::vector<std::string> expected = {c.name, c.source};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.List(), expected) << command;
    RunResult source = RunProgram(KORVAVIEW_PATH, {"--src", "./" + c.name}, dir.path());
    EXPECT_EQ(source.status, 0) << command;
    EXPECT_TRUE(dir.Read(c.source) == source.out) << command;
  }
  // A name that is there as a link to no file, which korvaview refuses to
  // follow, is not suggested.
  TempDir dir;
  dir.Write("art.ans", art);
  ASSERT_EQ(symlink("gone/planted.src", (dir / "art.src").c_str()), 0);
  RunResult r = RunProgram(kCheck, {"-d", "art.ans"}, dir.path());
  EXPECT_NE(r.out.find("korvaview --src -o art-2.src art.ans writes"), std::string::npos) << r.out;
}
