// KORVA end to end: the built program run in a temporary directory, through
// pipes, with the display file's bytes, the console text and the exit status
// compared.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kKorva = KORVA_PATH;
// The tests compare the whole console text, so expected strings are put together from these
// constants in the order the program prints them: banner, usage text if there were no arguments,
// then prompts or the announcement. A change of one blank in the program's messages has to be made
// here too.
const std::string kBanner =
    "\nKORVA: Solvane Embedded Code Compiler - version 1.00\n"
    "Turns Solvane source files into display files.\n\n";
const std::string kUsage =
    "Next time, use the syntax:\n"
    "  KORVA in_file out_file /a /o\n"
    "    Where:  in_file  = name of the file to be processed\n"
    "            out_file = name of resulting file\n"
    "            /a       = ANSI codes to be included\n"
    "            /o       = overwrite existing output file without question\n"
    "\n";
const std::string kDone = "Done!\n\n";
// Covers one keyword of each sort: one that gives bytes in both modes ([username], [CLS]) and some
// that count only with /a ([RED], [BLUEBK], [reset]). The missing line end after "bye" is
// deliberate, as the display file must still get one.
const std::string kSource = "Hi [username], [RED][BLUEBK]alert[reset]!" CRLF "[CLS]bye";
// The literals are split after \x06 and \x0c because a hex escape takes every hex digit that
// follows: "\x06A" would be read as one escape, and so would "\x0cbe". Note that the two
// neighbouring colour keywords share one sequence, ESC[31;44m.
const std::string kWithAnsi =
    "Hi \x06"
    "A, " ESC "[31;44malert" ESC "[0m!" CRLF
    "\x0c"
    "bye" CRLF;
// Without ANSI codes the colour keywords leave nothing at all, while [username] and [CLS] still
// give their bytes.
const std::string kWithoutAnsi =
    "Hi \x06"
    "A, alert!" CRLF
    "\x0c"
    "bye" CRLF;

// Names are put in as given, so callers pass them upper-cased, the way the program shows them.
std::string Compiling(const std::string& in, const std::string& out, bool ansi) {
  // The text stops at "with" so that the second branch can complete it to "without". The
  // parentheses are needed, since + binds tighter than ?: does.
  return "  Compiling " + in + " -> " + out + " with" +
         (ansi ? " ANSI codes enabled." : "out ANSI codes enabled.") + "\n";
}

}  // namespace

// Switches count in either case, in either order and when repeated. An argument that is no switch
// changes neither the result nor the console text, so {"a", "/a/o"} must give the same as no
// switch.
TEST(Korva, CommandLineRuns) {
  struct Case {
    std::vector<std::string> switches;
    std::string display;
    bool ansi;
  };
  const Case cases[] = {
      {{}, kWithoutAnsi, false},
      {{"/a"}, kWithAnsi, true},
      {{"/A"}, kWithAnsi, true},
      {{"/o", "/a"}, kWithAnsi, true},
      {{"/a", "/O"}, kWithAnsi, true},
      {{"/a", "/a"}, kWithAnsi, true},
      // Only whole arguments are switches; anything else is ignored unsaid.
      {{"/x"}, kWithoutAnsi, false},
      {{"-a"}, kWithoutAnsi, false},
      {{"/ao"}, kWithoutAnsi, false},
      {{"a", "/a/o"}, kWithoutAnsi, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("menu.src", kSource);
    std::vector<std::string> args = {"menu.src", "menu.ans"};
    // The switches follow both names. No case has more than two, as a fifth argument makes the
    // program stop after its banner, which the Refusals test checks.
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    RunResult r = RunProgram(kKorva, args, dir.path());
    std::string what = testing::PrintToString(c.switches);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.out, kBanner + Compiling("MENU.SRC", "MENU.ANS", c.ansi) +
                         "  Parsing the input fileDone!\n\n")
        << what;
    EXPECT_EQ(r.err, "");
    // A new file is made under the upper-cased name.
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"MENU.ANS", "menu.src"})) << what;
    // Both sides go through Hex so that a failure shows control bytes in a readable form.
    EXPECT_EQ(Hex(dir.Read("MENU.ANS")), Hex(c.display)) << what;
  }
}

TEST(Korva, ProgressDotsCountMainLines) {
  struct Case {
    int lines;
    std::string dots;
  };
  // One dot stands for five full lines, and a remainder gives none: 4 lines print nothing, 5 print
  // one dot, 12 print two.
  for (const Case& c : {Case{0, ""}, Case{4, ""}, Case{5, "."}, Case{12, ".."}}) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < c.lines; ++i) source += "line" CRLF;
    dir.Write("in.src", source);
    RunResult r = RunProgram(kKorva, {"in.src", "out.ans"}, dir.path());
    EXPECT_EQ(r.out, kBanner + Compiling("IN.SRC", "OUT.ANS", false) + "  Parsing the input file" +
                         c.dots + kDone);
    // Each line is "line" plus CR LF, 6 bytes, so 12 lines must give 72 bytes whatever dots were
    // printed.
    EXPECT_EQ(dir.Read("OUT.ANS").size(), 6u * c.lines);
  }
}

TEST(Korva, InputTextLines) {
  struct Case {
    const char* what;
    std::string source, display;
  };
  // Each display text follows from how lines are read: only CR LF ends a line, Ctrl-Z ends the
  // input even with text behind it, and a last line without an end gets one. Of the 300 bytes in
  // the long line the last 45 are lost; they do not spill into a line of their own.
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
    RunResult r = RunProgram(kKorva, {"in.src", "out.ans", "/a"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Hex(dir.Read("OUT.ANS")), Hex(c.display)) << c.what;
  }
}

// A backslash separates directories as a slash does, and each part of the path is matched without
// regard to case. The announcement still shows the separators as they were typed.
TEST(Korva, NamesAreFoundWhateverTheirCase) {
  TempDir dir;
  mkdir((dir / "Screens").c_str(), 0755);
  dir.Write("Screens/Menu.Src", "[CLS]");
  dir.Write("Screens/menu.ans", "old");
  RunResult r = RunProgram(kKorva, {"screens\\menu.src", "SCREENS/MENU.ANS", "/o"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + Compiling("SCREENS\\MENU.SRC", "SCREENS/MENU.ANS", false) +
                       "  Parsing the input fileDone!\n\n");
  // The existing file is overwritten; no second file appears beside it.
  EXPECT_EQ(dir.Read("Screens/menu.ans"), "\x0c" CRLF);
  // An upper-cased file here would mean the program had created a new one in place of finding
  // menu.ans.
  EXPECT_FALSE(dir.Exists("Screens/MENU.ANS"));
}

// 80 is the longest length accepted; 81 is refused in the tests below. The argument is in lower
// case and the file in upper case, so the lookup by case is exercised at full length too.
TEST(Korva, NamesOfUpTo80BytesAreTakenWhole) {
  TempDir dir;
  std::string name(80, 'a');
  dir.Write(std::string(80, 'A'), "x");
  RunResult r = RunProgram(kKorva, {name, "out"}, dir.path());
  EXPECT_EQ(r.out, kBanner + Compiling(std::string(80, 'A'), "OUT", false) +
                       "  Parsing the input fileDone!\n\n");
  // Typed, with CR LF line ends, which are no part of the name.
  r = RunProgram(kKorva, {}, dir.path(), name + "\r\nout2\r\nn");
  // The CR must be stripped before the length is checked, or the name would count 81 bytes and be
  // refused. The output is out2 because OUT exists from the first run and would bring up the
  // overwrite question, which would take the "n" meant for the ANSI question.
  EXPECT_NE(r.out.find(Compiling(std::string(80, 'A'), "OUT2", false)), std::string::npos) << r.out;
}

// Names come from outside: what they hold is shown as text and never reaches
// the terminal as a control (a reset, an identify request, a DCS or OSC
// string, a C1 CSI), while printable UTF-8 stays as it is.
TEST(Korva, NamesAreShownAsText) {
  // Control bytes appear in caret form, ESC as ^[ and BEL as ^G. A C1 control appears as \xHH for
  // each byte, whether it comes as the UTF-8 pair C2 9B or as a lone 9B. Upper-casing touches
  // ASCII letters only, so the bytes C3 BC come out unchanged.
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
    RunResult r = RunProgram(kKorva, {c.in, c.out}, dir.path());
    EXPECT_EQ(r.status, 0) << c.shown;
    EXPECT_EQ(r.out, kBanner + "  Compiling " + c.shown + " without ANSI codes enabled.\n" +
                         "  Parsing the input fileDone!\n\n");
  }
}

// A refusal is no error to the shell: the status stays 0, and only the console text and the
// untouched files tell it from a run. A wrong number of arguments gives the banner alone, unlike
// no arguments at all, which opens the dialogue.
TEST(Korva, Refusals) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;  // standard input
    std::string console;
  };
  const std::string different = "  Input and output file names must be different.\n";
  const std::string not_found = "\n  Input file not found or incorrectly specified.\n";
  const std::string question = "  Output file exists, overwrite it (y/n)? ";
  const std::string change = "  Change the output file name.\n";
  const std::string too_long = "  File name longer than 80 characters.\n";
  // This name is one byte too long, the next one four. The next starts with 14 bytes and grows by
  // two each turn until it has 84, so a cut at 80 would take off exactly ".new" and leave a path
  // to old.ans.
  const std::string long_name(81, 'a');
  // Its first 80 bytes lead to old.ans.
  std::string old_ans_and_more = "///old.ans.new";
  while (old_ans_and_more.size() < 84) old_ans_and_more = "./" + old_ans_and_more;
  // At the overwrite question other keys are skipped, the answer is echoed in the case it was
  // typed, and the end of input counts as a capital N. The equal long names must report their
  // length, not that they are equal, which pins down the order of the checks.
  const Case cases[] = {
      {"one argument", {"in.src"}, "", ""},
      {"five arguments", {"in.src", "new.ans", "/a", "/o", "/a"}, "", ""},
      {"equal names", {"in.src", "IN.SRC"}, "", different},
      {"one file by another path", {"in.src", "./sub/../IN.SRC"}, "", different},
      {"one file through a link", {"in.src", "link.src"}, "", different},
      {"missing input", {"none.src", "new.ans"}, "", not_found},
      {"input is a directory", {"sub", "new.ans"}, "", not_found},
      {"input is a FIFO", {"fifo", "new.ans"}, "", not_found},
      {"input is a device", {"/dev/zero", "new.ans"}, "", not_found},
      {"declined overwrite", {"in.src", "old.ans"}, "xn", question + "n\n" + change},
      {"declined overwrite, upper case",
       {"in.src", "old.ans", "/a"},
       "\rN",
       question + "N\n" + change},
      {"end of input at the question", {"in.src", "old.ans"}, "", question + "N\n" + change},
      // A name cut at 80 bytes would lead to another file; this check comes
      // before all others.
      {"an input name longer than 80 bytes", {long_name, "new.ans"}, "", too_long},
      {"an output name whose first 80 bytes lead to another file",
       {"in.src", old_ans_and_more, "/o"},
       "",
       too_long},
      {"equal names longer than 80 bytes", {long_name, long_name}, "", too_long},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("in.src", "[CLS]");
    dir.Write("old.ans", "old");
    MakeRefusalEntries(dir, "in.src", "link.src");
    RunResult r = RunProgram(kKorva, c.args, dir.path(), c.input);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, kBanner + c.console) << c.what;
    EXPECT_EQ(dir.Read("in.src"), "[CLS]") << c.what;
    EXPECT_EQ(dir.Read("old.ans"), "old") << c.what;
    // The upper-case name is the one to look for, as a new output file would be created under it.
    EXPECT_FALSE(dir.Exists("NEW.ANS")) << c.what;
  }
}

TEST(Korva, OverwriteQuestion) {
  TempDir dir;
  dir.Write("in.src", "[CLS]");
  dir.Write("out.ans", "old");
  // The "x" and the line feed are both passed over without an echo; only the "y" shows.
  RunResult r = RunProgram(kKorva, {"in.src", "out.ans"}, dir.path(), "x\ny");
  EXPECT_EQ(r.out, kBanner + "  Output file exists, overwrite it (y/n)? y\n" +
                       Compiling("IN.SRC", "OUT.ANS", false) + "  Parsing the input fileDone!\n\n");
  EXPECT_EQ(dir.Read("out.ans"), "\x0c" CRLF);
  // With /o there is no question, also for a file that cannot be read.
  dir.Write("out.ans", "old");
  chmod((dir / "out.ans").c_str(), 0200);
  r = RunProgram(kKorva, {"in.src", "out.ans", "/o"}, dir.path());
  EXPECT_EQ(r.out,
            kBanner + Compiling("IN.SRC", "OUT.ANS", false) + "  Parsing the input fileDone!\n\n");
}

// Whether the output exists must not be judged by opening it for reading, or this write-only file
// would be taken for a new one and overwritten unasked.
TEST(Korva, AnUnreadableOutputIsStillAskedFor) {
  TempDir dir;
  dir.Write("in.src", "[CLS]");
  dir.Write("out.ans", "old");
  chmod((dir / "out.ans").c_str(), 0200);
  RunResult r = RunProgram(kKorva, {"in.src", "out.ans"}, dir.path(), "n");
  EXPECT_EQ(
      r.out,
      kBanner + "  Output file exists, overwrite it (y/n)? n\n  Change the output file name.\n");
  // The test itself needs read permission again to look at the contents.
  chmod((dir / "out.ans").c_str(), 0600);
  EXPECT_EQ(dir.Read("out.ans"), "old");
}

// With no arguments the program prints its usage text and then asks for input name, output name,
// overwriting if the file exists, and ANSI codes, in that order. An empty name or the end of input
// at a name stops it without a message.
TEST(Korva, Dialogue) {
  struct Case {
    const char* what;
    std::string input;
    std::string console;  // after the banner and the usage text
    bool compiled;
    bool ansi;
  };
  const std::string in_prompt = "  Enter the name of the input file: ";
  const std::string out_prompt = "  Enter the name of the output file: ";
  const std::string ansi_q = "  Do you want ANSI codes in your output file (Y/N)? ";
  const std::string run_ansi =
      Compiling("IN.SRC", "NEW.ANS", true) + "  Parsing the input fileDone!\n\n";
  const std::string run_plain =
      Compiling("IN.SRC", "NEW.ANS", false) + "  Parsing the input fileDone!\n\n";
  const std::string overwrite_q = "  Output file exists, overwrite it (y/n)? ";
  const std::string too_long = "  File name longer than 80 characters.\n";
  const std::string long_name(81, 'n');
  // The ANSI question echoes its answer in upper case, so "xy" shows Y, and the end of input there
  // means N but still compiles. A missing input file is reported after both names and before the
  // ANSI question, so the "y" in that case is left unused.
  const Case cases[] = {
      {"answer y", "in.src\nnew.ans\nxy", in_prompt + out_prompt + ansi_q + "Y\n" + run_ansi, true,
       true},
      {"answer N, CR LF lines", "in.src\r\nnew.ans\r\nN",
       in_prompt + out_prompt + ansi_q + "N\n" + run_plain, true, false},
      {"end of input at the question", "in.src\nnew.ans\n",
       in_prompt + out_prompt + ansi_q + "N\n" + run_plain, true, false},
      {"empty first name", "\nnew.ans\n", in_prompt, false, false},
      {"end of input at the first name", "", in_prompt, false, false},
      {"empty second name", "in.src\n\n", in_prompt + out_prompt, false, false},
      {"end of input at the second name", "in.src\n", in_prompt + out_prompt, false, false},
      {"end of input at the overwrite question", "in.src\nold.ans\n",
       in_prompt + out_prompt + overwrite_q + "N\n  Change the output file name.\n", false, false},
      {"missing input", "none.src\nnew.ans\ny",
       in_prompt + out_prompt + "\n  Input file not found or incorrectly specified.\n", false,
       false},
      // Refused as soon as it is typed.
      {"a first name longer than 80 bytes", long_name + "\nnew.ans\ny", in_prompt + too_long, false,
       false},
      {"a second name longer than 80 bytes", "in.src\r\n" + long_name + "\r\ny",
       in_prompt + out_prompt + too_long, false, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("in.src", kSource);
    dir.Write("old.ans", "old");
    RunResult r = RunProgram(kKorva, {}, dir.path(), c.input);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, kBanner + kUsage + c.console) << c.what;
    EXPECT_EQ(dir.Read("in.src"), kSource) << c.what;
    EXPECT_EQ(dir.Read("old.ans"), "old") << c.what;
    // Checked in both directions: a stopped dialogue must leave no output file behind, not even an
    // empty one.
    EXPECT_EQ(dir.Exists("NEW.ANS"), c.compiled) << c.what;
    if (c.compiled) {
      EXPECT_EQ(Hex(dir.Read("NEW.ANS")), Hex(c.ansi ? kWithAnsi : kWithoutAnsi)) << c.what;
    }
  }
}

TEST(Korva, DialogueAlwaysAsksBeforeOverwriting) {
  TempDir dir;
  dir.Write("in.src", "[CLS]");
  dir.Write("OLD.ANS", "old");
  // The first "y" answers the overwrite question and is echoed as typed, the second answers the
  // ANSI question and is echoed as Y. The different echoes show which question took which key.
  RunResult r = RunProgram(kKorva, {}, dir.path(), "in.src\nold.ans\nyy");
  EXPECT_NE(r.out.find("  Output file exists, overwrite it (y/n)? y\n"
                       "  Do you want ANSI codes in your output file (Y/N)? Y\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Read("OLD.ANS"), "\x0c" CRLF);
}

// An include at the end of its line keeps its own line breaks, while one with text after it is
// joined into a single line: "one" and "two" become "BonetwoC". Bracketed text inside an include,
// such as [Q], vanishes. A missing include prints a message, leaves nothing in the line and does
// not change the status.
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
  RunResult r = RunProgram(kKorva, {"in.src", "out.ans"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + Compiling("IN.SRC", "OUT.ANS", false) +
                       "  Parsing the input file....  Include file not found.\n"
                       "  Include file not found.\n"
                       ".......Done!\n\n");
  // From "JA" on, this is in.src spliced into its own last line. Its INCLUDE keywords leave
  // nothing there, so "B[INCLUDE Parts/News.txt]C" turns into "BC" and the last line into a bare
  // "J".
  EXPECT_EQ(dir.Read("OUT.ANS"),
            "Aone" CRLF "two" CRLF "BonetwoC" CRLF "DE" CRLF "FG" CRLF "HI" CRLF "JA" CRLF "BC" CRLF
            "DE" CRLF "FG" CRLF "HI" CRLF "J" CRLF);
}

// Unlike a refusal, a run-time error ends the program with its own number as the status. /dev/full
// can be opened but fails on writing, so it gets past CreateFile and fails at WriteFile.
TEST(Korva, RunTimeErrors) {
  struct Case {
    const char* what;
    std::string output;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"full disk", "/dev/full", 101, "Runtime error 101 at WriteFile.\n"},
      {"no such directory", "nowhere/out.ans", 3, "Runtime error 3 at CreateFile.\n"},
      {"a file in place of the directory", "in.src/out.ans", 3, "Runtime error 3 at CreateFile.\n"},
      {"a directory", "sub", 5, "Runtime error 5 at CreateFile.\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("in.src", "text" CRLF);
    mkdir((dir / "sub").c_str(), 0755);
    RunResult r = RunProgram(kKorva, {"in.src", c.output}, dir.path());
    EXPECT_EQ(r.status, c.status) << c.what;
    // The message ends the console text, on a line of its own.
    ASSERT_GT(r.out.size(), c.message.size());
    // The substring starts one byte before the message, and that byte must be the line feed that
    // puts it on a line of its own. The assertion before this guards the subtraction, which would
    // wrap around on shorter output.
    EXPECT_EQ(r.out.substr(r.out.size() - c.message.size() - 1), "\n" + c.message) << c.what;
    EXPECT_EQ(dir.Read("in.src"), "text" CRLF);
  }
}

// The device already exists, yet no overwrite question is expected. Upper case is only how the
// name is shown; the lookup still leads to /dev/null.
TEST(Korva, WritesToADeviceThatTheNameFinds) {
  TempDir dir;
  dir.Write("in.src", "text" CRLF);
  RunResult r = RunProgram(kKorva, {"in.src", "/dev/null"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + Compiling("IN.SRC", "/DEV/NULL", false) +
                       "  Parsing the input fileDone!\n\n");
}

TEST(Korva, TheSampleCompiles) {
  TempDir dir;
  // The program runs in the examples directory, so that relative names in the sample resolve
  // there, but writes into the temporary one.
  RunResult r = RunProgram(kKorva, {"welcome.src", dir / "welcome.ans", "/a", "/o"}, EXAMPLES_DIR);
  EXPECT_EQ(r.status, 0);
  // Needed besides the status, which is 0 also when the input or an include file is missing; both
  // messages contain "not found".
  EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
  EXPECT_TRUE(dir.Exists("WELCOME.ANS"));
}
