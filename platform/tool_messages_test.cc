// The tools' messages: each form as the tools write it, the notices of a
// part said line by line, and the end of a run on an I/O failure.

#include "platform/tool_messages.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/io_failure.h"
#include "test_helpers.h"

namespace {

std::string Error(int e) { return strerror(e); }

// Writes `text` straight to standard error, where a death test looks.
void WriteToStandardError(std::string_view text) {
  ssize_t ignored = write(2, text.data(), text.size());
  (void)ignored;
}

// Output that the run holds: written out as "held", or failing again.
class TestOutput : public HeldOutput {
 public:
  explicit TestOutput(bool fails = false) : fails_(fails) {}
  void WriteOutHeld() override {
    if (fails_) IoFailed(ENOSPC, IoDirection::kWrite, "WriteFile", "page.html");
    WriteToStandardError("held\n");
  }

 private:
  bool fails_;
};

}  // namespace

TEST(ToolMessages, EachFormNamesTheProgramAndThePrintableFile) {
  const struct {
    const char* what;
    std::function<void(ToolMessages*)> say;
    std::string text;
  } cases[] = {
      {"a message", [](ToolMessages* m) { m->Say("--ans writes one file: give one FILE"); },
       "korvaview: --ans writes one file: give one FILE\n"},
      {"a notice of a file",
       [](ToolMessages* m) { m->SayAbout("in.src", "include file 'menu.inc' not found"); },
       "korvaview: in.src: include file 'menu.inc' not found\n"},
      // A name from a command line or a file never talks to the terminal.
      {"a name with control bytes", [](ToolMessages* m) { m->SayAbout("a\x1b[2Jb\x9b", "x"); },
       "korvaview: a^[[2Jb\\x9B: x\n"},
      {"a file that cannot be read",
       [](ToolMessages* m) { m->CannotRead("missing.ans", "not found, or no regular file"); },
       "korvaview: missing.ans: cannot read: not found, or no regular file\n"},
      {"an output that cannot be written",
       [](ToolMessages* m) { m->CannotWrite("/dev/full", ENOSPC); },
       "korvaview: /dev/full: cannot write: " + Error(ENOSPC) + "\n"},
      {"a wrong command line", [](ToolMessages* m) { m->WrongUsage("no file given"); },
       "korvaview: no file given\nTry 'korvaview --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    std::string text;
    StringSink sink(&text);
    ToolMessages messages("korvaview", &sink);
    c.say(&messages);
    EXPECT_EQ(text, c.text) << c.what;
  }
}

namespace {

const char kShortOptions[] = "sno:hW:";
const option kLongOptions[] = {
    {"source", no_argument, nullptr, 's'},
    {"no-ansi", no_argument, nullptr, 256},
    {"no-wait", no_argument, nullptr, 'n'},
    {"columns", required_argument, nullptr, 257},
    {"output", required_argument, nullptr, 'o'},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// The words of "korvaview ARGS...", each an element of a fresh argv.
struct Words {
  explicit Words(const std::vector<std::string>& args) : texts{"korvaview"} {
    texts.insert(texts.end(), args.begin(), args.end());
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(argv.size()) - 1; }
  std::vector<std::string> texts;
  std::vector<char*> argv;
};

// What NextOption writes for `args` until the first wrong option or the
// end, and whether it returned '?' then.
std::string OurMessage(const std::vector<std::string>& args, bool* wrong) {
  Words words(args);
  std::string text;
  StringSink sink(&text);
  ToolMessages messages("korvaview", &sink);
  optind = 0;  // getopt starts afresh
  int c;
  while ((c = messages.NextOption(words.argc(), words.argv.data(), kShortOptions, kLongOptions)) !=
             -1 &&
         c != '?') {
  }
  *wrong = c == '?';
  return text;
}

// What getopt_long itself writes to standard error for `args`.
std::string GetoptsMessage(const std::vector<std::string>& args) {
  Words words(args);
  FILE* captured = tmpfile();
  fflush(stderr);
  int saved = dup(2);
  dup2(fileno(captured), 2);
  opterr = 1;
  optind = 0;
  int c;
  while ((c = getopt_long(words.argc(), words.argv.data(), kShortOptions, kLongOptions, nullptr)) !=
             -1 &&
         c != '?') {
  }
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  rewind(captured);
  for (int ch; (ch = fgetc(captured)) != EOF;) text += static_cast<char>(ch);
  fclose(captured);
  return text;
}

const char kTryHelp[] = "Try 'korvaview --help' for more information.\n";

}  // namespace

// For an option typed with ordinary bytes, the message is the one getopt
// itself writes, word for word, in each of its forms.
TEST(ToolMessages, AWrongOptionInGetoptsOwnWords) {
  const std::vector<std::string> cases[] = {
      // unrecognized, also with an argument, and among names
      {"--bogus"},
      {"--bogus=1"},
      {"in.ans", "--x", "out"},
      // invalid letters, alone, in a word of several, after a file, and the
      // ':' that stands in getopt's letters
      {"-x"},
      {"-sx"},
      {"in.ans", "-x"},
      {"-:"},
      // a missing argument: long, abbreviated, and letters
      {"--columns"},
      {"--col"},
      {"-o"},
      {"-so"},
      {"-W"},
      {"in.ans", "-s", "--output"},
      // an argument to an option that takes none: a value that is a letter,
      // one that is none, and abbreviated
      {"--source=1"},
      {"--no-ansi=1"},
      {"--he=1"},
      // ambiguous abbreviations
      {"--no"},
      {"--no=1"},
      {"--=1"},
  };
  for (const auto& args : cases) {
    std::string getopts = GetoptsMessage(args);
    ASSERT_FALSE(getopts.empty()) << args.back();
    bool wrong;
    EXPECT_EQ(OurMessage(args, &wrong), getopts + kTryHelp) << args.back();
    EXPECT_TRUE(wrong) << args.back();
  }
}

// What was typed never talks to the terminal: a file named like an option,
// as "korvaview *" gives it, a letter, an argument.
TEST(ToolMessages, WhatWasTypedIsPrintableInAnOptionsMessage) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--\x1b]0;PWNED\a.ans"}, "unrecognized option '--^[]0;PWNED^G.ans'"},
      {{"in.ans", "--\x1b[2J\x9b"}, "unrecognized option '--^[[2J\\x9B'"},
      {{"-\x1b"}, "invalid option -- '^['"},
      {{"-s\xc3\xa9"}, "invalid option -- '\\xC3'"},
      {{"--no=\x1b[2J"},
       "option '--no=^[[2J' is ambiguous; possibilities: '--no-ansi' '--no-wait'"},
      // getopt names the option, not what came with it
      {{"--help=\x1b[2J"}, "option '--help' doesn't allow an argument"},
  };
  for (const auto& c : cases) {
    bool wrong;
    EXPECT_EQ(OurMessage(c.args, &wrong), "korvaview: " + c.message + "\n" + kTryHelp)
        << Hex(c.args.back());
    EXPECT_TRUE(wrong);
  }
}

// A part that writes its notices through a sink, in pieces of any size,
// has each line said once it ends, and nothing of a line that does not.
TEST(ToolMessages, ASinkSaysEachLineAsAMessage) {
  std::string text;
  StringSink sink(&text);
  ToolMessages messages("korvaview", &sink);
  MessageSink notices(&messages);
  notices.Write("the terminal is ");
  notices.Write("20 columns wide");
  EXPECT_EQ(text, "");
  notices.Write("\nfirst\n\nsecond\nthird");
  EXPECT_EQ(text,
            "korvaview: the terminal is 20 columns wide\nkorvaview: first\nkorvaview: \n"
            "korvaview: second\n");
  notices.WriteLine();
  EXPECT_EQ(text.substr(text.size() - 17), "korvaview: third\n");
}

// An I/O failure from anywhere ends the run with status 2: what the run
// holds first, once, then the line that names the file. A closed pipe is no
// failure worth a line.
TEST(ToolMessagesDeathTest, AnIoFailureEndsTheRunWithStatus2) {
  const std::string kLine = "korvaview: news.src: cannot read: " + Error(EIO) + "\n";
  const struct {
    const char* what;
    int error;
    bool held, released, fails;
    std::string err;
  } cases[] = {
      {"nothing held", EIO, false, false, false, kLine},
      {"held output", EIO, true, false, false, "held\n" + kLine},
      {"released output", EIO, true, true, false, kLine},
      {"a closed pipe", EPIPE, true, false, false, "held\n"},
      // The held output's own failure is the last word, not a loop.
      {"held output that fails", EIO, true, false, true,
       "korvaview: page.html: cannot write: " + Error(ENOSPC) + "\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          ToolMessages messages("korvaview");
          TestOutput output(c.fails);
          messages.HandleIoFailures();
          if (c.held) messages.HoldOutput(&output);
          if (c.released) messages.ReleaseOutput(&output);
          IoFailed(c.error, IoDirection::kRead, "ReadFile", "news.src");
        },
        testing::ExitedWithCode(2), "^" + c.err + "$")
        << c.what;
  }
}

// Gone, the messages no longer end the run: the run-time error does again.
TEST(ToolMessagesDeathTest, TheHandlerEndsWithTheMessages) {
  EXPECT_EXIT(
      {
        { ToolMessages("korvaview").HandleIoFailures(); }
        IoFailed(EIO, IoDirection::kRead, "ReadFile", "news.src");
      },
      testing::ExitedWithCode(kDiskReadError),
      "^Runtime error " + std::to_string(kDiskReadError) + " at ReadFile.\n$");
}
