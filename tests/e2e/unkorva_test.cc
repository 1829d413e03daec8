// UNKORVA end to end: the built program run in a temporary directory, through
// pipes, with the source file's bytes, the console text and the exit status
// compared.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kUnkorva = UNKORVA_PATH;
const std::string kBanner =
    "\nUNKORVA: Solvane Embedded Code Decompiler - version 1.00\n"
    "Turns Solvane display files back into source files.\n\n";
const std::string kUsage =
    "Next time, use the syntax:\n"
    "  UNKORVA in_file out_file\n"
    "    Where:  in_file  = name of the file to be processed\n"
    "            out_file = name of resulting file\n"
    "\n";
// Covers a letter code, colours, a reset and a clear screen over two lines. The literal is split
// after \x06 and \x0c because a hex escape takes in every hex digit that follows: joined up,
// "\x06a" would be the single byte 6A, and "\x0cbye" would swallow the b as well.
const std::string kDisplay =
    "Hi \x06"
    "a, " ESC "[31;44malert" ESC "[0m!" CRLF
    "\x0c"
    "bye" CRLF;
// What kDisplay must turn into: 06 with its letter a gives [USERNAME], the one sequence 31;44
// gives two keywords, [RED] and [BLUEBK], 0 gives [RESET], and 0C gives [CLS]. Line ends carry
// over unchanged.
const std::string kSource = "Hi [USERNAME], [RED][BLUEBK]alert[RESET]!" CRLF "[CLS]bye" CRLF;
// The second line, of 4 bytes, ends its scan at 5: one dot.
const std::string kParsed = "  Parsing the input file..Done!\n\n";

// Takes the names as the console shows them, which is not always how they were passed: a caller
// that expects a cut or escaped name has to cut or escape it first.
std::string Decompiling(const std::string& in, const std::string& out) {
  return "Decompiling " + in + " -> " + out + ".\n\n";
}

}  // namespace

TEST(Unkorva, CommandLineRun) {
  TempDir dir;
  dir.Write("menu.ans", kDisplay);
  RunResult r = RunProgram(kUnkorva, {"menu.ans", "menu.src"}, dir.path());
  EXPECT_EQ(r.status, 0);
  // The announcement shows the names as given.
  EXPECT_EQ(r.out, kBanner + Decompiling("menu.ans", "menu.src") + kParsed);
  EXPECT_EQ(r.err, "");
  // A new output file gets its name in upper case, though menu.src was asked for. List sorts by
  // byte value, so the upper-case name comes first.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"MENU.SRC", "menu.ans"}));
  // Both sides go through Hex so that a mismatch in control bytes or line ends can be read in the
  // failure text.
  EXPECT_EQ(Hex(dir.Read("MENU.SRC")), Hex(kSource));
}

// An input of no bytes is a successful run, not a missing file: one dot is still shown, and the
// output is created with nothing in it, not even a line end.
TEST(Unkorva, EmptyInput) {
  TempDir dir;
  dir.Write("empty.ans", "");
  RunResult r = RunProgram(kUnkorva, {"empty.ans", "out.src"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            kBanner + Decompiling("empty.ans", "out.src") + "  Parsing the input file.Done!\n\n");
  EXPECT_TRUE(dir.Exists("OUT.SRC"));
  EXPECT_EQ(dir.Read("OUT.SRC"), "");
}

// Exactly 80 bytes is the longest name accepted; Refusals and Dialogue cover 81. The input is also
// reached through a backslash and in another case than the one on disk.
TEST(Unkorva, NamesAreFoundWhateverTheirCaseAndTakenWholeUpTo80Bytes) {
  TempDir dir;
  mkdir((dir / "Screens").c_str(), 0755);
  dir.Write("Screens/Menu.Ans", "\x0c");
  RunResult r = RunProgram(kUnkorva, {"screens\\menu.ans", std::string(80, 'o')}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + Decompiling("screens\\menu.ans", std::string(80, 'o')) +
                       "  Parsing the input file.Done!\n\n");
  // The input holds a lone 0C with no line end, yet the source line is ended with CR LF.
  EXPECT_EQ(dir.Read(std::string(80, 'O')), "[CLS]" CRLF);
}

// Each row is a run that must stop before it writes anything. Both files are compared with their
// starting bytes afterwards, so a row fails if the program only prints the right refusal but still
// touches a file.
TEST(Unkorva, Refusals) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;  // standard input
    std::string console;
  };
  const std::string different = "  Input and output file names must be different.\n";
  const std::string not_found = "\n  Input file not found or incorrectly specified.\n";
  const std::string question = " Output file exists, overwrite it (y/n)? ";
  const std::string change = "  Change the output file name.\n";
  const std::string too_long = "  File name longer than 80 characters.\n";
  const std::string long_name(81, 'a');
  // 80 bytes that lead to old.src.
  std::string old_src = "///old.src";
  while (old_src.size() < 80) old_src = "./" + old_src;
  // Where the question is asked, keys other than y and n are skipped without an echo: "x\rn" shows
  // just n. The accepted key is echoed in the case it was typed, and the end of input counts as N.
  // In the row for the cut name the input is "y", so a program that went on with the first 80
  // bytes would overwrite old.src and fail the checks below.
  const Case cases[] = {
      {"equal names", {"in.ans", "IN.ANS"}, "", Decompiling("in.ans", "IN.ANS") + different},
      {"one file by another path",
       {"in.ans", "./sub/../IN.ANS"},
       "",
       Decompiling("in.ans", "./sub/../IN.ANS") + different},
      {"one file through a link",
       {"in.ans", "link.ans"},
       "",
       Decompiling("in.ans", "link.ans") + different},
      {"missing input",
       {"none.ans", "new.src"},
       "",
       Decompiling("none.ans", "new.src") + not_found},
      {"names that would talk to the terminal, shown as text",
       {ESC "c" ESC "P1$r" ESC "\\.ans", ESC "]0;t\a\xc2\x9b.src"},
       "",
       Decompiling("^[c^[P1$r^[\\.ans", "^[]0;t^G\\xC2\\x9B.src") + not_found},
      {"input is a directory", {"sub", "new.src"}, "", Decompiling("sub", "new.src") + not_found},
      {"input is a FIFO", {"fifo", "new.src"}, "", Decompiling("fifo", "new.src") + not_found},
      {"input is a device",
       {"/dev/zero", "new.src"},
       "",
       Decompiling("/dev/zero", "new.src") + not_found},
      {"declined overwrite",
       {"in.ans", "old.src"},
       "x\rn",
       Decompiling("in.ans", "old.src") + question + "n\n" + change},
      {"declined overwrite, upper case",
       {"in.ans", "old.src"},
       "N",
       Decompiling("in.ans", "old.src") + question + "N\n" + change},
      {"end of input at the question",
       {"in.ans", "old.src"},
       "",
       Decompiling("in.ans", "old.src") + question + "N\n" + change},
      // A name cut at 80 bytes would lead to another file: refused after the
      // announcement, which shows it cut, and before the other checks.
      {"an output name whose first 80 bytes lead to another file",
       {"in.ans", old_src + ".new"},
       "y",
       Decompiling("in.ans", old_src) + too_long},
      {"equal names longer than 80 bytes",
       {long_name, long_name},
       "",
       Decompiling(long_name.substr(0, 80), long_name.substr(0, 80)) + too_long},
  };
  for (const Case& c : cases) {
    // A fresh directory for each row keeps one row's files from changing the outcome of the next.
    TempDir dir;
    dir.Write("in.ans", "\x0c");
    dir.Write("old.src", "old");
    MakeRefusalEntries(dir, "in.ans", "link.ans");
    RunResult r = RunProgram(kUnkorva, c.args, dir.path(), c.input);
    // A refusal is reported on the console only; the exit status stays 0, unlike the errors in
    // RunTimeErrors.
    EXPECT_EQ(r.status, 0) << c.what;
    // The whole output is compared, so a refused run must also stay silent afterwards, with no
    // parsing line.
    EXPECT_EQ(r.out, kBanner + c.console) << c.what;
    EXPECT_EQ(dir.Read("in.ans"), "\x0c") << c.what;
    EXPECT_EQ(dir.Read("old.src"), "old") << c.what;
    // Looks for the upper-case name, since that is how a new output is created; a check for
    // new.src would pass even if the file had been written.
    EXPECT_FALSE(dir.Exists("NEW.SRC")) << c.what;
  }
}

// The first run skips x and the line feed, takes y and replaces the contents. The existing file
// keeps its lower-case name, unlike a newly created one.
TEST(Unkorva, OverwriteQuestion) {
  TempDir dir;
  dir.Write("in.ans", "\x0c");
  dir.Write("out.src", "old");
  chmod((dir / "out.src").c_str(), 0600);
  RunResult r = RunProgram(kUnkorva, {"in.ans", "out.src"}, dir.path(), "x\ny");
  EXPECT_EQ(r.out, kBanner + Decompiling("in.ans", "out.src") +
                       " Output file exists, overwrite it (y/n)? y\n" +
                       "  Parsing the input file.Done!\n\n");
  EXPECT_EQ(dir.Read("out.src"), "[CLS]" CRLF);
  // A file that cannot be read is asked for all the same, and kept on "n".
  dir.Write("out.src", "old");
  // Leaves the owner write permission only, so the question has to come from the file's existence
  // and not from an attempt to read it.
  chmod((dir / "out.src").c_str(), 0200);
  r = RunProgram(kUnkorva, {"in.ans", "out.src"}, dir.path(), "n");
  EXPECT_EQ(r.out, kBanner + Decompiling("in.ans", "out.src") +
                       " Output file exists, overwrite it (y/n)? n\n"
                       "  Change the output file name.\n");
  // Read permission has to come back before the test itself can read the file.
  chmod((dir / "out.src").c_str(), 0600);
  EXPECT_EQ(dir.Read("out.src"), "old");
}

// Any argument count other than two brings the usage text and prompts for both names. Input comes
// through a pipe and is not echoed, so the expected prompts follow each other on one line with no
// break between them.
TEST(Unkorva, Dialogue) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // ignored: not exactly two
    std::string input;
    std::string console;  // after the banner and the usage text
    bool decompiled;
  };
  const std::string in_prompt = "  Enter the name of the input file: ";
  const std::string out_prompt = "  Enter the name of the output file: ";
  const std::string run = Decompiling("in.ans", "new.src") + kParsed;
  const std::string too_long = "  File name longer than 80 characters.\n";
  const std::string long_name(81, 'n');
  // Names may end in LF, in CR LF or at the end of input. An empty name ends the run without a
  // message, and so does the end of input in place of a name.
  const Case cases[] = {
      {"no arguments", {}, "in.ans\nnew.src\n", in_prompt + out_prompt + run, true},
      {"one argument", {"other.ans"}, "in.ans\r\nnew.src\r\n", in_prompt + out_prompt + run, true},
      {"three arguments", {"a", "b", "c"}, "in.ans\nnew.src", in_prompt + out_prompt + run, true},
      {"empty first name", {}, "\nnew.src\n", in_prompt, false},
      {"end of input at the first name", {}, "", in_prompt, false},
      {"empty second name", {}, "in.ans\n\n", in_prompt + out_prompt, false},
      {"end of input at the second name", {}, "in.ans\n", in_prompt + out_prompt, false},
      {"end of input at the overwrite question",
       {},
       "in.ans\nold.src\n",
       in_prompt + out_prompt + Decompiling("in.ans", "old.src") +
           " Output file exists, overwrite it (y/n)? N\n  Change the output file name.\n",
       false},
      {"missing input",
       {},
       "none.ans\nnew.src\n",
       in_prompt + out_prompt + Decompiling("none.ans", "new.src") +
           "\n  Input file not found or incorrectly specified.\n",
       false},
      // Refused as soon as it is typed, before the announcement.
      {"a first name longer than 80 bytes",
       {},
       long_name + "\nnew.src\n",
       in_prompt + too_long,
       false},
      {"a second name longer than 80 bytes",
       {},
       "in.ans\r\n" + long_name + "\r\n",
       in_prompt + out_prompt + too_long,
       false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("in.ans", kDisplay);
    dir.Write("old.src", "old");
    RunResult r = RunProgram(kUnkorva, c.args, dir.path(), c.input);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, kBanner + kUsage + c.console) << c.what;
    EXPECT_EQ(dir.Read("in.ans"), kDisplay) << c.what;
    EXPECT_EQ(dir.Read("old.src"), "old") << c.what;
    // One flag covers both directions: the output must exist after a completed dialogue and must
    // be absent after every other row.
    EXPECT_EQ(dir.Exists("NEW.SRC"), c.decompiled) << c.what;
    if (c.decompiled) {
      EXPECT_EQ(Hex(dir.Read("NEW.SRC")), Hex(kSource)) << c.what;
    }
  }
}

// Here the exit status is the error number itself. /dev/full can be opened and fails only once
// bytes are written, so its error names WriteFile; the other rows already fail at CreateFile.
TEST(Unkorva, RunTimeErrors) {
  struct Case {
    const char* what;
    std::string output;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"full disk", "/dev/full", 101, "Runtime error 101 at WriteFile.\n"},
      {"no such directory", "nowhere/out.src", 3, "Runtime error 3 at CreateFile.\n"},
      {"a file in place of the directory", "in.ans/out.src", 3, "Runtime error 3 at CreateFile.\n"},
      {"a directory", "sub", 5, "Runtime error 5 at CreateFile.\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("in.ans", kDisplay);
    mkdir((dir / "sub").c_str(), 0755);
    RunResult r = RunProgram(kUnkorva, {"in.ans", c.output}, dir.path());
    EXPECT_EQ(r.status, c.status) << c.what;
    // Guards the subtraction below: with output no longer than the message, the unsigned start
    // position would wrap round and substr would throw.
    ASSERT_GT(r.out.size(), c.message.size());
    // Taking one byte more than the message proves that it starts on a line of its own and that
    // nothing follows it.
    EXPECT_EQ(r.out.substr(r.out.size() - c.message.size() - 1), "\n" + c.message) << c.what;
    EXPECT_EQ(dir.Read("in.ans"), kDisplay);
  }
}
