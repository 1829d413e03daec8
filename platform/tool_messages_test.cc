// The tools' messages: each form as the tools write it, the notices of a
// part said line by line, and the end of a run on an I/O failure.

#include "platform/tool_messages.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/io_failure.h"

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
      {"after getopt's own message", [](ToolMessages* m) { m->WrongUsage(); },
       "Try 'korvaview --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    std::string text;
    StringSink sink(&text);
    ToolMessages messages("korvaview", &sink);
    c.say(&messages);
    EXPECT_EQ(text, c.text) << c.what;
  }
}

TEST(ToolMessages, GetoptNamesTheProgramAsTheMessagesDo) {
  char path[] = "/usr/local/bin/korvacheck";
  char* argv[] = {path, nullptr};
  ToolMessages("korvacheck").NameInOptionMessages(argv);
  EXPECT_STREQ(argv[0], "korvacheck");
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
