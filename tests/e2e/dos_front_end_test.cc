// The front end that KORVA and UNKORVA share, end to end, for each of them:
// the refusals of the two names, the overwrite question, the dialogue that
// asks for the names, and the run-time errors. The built program runs in a
// temporary directory, through pipes, with the console text, the files'
// bytes and the exit status compared.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/dos_program.h"
#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kDifferent = "  Input and output file names must be different.\n";
const std::string kNotFound = "\n  Input file not found or incorrectly specified.\n";
const std::string kChange = "  Change the output file name.\n";
const std::string kTooLong = "  File name longer than 80 characters.\n";
const std::string kInPrompt = "  Enter the name of the input file: ";
const std::string kOutPrompt = "  Enter the name of the output file: ";

class DosFrontEnd : public testing::TestWithParam<DosProgram> {};

INSTANTIATE_TEST_SUITE_P(Programs, DosFrontEnd, testing::Values(Korva(), Unkorva()),
                         testing::PrintToStringParamName());

}  // namespace

TEST_P(DosFrontEnd, Refusals) {
  const DosProgram& p = GetParam();
  const std::string in = p.Input("in"), old = p.Output("old"), fresh = p.Output("new");
  const std::string question = p.overwrite_question;
  const std::string long_name(81, 'a'), cut_name(80, 'a');
  // Its first 80 bytes lead to old.<output>, and are all that unkorva shows.
  std::string old_by_80 = "///" + old;
  while (old_by_80.size() < 80) old_by_80 = "./" + old_by_80;
  const Refusal cases[] = {
      {"equal names", {in, Upper(in)}, "", p.BeforeChecks(in, Upper(in)) + kDifferent},
      {"one file by another path",
       {in, "./sub/../" + Upper(in)},
       "",
       p.BeforeChecks(in, "./sub/../" + Upper(in)) + kDifferent},
      {"one file through a link",
       {in, p.Input("link")},
       "",
       p.BeforeChecks(in, p.Input("link")) + kDifferent},
      {"missing input",
       {p.Input("none"), fresh},
       "",
       p.BeforeChecks(p.Input("none"), fresh) + kNotFound},
      {"input is a directory", {"sub", fresh}, "", p.BeforeChecks("sub", fresh) + kNotFound},
      {"input is a FIFO", {"fifo", fresh}, "", p.BeforeChecks("fifo", fresh) + kNotFound},
      {"input is a device",
       {"/dev/zero", fresh},
       "",
       p.BeforeChecks("/dev/zero", fresh) + kNotFound},
      // Keys other than y and n are ignored.
      {"declined overwrite",
       {in, old},
       "x\rn",
       p.BeforeChecks(in, old) + question + "n\n" + kChange},
      {"declined overwrite, upper case",
       {in, old},
       "\rN",
       p.BeforeChecks(in, old) + question + "N\n" + kChange},
      {"end of input at the question",
       {in, old},
       "",
       p.BeforeChecks(in, old) + question + "N\n" + kChange},
      // A name cut at 80 bytes would lead to another file: refused before
      // all other checks; unkorva announces it cut first.
      {"an input name longer than 80 bytes",
       {long_name, fresh},
       "",
       p.BeforeChecks(cut_name, fresh) + kTooLong},
      {"an output name whose first 80 bytes lead to another file",
       {in, old_by_80 + ".new"},
       "y",
       p.BeforeChecks(in, old_by_80) + kTooLong},
      {"equal names longer than 80 bytes",
       {long_name, long_name},
       "",
       p.BeforeChecks(cut_name, cut_name) + kTooLong},
  };
  for (const Refusal& c : cases) ExpectRefused(p, c);
}

TEST_P(DosFrontEnd, OverwriteQuestion) {
  const DosProgram& p = GetParam();
  const std::string in = p.Input("in"), out = p.Output("old");
  TempDir dir;
  MakeRunDirectory(p, dir);
  RunResult r = RunProgram(p.path, {in, out}, dir.path(), "x\ny");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, p.banner + p.BeforeChecks(in, out) + p.overwrite_question + "y\n" +
                       p.AfterChecks(in, out) + p.sample_parsed);
  // The existing file is overwritten under its own name.
  EXPECT_EQ(Hex(dir.Read(out)), Hex(p.sample_made));
  EXPECT_FALSE(dir.Exists(Upper(out)));
  // A file that cannot be read is asked for all the same, and kept on "n".
  dir.Write(out, "old");
  chmod((dir / out).c_str(), 0200);
  r = RunProgram(p.path, {in, out}, dir.path(), "n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, p.banner + p.BeforeChecks(in, out) + p.overwrite_question + "n\n" + kChange);
  chmod((dir / out).c_str(), 0600);
  EXPECT_EQ(dir.Read(out), "old");
}

// What the dialogue shares; korva's question on ANSI codes and unkorva's
// other argument counts are with each program's own tests.
TEST_P(DosFrontEnd, Dialogue) {
  const DosProgram& p = GetParam();
  const std::string in = p.Input("in"), old = p.Output("old"), fresh = p.Output("new");
  const std::string prompts = kInPrompt + kOutPrompt;
  const std::string long_name(81, 'n');
  // A "y" after the names would answer a question that came too early.
  const DialogueRun cases[] = {
      {"empty first name", {}, "\n" + fresh + "\n", kInPrompt, std::nullopt},
      {"end of input at the first name", {}, "", kInPrompt, std::nullopt},
      {"empty second name", {}, in + "\n\n", prompts, std::nullopt},
      {"end of input at the second name", {}, in + "\n", prompts, std::nullopt},
      {"end of input at the overwrite question",
       {},
       in + "\n" + old + "\n",
       prompts + p.BeforeChecks(in, old) + p.overwrite_question + "N\n" + kChange,
       std::nullopt},
      {"missing input",
       {},
       p.Input("none") + "\n" + fresh + "\ny",
       prompts + p.BeforeChecks(p.Input("none"), fresh) + kNotFound,
       std::nullopt},
      // Refused as soon as it is typed, before any announcement.
      {"a first name longer than 80 bytes",
       {},
       long_name + "\n" + fresh + "\ny",
       kInPrompt + kTooLong,
       std::nullopt},
      {"a second name longer than 80 bytes",
       {},
       in + "\r\n" + long_name + "\r\ny",
       prompts + kTooLong,
       std::nullopt},
  };
  for (const DialogueRun& c : cases) ExpectDialogue(p, c);
}

TEST_P(DosFrontEnd, RunTimeErrors) {
  const DosProgram& p = GetParam();
  const std::string in = p.Input("in");
  struct Case {
    const char* what;
    std::string output;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"full disk", "/dev/full", 101, "Runtime error 101 at WriteFile.\n"},
      {"no such directory", "nowhere/" + p.Output("out"), 3, "Runtime error 3 at CreateFile.\n"},
      {"a file in place of the directory", in + "/" + p.Output("out"), 3,
       "Runtime error 3 at CreateFile.\n"},
      {"a directory", "sub", 5, "Runtime error 5 at CreateFile.\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeRunDirectory(p, dir);
    RunResult r = RunProgram(p.path, {in, c.output}, dir.path());
    EXPECT_EQ(r.status, c.status) << c.what;
    // The message ends the console text, on a line of its own.
    ASSERT_GT(r.out.size(), c.message.size());
    EXPECT_EQ(r.out.substr(r.out.size() - c.message.size() - 1), "\n" + c.message) << c.what;
    EXPECT_EQ(dir.Read(in), p.sample) << c.what;
  }
}
