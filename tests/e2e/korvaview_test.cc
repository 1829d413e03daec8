// korvaview end to end: the built program run on small fixture files in a
// temporary directory, its output compared byte for byte with stored pages,
// and its prompts answered on a pseudo-terminal.
//
// After a deliberate change to what the pages look like, run the tests once
// with KORVAVIEW_UPDATE_GOLDEN=1 to store the new pages, and read the diff.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kView = KORVAVIEW_PATH;
const std::string kFixtures = std::string(FIXTURES_DIR) + "/korvaview/";

// A temporary directory holding the fixtures, so that includes are found
// where KORVA finds them: beside the source, named as written.
void CopyFixtures(const TempDir& dir) {
  for (const char* name : {"screens.src", "menu.inc", "art.ans"})
    dir.Write(name, ReadFileBytes(kFixtures + name));
}

// A page with the font it carries left out, so that a stored page does not
// hold a copy of the font file and does not change with its version.
std::string WithoutFont(std::string page) {
  const std::string kData = "base64,";
  size_t at = page.find(kData);
  if (at == std::string::npos) return page;
  size_t end = page.find(')', at);
  page.replace(at + kData.size(), end - at - kData.size(), "...");
  return page;
}

}  // namespace

TEST(Korvaview, OutputsMatchTheStoredPages) {
  const struct {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{"--html", "--source", "screens.src"}, "screens.html"},
      {{"--text", "-s", "screens.src"}, "screens.txt"},
      {{"--terminal", "-s", "screens.src"}, "screens.term"},
      // Not on a terminal, the modem's speed changes nothing.
      {{"--terminal", "--baud=300", "-s", "screens.src"}, "screens.term"},
      {{"--html", "art.ans"}, "art.html"},
      {{"--text", "art.ans"}, "art.txt"},
      {{"--text", "--columns=20", "--rows=4", "art.ans"}, "art_20x4.txt"},
  };
  bool update = getenv("KORVAVIEW_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : cases) {
    TempDir dir;
    CopyFixtures(dir);
    RunResult r = RunProgram(kView, c.args, dir.path());
    EXPECT_EQ(r.status, 0) << c.expected << "\n" << r.err;
    EXPECT_EQ(r.err, "") << c.expected;
    std::string out = WithoutFont(r.out);
    if (update) std::ofstream(kFixtures + c.expected, std::ios::binary) << out;
    EXPECT_EQ(out, ReadFileBytes(kFixtures + c.expected)) << c.expected;
  }
}

TEST(Korvaview, CallerDataAndCompilingAsKorvaDoes) {
  TempDir dir;
  dir.Write("in.src", "[CLS][RED]Hi [USERNAME], [FNAME] of [CITYSTAT]." CRLF);
  RunResult r = RunProgram(
      kView,
      {"--text", "-s", "--set", "USERNAME=Jos\xC3\xA9 Ruiz", "--set=fname=Jos\xC3\xA9", "in.src"},
      dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Hi Jos\xC3\xA9 Ruiz, Jos\xC3\xA9 of Springfield, IL.\n");
  // Without ANSI, as KORVA without /a: the ANSI keywords leave nothing.
  dir.Write("ansi.src", "[GOTOXY(3,5)]x[CLRSCN]y" CRLF);
  EXPECT_EQ(RunProgram(kView, {"--text", "-s", "ansi.src"}, dir.path()).out, "\n\n    x\n\f\ny\n");
  EXPECT_EQ(RunProgram(kView, {"--text", "-s", "--no-ansi", "ansi.src"}, dir.path()).out, "xy\n");
  // A display file from standard input, and one compiled there.
  EXPECT_EQ(RunProgram(kView, {"--text", "-"}, dir.path(),
                       "a\x06"
                       "Ab")
                .out,
            "aJane Doeb\n");
  EXPECT_EQ(RunProgram(kView, {"--text", "-s", "-"}, dir.path(), "[BAUD]").out, "33600\n");
}

// Each kind of terminal on a full row, CR LF and a bare LF: DOS's console
// and a canvas wrap at once and leave a blank row, a VT100 waits; a bare LF
// keeps the column but on a canvas. Without a kind, DOS's console.
TEST(Korvaview, EachTerminalKindShowsTheFileAsItDoes) {
  TempDir dir;
  const std::string row(80, 'x');
  dir.Write("in.ans", row + "\r\nab\ncd\r\n");
  const struct {
    std::vector<std::string> kind;
    std::string text;
  } cases[] = {
      {{}, row + "\n\nab\n  cd\n"},
      {{"--terminal-kind=vt100"}, row + "\nab\n  cd\n"},
      {{"--terminal-kind=dos"}, row + "\n\nab\n  cd\n"},
      {{"--terminal-kind", "canvas"}, row + "\n\nab\ncd\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.kind;
    args.insert(args.end(), {"--text", "in.ans"});
    RunResult r = RunProgram(kView, args, dir.path());
    std::string what = c.kind.empty() ? "no kind" : c.kind.back();
    EXPECT_EQ(r.status, 0) << what << ": " << r.err;
    EXPECT_EQ(r.out, c.text) << what;
  }
}

// The pictures of the last column in the docs are what each kind draws.
TEST(Korvaview, TheDocsShowWhatEachKindDraws) {
  bool update = getenv("KORVAVIEW_UPDATE_GOLDEN") != nullptr;
  for (const char* kind : {"dos", "vt100", "canvas"}) {
    TempDir dir;
    dir.Write("last_column.ans", ReadFileBytes(kFixtures + "last_column.ans"));
    RunResult r = RunProgram(kView,
                             {"--png", "--rows=5", std::string("--terminal-kind=") + kind, "-o",
                              "kind.png", "last_column.ans"},
                             dir.path());
    ASSERT_EQ(r.status, 0) << kind << ": " << r.err;
    std::string picture = std::string(DOC_DIR) + "/terminal-kind-" + kind + ".png";
    if (update) std::ofstream(picture, std::ios::binary) << ReadFileBytes(dir.path() + "/kind.png");
    EXPECT_EQ(ReadFileBytes(dir.path() + "/kind.png"), ReadFileBytes(picture)) << kind;
  }
}

// On real art, every kind shows every file, with the same notices as
// without a kind: the kind changes what the screen does, not how the file
// is read.
TEST(Korvaview, EveryTerminalKindShowsRealArt) {
  REAL_ART_FILES_OR_SKIP(files);
  TempDir dir;
  for (const std::string& file : files) {
    RunResult plain = RunProgram(kView, {"--text", file}, dir.path());
    for (const char* kind : {"dos", "vt100", "canvas"}) {
      RunResult r =
          RunProgram(kView, {"--text", std::string("--terminal-kind=") + kind, file}, dir.path());
      EXPECT_EQ(r.status, plain.status) << kind << " " << file;
      EXPECT_EQ(r.err, plain.err) << kind << " " << file;
      EXPECT_FALSE(r.out.empty()) << kind << " " << file;
    }
  }
}

// A source shown as a display file is its bracketed text; korvaview says
// so, once, for a file with keywords and no display code.
TEST(Korvaview, ASourceShownAsADisplayFileIsSaidToBeOne) {
  const std::string hint = "korvaview: in: looks like a source file; use --source to compile it\n";
  const struct {
    std::string file;
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {"[CLS][red]Hello [USERNAME]" CRLF "[GOTOXY(5,10)]x" CRLF, {"--text"}, hint},
      {"[INCLUDE news.src]" CRLF, {"--png", "-o", "out.png"}, hint},  // two passes, one notice
      {"[CLS]Hello" CRLF, {"--text", "-s"}, ""},
      {"[CLS]" ESC "[31mHello" CRLF, {"--text"}, ""},  // a display file that shows a bracket
      {"[Q] Quit  [M] Mail" CRLF, {"--text"}, ""},     // brackets, but no keyword
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("in", c.file);
    std::vector<std::string> args = c.options;
    args.push_back("in");
    RunResult r = RunProgram(kView, args, dir.path());
    if (c.options[0] == "--png" && r.err.find("fonts-pc") != std::string::npos) continue;
    EXPECT_EQ(r.status, 0) << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

// An image is drawn in two passes over its files; each notice of a file is
// told once all the same.
TEST(Korvaview, AnImageTellsEachNoticeOnce) {
  SauceFields broken;
  broken.width = 0;
  SauceFields code_page;
  code_page.font = "IBM VGA 866";
  const struct {
    std::string file;
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {"a" CRLF "\x1a" + SauceRecordBytes(broken),
       {},
       "korvaview: in: SAUCE record: width 0; the record is not used\n"},
      {"a" CRLF "\x1a" + SauceRecordBytes(code_page),
       {},
       "korvaview: in: the SAUCE record asks for code page 866; drawn in code page 437\n"},
      {"[INCLUDE gone.src]" CRLF,
       {"--source"},
       "korvaview: in: include file 'gone.src' not found\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("in", c.file);
    std::vector<std::string> args = c.options;
    for (const char* arg : {"--png", "-o", "out.png", "in"}) args.push_back(arg);
    RunResult r = RunProgram(kView, args, dir.path());
    if (r.err.find("fonts-pc") != std::string::npos) continue;
    EXPECT_EQ(r.status, 0) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

// Counts in the page's captions are said in words: "1 row", "2 rows".
TEST(Korvaview, APageCountsInWords) {
  const struct {
    int lines;
    const char* caption;
  } cases[] = {
      {25, "; 1 row scrolled off its top;"},
      {26, "; 2 rows scrolled off its top;"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string file;
    for (int i = 0; i < c.lines; ++i) file += "line" CRLF;
    dir.Write("in", file);
    RunResult r = RunProgram(kView, {"--html", "in"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.caption), std::string::npos) << c.lines;
  }
}

TEST(Korvaview, WritesTheOutputFileWholeOrNotAtAll) {
  TempDir dir;
  CopyFixtures(dir);
  dir.Write("page.html", "old");
  RunResult r = RunProgram(kView, {"--html", "-o", "page.html", "-s", "screens.src"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(WithoutFont(dir.Read("page.html")), ReadFileBytes(kFixtures + "screens.html"));
  EXPECT_EQ(dir.List(),
            (std::vector<std::string>{"art.ans", "menu.inc", "page.html", "screens.src"}));

  // Never over the file shown, by any of its names.
  symlink("art.ans", (dir / "link.ans").c_str());
  for (const char* name : {"art.ans", "./ART.ANS", "link.ans"}) {
    r = RunProgram(kView, {"--html", "-o", name, "art.ans"}, dir.path());
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_EQ(r.err,
              std::string("korvaview: ") + name + ": the output would replace the file art.ans\n");
  }
  // Nor over the file that standard input reads, which every output names
  // alike: "-" is no file's name.
  for (const char* format : {"--html", "--text", "--terminal", "--png", "--ans", "--src"}) {
    r = RunProgram("/bin/sh",
                   {"-c", std::string(kView) + " " + format + " -o ./ART.ANS - < art.ans"},
                   dir.path());
    EXPECT_EQ(r.status, 2) << format;
    EXPECT_EQ(r.err,
              "korvaview: ./ART.ANS: the output would replace the file read from standard "
              "input\n")
        << format;
    EXPECT_EQ(dir.Read("art.ans"), ReadFileBytes(kFixtures + "art.ans")) << format;
  }
  // A file named "-" is an input of its own, named as written.
  dir.Write("-", "x");
  r = RunProgram(kView, {"--ans", "-o", "-", "./-"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvaview: -: the output would replace the file ./-\n");

  for (const char* format : {"--text", "--html", "--terminal"}) {
    r = RunProgram(kView, {format, "--output=/dev/full", "art.ans"}, dir.path());
    EXPECT_EQ(r.status, 2) << format;
    EXPECT_EQ(r.err, "korvaview: /dev/full: cannot write: No space left on device\n") << format;
  }
  r = RunProgram(kView, {"--text", "-o", "no/such/dir/page.txt", "art.ans"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("korvaview: no/such/dir/page.txt: cannot write", 0), 0u) << r.err;
}

TEST(Korvaview, CommandLineErrorsAndStatuses) {
  const std::string kTry = "Try 'korvaview --help' for more information.\n";
  TempDir dir;
  dir.Write("in.ans", "x");
  dir.Write("in.src", "[INCLUDE gone.inc]x" CRLF);
  // Names from a file reach the terminal with nothing that could talk to it.
  dir.Write("esc.src",
            "[INCLUDE gone\x1b"
            "c\x9b.inc]x" CRLF);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out_start, err;
  } cases[] = {
      {{"--help"}, 0, "Usage: korvaview [options] FILE...\n", ""},
      {{"--version"}, 0, "korvaview 1.00\n", ""},
      {{"-V"}, 0, "korvaview 1.00\n", ""},
      {{"--text", "in.ans"}, 0, "x\n", ""},
      {{"--text", "-s", "in.src"},
       0,
       "x\n",
       "korvaview: in.src: include file 'gone.inc' not found\n"},
      {{"--text", "-s", "esc.src"},
       0,
       "x\n",
       "korvaview: esc.src: include file 'gone^[c\\x9B.inc' not found\n"},
      {{"--text", "missing.ans", "in.ans"},
       2,
       "x\n",
       "korvaview: missing.ans: cannot read: not found, or no regular file\n"},
      {{"--text", "--set", "CLS=x", "in.ans"},
       2,
       "",
       "korvaview: --set CLS=x: give NAME=VALUE, with NAME a keyword that the BBS fills in, "
       "such as USERNAME\n" +
           kTry},
      {{"--text", "--set", "USERNAME", "in.ans"},
       2,
       "",
       "korvaview: --set USERNAME: give NAME=VALUE, with NAME a keyword that the BBS fills in, "
       "such as USERNAME\n" +
           kTry},
      // What was typed never talks to the terminal: a file named like an
      // option, as "korvaview *" gives it, and an option's argument.
      {{"in.ans", "--" ESC "]0;PWNED\a.ans"},
       2,
       "",
       "korvaview: unrecognized option '--^[]0;PWNED^G.ans'\n" + kTry},
      {{"--set", ESC "[31mX=1", "in.ans"},
       2,
       "",
       "korvaview: --set ^[[31mX=1: give NAME=VALUE, with NAME a keyword that the BBS fills in, "
       "such as USERNAME\n" +
           kTry},
      {{"--columns=0", "in.ans"},
       2,
       "",
       "korvaview: --columns wants a number from 1 to 1000\n" + kTry},
      {{"--rows=1", "in.ans"}, 2, "", "korvaview: --rows wants a number from 2 to 1000\n" + kTry},
      {{"--rows=25x", "in.ans"}, 2, "", "korvaview: --rows wants a number from 2 to 1000\n" + kTry},
      {{"--baud=299", "in.ans"},
       2,
       "",
       "korvaview: --baud wants a number from 300 to 115200\n" + kTry},
      {{"--baud=115201", "in.ans"},
       2,
       "",
       "korvaview: --baud wants a number from 300 to 115200\n" + kTry},
      // A wrong option: what getopt says of it, not the whole usage text.
      {{"--frobnicate", "in.ans"}, 2, "", "korvaview: unrecognized option '--frobnicate'\n" + kTry},
      {{"-x", "in.ans"}, 2, "", "korvaview: invalid option -- 'x'\n" + kTry},
      {{"--columns"}, 2, "", "korvaview: option '--columns' requires an argument\n" + kTry},
      {{"--no", "in.ans"},
       2,
       "",
       "korvaview: option '--no' is ambiguous; possibilities: '--no-ansi' '--no-sauce' "
       "'--no-wait'\n" +
           kTry},
      {{}, 2, "", "korvaview: no file given\n" + kTry},
      {{"--terminal-kind=amiga", "in.ans"},
       2,
       "",
       "korvaview: --terminal-kind amiga: give dos, vt100 or canvas\n" + kTry},
      {{"--terminal-kind=DOS", "in.ans"},
       2,
       "",
       "korvaview: --terminal-kind DOS: give dos, vt100 or canvas\n" + kTry},
  };
  for (const auto& c : cases) {
    RunResult r = RunProgram(kView, c.args, dir.path());
    std::string what = c.args.empty() ? "no arguments" : c.args[0];
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.out.substr(0, c.out_start.size()), c.out_start) << what;
    EXPECT_EQ(r.err, c.err) << what;
  }
  EXPECT_NE(RunProgram(kView, {"--help"}, dir.path()).out.find("--baud=N"), std::string::npos);
}

TEST(KorvaviewTerminal, WaitsForAKeyAtPauseAndStopsOnNoAtMore) {
  TempDir dir;
  dir.Write("in.src", "Before[PAUSE]After" CRLF "[MOREON]1" CRLF "2" CRLF "3" CRLF "4" CRLF);
  {
    TerminalSession t(kView, {"--rows=4", "-s", "in.src"}, dir.path());
    ASSERT_TRUE(t.WaitFor("BeforePress any key to continue...")) << Hex(t.screen());
    EXPECT_EQ(t.screen().find("After"), std::string::npos);  // still waiting
    t.Type(" ");
    ASSERT_TRUE(t.WaitFor("More (Y/n)?")) << Hex(t.screen());
    t.Type("n");
    EXPECT_EQ(t.Wait(), 0);
    EXPECT_TRUE(t.TerminalRestored());
    EXPECT_EQ(t.screen().find("m3" ESC), std::string::npos) << Hex(t.screen());
  }
  {
    TerminalSession t(kView, {"--rows=4", "-s", "in.src"}, dir.path());
    ASSERT_TRUE(t.WaitFor("Press any key to continue...")) << Hex(t.screen());
    t.Type("\x03");
    EXPECT_EQ(t.Wait(), 128 + 2);
    EXPECT_TRUE(t.TerminalRestored());
    // The cursor waits after "BeforePress any key to continue..." on the
    // one row drawn; interrupted, the terminal leaves the alternate screen,
    // the screen as it stood is left on the normal one, and the colours are
    // reset.
    EXPECT_NE(t.screen().find(ESC "[1;35H" ESC "[?1049l"), std::string::npos) << Hex(t.screen());
    std::string end = ESC "[?1049l" ESC "[0;37;40mBeforePress any key to continue..." ESC "[0m" ESC
                          "[K" CRLF ESC "[0m";
    ASSERT_GE(t.screen().size(), end.size());
    EXPECT_EQ(t.screen().substr(t.screen().size() - end.size()), end) << Hex(t.screen());
  }
  {
    // --no-wait shows it all at once, as into a pipe, also at a modem's
    // speed, which would take seconds.
    auto start = std::chrono::steady_clock::now();
    TerminalSession t(kView, {"-n", "--baud=300", "-s", "in.src"}, dir.path());
    EXPECT_EQ(t.Wait(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_NE(t.screen().find("BeforeAfter"), std::string::npos) << Hex(t.screen());
    EXPECT_EQ(t.screen().find(ESC "[?1049h"), std::string::npos) << Hex(t.screen());
  }
}

namespace {

// The most characters written between two line ends or cursor moves, with
// the other sequences left out: the longest row drawn.
size_t LongestRow(const std::string& out) {
  size_t longest = 0, row = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b && i + 1 < out.size() && out[i + 1] == '[') {
      size_t end = out.find_first_not_of("0123456789;?", i + 2);
      if (end == std::string::npos) break;
      if (out[end] == 'H') row = 0;
      i = end;
    } else if (c == '\r' || c == '\n') {
      row = 0;
    } else if ((c & 0xC0) != 0x80) {
      longest = std::max(longest, ++row);
    }
  }
  return longest;
}

std::string Lines(int from, int to) {
  std::string lines;
  for (int i = from; i <= to; ++i) lines += "row " + std::to_string(i) + (i < to ? CRLF : "");
  return lines;
}

}  // namespace

// A screen of 25 rows with its prompt on the last, on terminals of the two
// usual heights, ended each way.
TEST(KorvaviewTerminal, EachScreenIsDrawnOnceInPlaceAndLeftOnTheNormalScreen) {
  TempDir dir;
  // MOREOFF, so that the one prompt is the PAUSE after the last row.
  dir.Write("full.ans", "\x05" + Lines(1, 25) +
                            "\x01"
                            "after");
  const std::string notice_24 =
      "korvaview: the terminal is 24 rows high, the caller's screen 25: showing what fits";
  for (int rows : {25, 24}) {
    const struct {
      std::string key;
      int status;
      std::string last_row;  // of the screen left on the normal screen
    } ways[] = {
        {" ", 0, "row 25after"},
        {"q", 0, "row 25"},
        {"\x03", 128 + 2, "row 25Press any key to continue..."},
    };
    for (const auto& way : ways) {
      std::string what = std::to_string(rows) + " rows, " + Hex(way.key);
      TerminalSession t(kView, {"full.ans"}, dir.path(), {80, static_cast<unsigned short>(rows)});
      // The cursor waits after the prompt, or where it would be when the
      // prompt's row does not fit.
      ASSERT_TRUE(t.WaitFor(ESC "[" + std::to_string(rows) + ";35H")) << what << Hex(t.screen());
      t.Type(way.key);
      EXPECT_EQ(t.Wait(), way.status) << what;
      EXPECT_TRUE(t.TerminalRestored()) << what;
      const std::string& s = t.screen();
      ASSERT_EQ(Occurrences(s, ESC "[?1049h"), 1u) << what;
      ASSERT_EQ(Occurrences(s, ESC "[?1049l"), 1u) << what;
      size_t enter = s.find(ESC "[?1049h"), leave = s.find(ESC "[?1049l");
      ASSERT_LT(enter, leave) << what;
      EXPECT_EQ(Occurrences(s, notice_24), rows == 24 ? 1u : 0u) << what << Hex(s);
      // Drawn once at the stop, by positions and never a line end, so that
      // the terminal does not scroll; the last row only where it fits.
      std::string alternate = s.substr(enter, leave - enter);
      EXPECT_EQ(alternate.find('\n'), std::string::npos) << what << Hex(alternate);
      EXPECT_EQ(Occurrences(alternate, "row 1" ESC), 1u) << what;
      EXPECT_EQ(Occurrences(alternate, ESC "[25;1H"), rows == 25 ? 1u : 0u) << what;
      // Then the screen as it stood last on the normal screen, a line each,
      // with the shell's prompt to come below it.
      std::string normal = s.substr(leave + 8);
      EXPECT_EQ(normal.rfind(ESC "[0;37;40mrow 1" ESC "[0m" ESC "[K" CRLF, 0), 0u)
          << what << Hex(normal);
      EXPECT_EQ(Occurrences(normal, CRLF), rows) << what;
      std::string last = rows == 25 ? way.last_row : "row 24";
      EXPECT_NE(normal.find(last + ESC "[0m" ESC "[K" CRLF ESC "[0m"), std::string::npos)
          << what << Hex(normal);
    }
  }
}

TEST(KorvaviewTerminal, AFailureLeavesTheAlternateScreenBeforeItsMessage) {
  TempDir dir;
  // An include that opens but cannot be read ends the run, read once more
  // than the 64 KiB that the compile holds before they are played have
  // come after the prompt.
  std::string source = "[MOREOFF]Before[PAUSE]" CRLF;
  for (int i = 0; i < 1000; ++i) source += std::string(78, 'x') + CRLF;
  dir.Write("in.src", source + "[INCLUDE /proc/self/mem]" CRLF);
  TerminalSession t(kView, {"-s", "in.src"}, dir.path());
  ASSERT_TRUE(t.WaitFor("Press any key to continue...")) << Hex(t.screen());
  t.Type(" ");
  EXPECT_EQ(t.Wait(), 2);
  EXPECT_TRUE(t.TerminalRestored());
  const std::string& s = t.screen();
  // The screen as it was drawn last, then the message below it.
  size_t leave = s.find(ESC "[?1049l" ESC "[0;37;40mBeforePress any key to continue..." ESC
                            "[0m" ESC "[K" CRLF);
  size_t message = s.find("korvaview: /proc/self/mem: cannot read: ");
  ASSERT_NE(leave, std::string::npos) << Hex(s);
  EXPECT_LT(leave, message) << Hex(s);
}

TEST(KorvaviewTerminal, OnANarrowTerminalWhatFitsAndANoticeOnce) {
  TempDir dir;
  // Rows of 80 columns, in colours, and a prompt in the first 60, on a
  // VT100-style terminal, where a full row and its line end are one row.
  std::string art;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 8; ++c) art += ESC "[3" + std::to_string(c) + "m0123456789";
    art += CRLF;
  }
  dir.Write("wide.ans", art +
                            "\x01"
                            "x");
  dir.Write("wide2.ans", art + CRLF "\x01");
  TerminalSession t(kView, {"--terminal-kind=vt100", "wide.ans", "wide2.ans"}, dir.path(),
                    {60, 25});
  ASSERT_TRUE(t.WaitFor(ESC "[4;29H")) << Hex(t.screen());
  t.Type(" ");
  ASSERT_TRUE(t.WaitFor(ESC "[5;29H")) << Hex(t.screen());
  t.Type(" ");
  EXPECT_EQ(t.Wait(), 0);
  EXPECT_TRUE(t.TerminalRestored());
  std::string s = t.screen();
  const std::string notice =
      "korvaview: the terminal is 60 columns wide, the caller's screen 80: showing what fits" CRLF;
  ASSERT_EQ(Occurrences(s, notice), 1u) << Hex(s);
  s.erase(s.find(notice), notice.size());
  EXPECT_EQ(LongestRow(s), 60u) << Hex(s);
}

TEST(KorvaviewTerminal, RealArtOnANarrowTerminalIsCutNotWrapped) {
  REAL_ART_FILES_OR_SKIP(files);
  TempDir dir;
  for (const std::string& file : files) {
    // Files of other boards use PAUSE's byte for their own codes: waits at
    // which this test would have to type.
    std::string bytes = ReadFileBytes(file);
    if (bytes.substr(0, bytes.find('\x1a')).find('\x01') != std::string::npos) continue;
    TerminalSession t(kView, {"--set", "MORE=No", file}, dir.path(), {60, 25});
    EXPECT_EQ(t.Wait(), 0) << file;
    std::string s = t.screen();
    size_t notice = s.find("korvaview: the terminal is ");
    if (notice != std::string::npos) s.erase(notice, s.find('\n', notice) + 1 - notice);
    EXPECT_LE(LongestRow(s), 60u) << file;
  }
}

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(KorvaviewTerminal, BaudBringsTheBytesAtTheModemsSpeed) {
  TempDir dir;
  // 960 bytes at 9600 bits a second, ten bits a byte: a second.
  std::string lines;
  for (int i = 0; i < 12; ++i) lines += std::string(77, static_cast<char>('a' + i)) + "|" CRLF;
  ASSERT_EQ(lines.size(), 960u);
  dir.Write("second.ans", lines);
  auto start = std::chrono::steady_clock::now();
  TerminalSession t(kView, {"--baud=9600", "second.ans"}, dir.path());
  EXPECT_EQ(t.Wait(), 0);
  double seconds = SecondsSince(start);
  EXPECT_GT(seconds, 0.9);
  EXPECT_LT(seconds, 3.0);
  EXPECT_TRUE(t.TerminalRestored());
  // Drawn as they came, only what changed: a row grows frame by frame, and
  // a whole row is drawn once, and once more on the normal screen.
  EXPECT_GE(Occurrences(t.screen(), ESC "[12;1H"), 2u) << Hex(t.screen());
  EXPECT_EQ(Occurrences(t.screen(), std::string(77, 'a') + "|"), 2u) << Hex(t.screen());
}

TEST(KorvaviewTerminal, BaudAKeyShowsTheRestOfTheScreenAndQStops) {
  TempDir dir;
  // Ten seconds of a screen at 2400 bits a second, a clear, then a second
  // of the next.
  std::string first;
  for (int i = 0; i < 29; ++i) first += std::string(78, '-') + CRLF;
  first += "THE END" + std::string(71, '-') + CRLF;
  ASSERT_EQ(first.size(), 2400u);
  // MOREOFF, so that no prompt comes after a screenful.
  dir.Write("two.ans", "\x05" + first + "\x0c" + std::string(240, 'z'));
  const struct {
    std::string key;
    bool next_screen;
  } cases[] = {{" ", true}, {"q", false}};
  for (const auto& c : cases) {
    TerminalSession t(kView, {"--baud=2400", "two.ans"}, dir.path());
    ASSERT_TRUE(t.WaitFor(ESC "[1;1H")) << Hex(t.screen());
    auto start = std::chrono::steady_clock::now();
    t.Type(c.key);
    EXPECT_EQ(t.Wait(), 0) << Hex(c.key);
    double seconds = SecondsSince(start);
    EXPECT_TRUE(t.TerminalRestored());
    EXPECT_EQ(t.screen().find(std::string(10, 'z')) != std::string::npos, c.next_screen)
        << Hex(c.key);
    if (c.next_screen) {
      // The rest of the first screen at once, then the next at its pace.
      EXPECT_NE(t.screen().find("THE END"), std::string::npos);
      EXPECT_GT(seconds, 0.9) << Hex(c.key);
      EXPECT_LT(seconds, 4.0) << Hex(c.key);
    } else {
      EXPECT_LT(seconds, 2.0) << Hex(c.key);
    }
  }
}

namespace {

// A file of `size` bytes made of `piece` again and again.
void WriteRepeated(const TempDir& dir, const std::string& name, const std::string& piece,
                   size_t size) {
  std::string bytes;
  bytes.reserve(size + piece.size());
  while (bytes.size() < size) bytes += piece;
  dir.Write(name, bytes);
}

RunResult RunMeasured(const std::vector<std::string>& args, const TempDir& dir) {
  RunLimits limits;
  limits.seconds = 120;
  limits.measure_peak_rss = true;
  return RunProgram(kView, args, dir.path(), "", limits);
}

constexpr size_t kMiB = size_t{1} << 20;

}  // namespace

// Memory does not grow with the file: each screen is written out when it
// ends, a source is compiled as it is read, and a sequence keeps only the
// parameters a terminal would.
TEST(KorvaviewBounds, MemoryStaysFlatWhateverTheFile) {
  TempDir dir;
  const std::string art = ReadFileBytes(kFixtures + "art.ans");
  std::string screens = "[CLS][RED]Screen[GOTOXY(5,10)][BLUEBK]text[PAUSE]" CRLF;
  for (int i = 0; i < 20; ++i) screens += "A line of [USERNAME]'s screen" CRLF;
  const struct {
    const char* what;
    std::string piece;
    std::vector<std::string> args;  // before the file
  } cases[] = {
      {"art as a page", art, {"--html", "-o", "/dev/null", "--max-output=1G"}},
      {"art as text", art, {"--text"}},
      {"a source as a page", screens, {"--html", "-o", "/dev/null", "--source", "--max-output=1G"}},
      {"one long screen", "scroll" CRLF, {"--html", "-o", "/dev/null", "--max-output=1G"}},
      {"a sequence of semicolons", ESC "[" + std::string(4096, ';'), {"--text"}},
      // A canvas's page grows to its bound, then scrolls.
      {"a canvas's long page", "scroll" CRLF, {"--text", "--terminal-kind=canvas"}},
      {"a canvas's page far down", ESC "[99999;1Hz", {"--text", "--terminal-kind=canvas"}},
  };
  for (const auto& c : cases) {
    WriteRepeated(dir, "small", c.piece, kMiB);
    WriteRepeated(dir, "large", c.piece, 8 * kMiB);
    std::vector<std::string> small_args = c.args, large_args = c.args;
    small_args.push_back("small");
    large_args.push_back("large");
    RunResult small = RunMeasured(small_args, dir);
    RunResult large = RunMeasured(large_args, dir);
    ASSERT_EQ(large.status, 0) << c.what << ": " << large.err;
    ASSERT_GT(small.peak_rss_kib, 0) << c.what;
    EXPECT_LE(large.peak_rss_kib, small.peak_rss_kib + 1024)
        << c.what << ": " << small.peak_rss_kib << " KiB on 1 MiB, " << large.peak_rss_kib
        << " KiB on 8 MiB";
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(large.peak_rss_kib, 16 * 1024) << c.what;
#endif
  }
}

// The largest screen: screens of one character each, written out one by
// one, and clear after clear of a coloured screen, which shows nothing new
// and costs nothing.
TEST(KorvaviewBounds, TheLargestScreenInLittleMemory) {
  TempDir dir;
  std::string screens;
  for (int i = 0; i < 50; ++i) screens += "X\x0c";
  dir.Write("screens.ans", screens);
  std::string clears;
  for (int i = 0; i < 2000; ++i) clears += ESC "[41m\x0c" ESC "[J";
  dir.Write("clears.ans", clears);
  const struct {
    const char* file;
    size_t screens;
  } cases[] = {{"screens.ans", 50}, {"clears.ans", 1}};
  for (const auto& c : cases) {
    RunResult r = RunMeasured(
        {"--html", "--columns", "1000", "--rows", "1000", "-o", "page.html", c.file}, dir);
    ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(r.peak_rss_kib, 16 * 1024) << c.file;
#endif
    std::string page = dir.Read("page.html");
    EXPECT_EQ(Occurrences(page, "<figure>"), c.screens) << c.file;
  }
}
