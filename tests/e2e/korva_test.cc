// KORVA end to end, what is its own: the switches, the lines, the names and
// the includes; the front end that it shares with UNKORVA is tested for both
// in dos_front_end_test.cc. The built program runs in a temporary directory,
// through pipes, with the display file's bytes, the console text and the
// exit status compared.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/dos_program.h"
#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const DosProgram& kKorva = Korva();
const std::string kDone = "Done!\n\n";
// kKorva.sample compiled with /a; kKorva.sample_made is without.
const std::string kWithAnsi =
    "Hi \x06"
    "A, " ESC "[31;44malert" ESC "[0m!" CRLF
    "\x0c"
    "bye" CRLF;

}  // namespace

TEST(Korva, CommandLineRuns) {
  struct Case {
    std::vector<std::string> switches;
    std::string display;
    bool ansi;
  };
  const Case cases[] = {
      {{}, kKorva.sample_made, false},
      {{"/a"}, kWithAnsi, true},
      {{"/A"}, kWithAnsi, true},
      {{"/o", "/a"}, kWithAnsi, true},
      {{"/a", "/O"}, kWithAnsi, true},
      {{"/a", "/a"}, kWithAnsi, true},
      // Only whole arguments are switches; anything else is ignored unsaid.
      {{"/x"}, kKorva.sample_made, false},
      {{"-a"}, kKorva.sample_made, false},
      {{"/ao"}, kKorva.sample_made, false},
      {{"a", "/a/o"}, kKorva.sample_made, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("menu.src", kKorva.sample);
    std::vector<std::string> args = {"menu.src", "menu.ans"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    RunResult r = RunProgram(kKorva.path, args, dir.path());
    std::string what = testing::PrintToString(c.switches);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.out, kKorva.banner + Compiling("MENU.SRC", "MENU.ANS", c.ansi) +
                         "  Parsing the input fileDone!\n\n")
        << what;
    EXPECT_EQ(r.err, "");
    // A new file is made under the upper-cased name.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"MENU.ANS", "menu.src"})) << what;
    EXPECT_EQ(Hex(dir.Read("MENU.ANS")), Hex(c.display)) << what;
  }
}

TEST(Korva, ProgressDotsCountMainLines) {
  struct Case {
    int lines;
    std::string dots;
  };
  for (const Case& c : {Case{0, ""}, Case{4, ""}, Case{5, "."}, Case{12, ".."}}) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < c.lines; ++i) source += "line" CRLF;
    dir.Write("in.src", source);
    RunResult r = RunProgram(kKorva.path, {"in.src", "out.ans"}, dir.path());
    EXPECT_EQ(r.out, kKorva.banner + Compiling("IN.SRC", "OUT.ANS", false) +
                         "  Parsing the input file" + c.dots + kDone);
    EXPECT_EQ(dir.Read("OUT.ANS").size(), 6u * c.lines);
  }
}

TEST(Korva, InputTextLines) {
  struct Case {
    const char* what;
    std::string source, display;
  };
  const Case cases[] = {
      {"last line without line end", "a" CRLF "b", "a" CRLF "b" CRLF},
      {"empty lines", CRLF CRLF, CRLF CRLF},
      {"Ctrl-Z ends the input",
       "a" CRLF "\x1a"
       "[CLS]" CRLF,
       "a" CRLF},
      {"long line cut at 255", std::string(300, 'x') + CRLF + "y",
       std::string(255, 'x') + CRLF "y" CRLF},
      {"bare LF is a byte", "a\nb" CRLF, "a\nb" CRLF},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("in.src", c.source);
    RunResult r = RunProgram(kKorva.path, {"in.src", "out.ans", "/a"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Hex(dir.Read("OUT.ANS")), Hex(c.display)) << c.what;
  }
}

TEST(Korva, NamesAreFoundWhateverTheirCase) {
  TempDir dir;
  mkdir((dir / "Screens").c_str(), 0755);
  dir.Write("Screens/Menu.Src", "[CLS]");
  dir.Write("Screens/menu.ans", "old");
  RunResult r =
      RunProgram(kKorva.path, {"screens\\menu.src", "SCREENS/MENU.ANS", "/o"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kKorva.banner + Compiling("SCREENS\\MENU.SRC", "SCREENS/MENU.ANS", false) +
                       "  Parsing the input fileDone!\n\n");
  // The existing file is overwritten; no second file appears beside it.
  EXPECT_EQ(dir.Read("Screens/menu.ans"), "\x0c" CRLF);
  EXPECT_FALSE(dir.Exists("Screens/MENU.ANS"));
}

TEST(Korva, NamesOfUpTo80BytesAreTakenWhole) {
  TempDir dir;
  std::string name(80, 'a');
  dir.Write(std::string(80, 'A'), "x");
  RunResult r = RunProgram(kKorva.path, {name, "out"}, dir.path());
  EXPECT_EQ(r.out, kKorva.banner + Compiling(std::string(80, 'A'), "OUT", false) +
                       "  Parsing the input fileDone!\n\n");
  // Typed, with CR LF line ends, which are no part of the name.
  r = RunProgram(kKorva.path, {}, dir.path(), name + "\r\nout2\r\nn");
  EXPECT_NE(r.out.find(Compiling(std::string(80, 'A'), "OUT2", false)), std::string::npos) << r.out;
}

// Names come from outside: what they hold is shown as text and never reaches
// the terminal as a control (a reset, an identify request, a DCS or OSC
// string, a C1 CSI), while printable UTF-8 stays as it is.
TEST(Korva, NamesAreShownAsText) {
  const struct {
    std::string in, out, shown;
  } cases[] = {
      {"a" ESC "c.src", "b" ESC "Z.ans", "A^[C.SRC -> B^[Z.ANS"},
      {ESC "P1$rq.src", ESC "]0;t\a.ans", "^[P1$RQ.SRC -> ^[]0;T^G.ANS"},
      {"\xc2\x9b"
       "2j.src",
       "\x9b"
       "2j.ans",
       "\\xC2\\x9B2J.SRC -> \\x9B2J.ANS"},
      {"\xc3\xbc.src", "out.ans", "\xc3\xbc.SRC -> OUT.ANS"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write(c.in, "x");
    RunResult r = RunProgram(kKorva.path, {c.in, c.out}, dir.path());
    EXPECT_EQ(r.status, 0) << c.shown;
    EXPECT_EQ(r.out, kKorva.banner + "  Compiling " + c.shown + " without ANSI codes enabled.\n" +
                         "  Parsing the input fileDone!\n\n");
  }
}

// The refusals that korva's argument count and switches make its own; the
// shared ones are in dos_front_end_test.cc.
TEST(Korva, RefusalsByArgumentCountAndSwitches) {
  const std::string question = kKorva.overwrite_question;
  const std::string change = "  Change the output file name.\n";
  // Its first 80 bytes lead to old.ans.
  std::string old_ans_and_more = "///old.ans.new";
  while (old_ans_and_more.size() < 84) old_ans_and_more = "./" + old_ans_and_more;
  const Refusal cases[] = {
      // Neither the names nor a dialogue: the run ends after the banner.
      {"one argument", {"in.src"}, "", ""},
      {"five arguments", {"in.src", "new.ans", "/a", "/o", "/a"}, "", ""},
      {"declined overwrite, upper case, with /a",
       {"in.src", "old.ans", "/a"},
       "\rN",
       question + "N\n" + change},
      {"an output name whose first 80 bytes lead to another file, with /o",
       {"in.src", old_ans_and_more, "/o"},
       "",
       "  File name longer than 80 characters.\n"},
  };
  for (const Refusal& c : cases) ExpectRefused(kKorva, c);
}

TEST(Korva, OverwriteWithoutAskingAlsoAnUnreadableFile) {
  TempDir dir;
  dir.Write("in.src", "[CLS]");
  dir.Write("out.ans", "old");
  chmod((dir / "out.ans").c_str(), 0200);
  RunResult r = RunProgram(kKorva.path, {"in.src", "out.ans", "/o"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kKorva.banner + Compiling("IN.SRC", "OUT.ANS", false) +
                       "  Parsing the input fileDone!\n\n");
  chmod((dir / "out.ans").c_str(), 0600);
  EXPECT_EQ(dir.Read("out.ans"), "\x0c" CRLF);
}

// The question on ANSI codes, after the names have passed their checks; the
// dialogue's other cases are in dos_front_end_test.cc.
TEST(Korva, DialogueAsksForAnsiCodes) {
  const std::string prompts =
      std::string("  Enter the name of the input file: ") + "  Enter the name of the output file: ";
  const std::string ansi_q = "  Do you want ANSI codes in your output file (Y/N)? ";
  const std::string run_ansi =
      Compiling("IN.SRC", "NEW.ANS", true) + "  Parsing the input fileDone!\n\n";
  const std::string run_plain =
      Compiling("IN.SRC", "NEW.ANS", false) + "  Parsing the input fileDone!\n\n";
  const DialogueRun cases[] = {
      {"answer y", {}, "in.src\nnew.ans\nxy", prompts + ansi_q + "Y\n" + run_ansi, kWithAnsi},
      {"answer N, CR LF lines",
       {},
       "in.src\r\nnew.ans\r\nN",
       prompts + ansi_q + "N\n" + run_plain,
       kKorva.sample_made},
      {"end of input at the question",
       {},
       "in.src\nnew.ans\n",
       prompts + ansi_q + "N\n" + run_plain,
       kKorva.sample_made},
  };
  for (const DialogueRun& c : cases) ExpectDialogue(kKorva, c);
}

TEST(Korva, DialogueAlwaysAsksBeforeOverwriting) {
  TempDir dir;
  dir.Write("in.src", "[CLS]");
  dir.Write("OLD.ANS", "old");
  RunResult r = RunProgram(kKorva.path, {}, dir.path(), "in.src\nold.ans\nyy");
  EXPECT_NE(r.out.find("  Output file exists, overwrite it (y/n)? y\n"
                       "  Do you want ANSI codes in your output file (Y/N)? Y\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Read("OLD.ANS"), "\x0c" CRLF);
}

TEST(Korva, Includes) {
  TempDir dir;
  mkdir((dir / "Parts").c_str(), 0755);
  dir.Write("Parts/News.txt", "one" CRLF "[Q]two" CRLF);
  dir.Write("empty.txt", "");
  dir.Write("in.src",
            "A[INCLUDE parts/news.txt]" CRLF   // found whatever its case, split
            "B[INCLUDE Parts/News.txt]C" CRLF  // joined
            "D[INCLUDE missing.txt]E" CRLF "F[INCLUDE empty.txt]G" CRLF
            "H[INCLUDE OUT.ANS]I" CRLF  // the output being written
            "J[INCLUDE in.src]" CRLF);  // itself: spliced once, no nesting
  RunResult r = RunProgram(kKorva.path, {"in.src", "out.ans"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kKorva.banner + Compiling("IN.SRC", "OUT.ANS", false) +
                       "  Parsing the input file....  Include file not found.\n"
                       "  Include file not found.\n"
                       ".......Done!\n\n");
  EXPECT_EQ(dir.Read("OUT.ANS"),
            "Aone" CRLF "two" CRLF "BonetwoC" CRLF "DE" CRLF "FG" CRLF "HI" CRLF "JA" CRLF "BC" CRLF
            "DE" CRLF "FG" CRLF "HI" CRLF "J" CRLF);
}

TEST(Korva, WritesToADeviceThatTheNameFinds) {
  TempDir dir;
  dir.Write("in.src", "text" CRLF);
  RunResult r = RunProgram(kKorva.path, {"in.src", "/dev/null"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kKorva.banner + Compiling("IN.SRC", "/DEV/NULL", false) +
                       "  Parsing the input fileDone!\n\n");
}

TEST(Korva, TheSampleCompiles) {
  TempDir dir;
  RunResult r =
      RunProgram(kKorva.path, {"welcome.src", dir / "welcome.ans", "/a", "/o"}, EXAMPLES_DIR);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
  EXPECT_TRUE(dir.Exists("WELCOME.ANS"));
}
