// korvaview's view on a terminal as a user at it meets it: the keys that
// answer a prompt and the one that stops the file, and a stop (Ctrl-Z)
// under a shell, which must find its terminal as it left it, and the view
// drawn again when it goes on.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kView = KORVAVIEW_PATH;

#define LEAVE ESC "[?1049l"
#define ENTER ESC "[?1049h"

const char kPause[] = "Press any key to continue...";
// Two PAUSE prompts, then the end.
const char kTwoPauses[] = "one\x01two\x01three";
// The view at the first prompt drawn whole, after a stop, from the top row
// to the cursor after the prompt.
const char kFirstPromptDrawn[] = ESC "[1;1H" ESC "[0;37;40monePress any key to continue...";
const char kCursorAfterFirstPrompt[] = ESC "[1;32H";

}  // namespace

// At a prompt, Esc alone stops the file, as q does; a key that sends an
// escape sequence (ESC and more bytes at once) is one key, read whole, that
// answers the prompt as any key does: none of its bytes answers the next
// prompt, stops the file or is left for the shell.
TEST(KorvaviewTerminalKeys, EscAloneStopsAndAKeyOfASequenceAnswersOnce) {
  const struct {
    const char* what;
    std::string key;
    bool stops;
  } cases[] = {
      {"Esc", ESC, true},
      {"q", "q", true},
      {"up", ESC "[A", false},
      {"down, application mode", ESC "OB", false},
      {"F1", ESC "OP", false},
      {"F5", ESC "[15~", false},
      {"Shift-F5", ESC "[15;2~", false},
      {"F1 of the Linux console", ESC "[[A", false},
      {"Alt-x", ESC "x", false},
      {"space", " ", false},
      {"a character of two UTF-8 bytes", "\xc3\xa9", false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("in.ans", kTwoPauses);
    TerminalSession t(kView, {"in.ans"}, dir.path());
    ASSERT_TRUE(t.WaitFor(kPause)) << c.what << "\n" << Hex(t.screen());
    ASSERT_TRUE(t.KeysRaw()) << c.what;
    t.Type(c.key);
    if (c.stops) {
      EXPECT_EQ(t.Wait(), 0) << c.what;
      EXPECT_EQ(t.screen().find("two"), std::string::npos) << c.what << "\n" << Hex(t.screen());
      continue;
    }
    ASSERT_TRUE(t.WaitFor("onetwoPress any key")) << c.what << "\n" << Hex(t.screen());
    // Still waiting at the second prompt, a while after the key.
    usleep(200 * 1000);
    ASSERT_TRUE(t.KeysRaw()) << c.what;
    EXPECT_EQ(t.screen().find("three"), std::string::npos) << c.what << "\n" << Hex(t.screen());
    t.Type(" ");
    EXPECT_EQ(t.Wait(), 0) << c.what;
    EXPECT_NE(t.screen().find("onetwothree"), std::string::npos) << c.what;
  }
}

// The MORE prompt takes n for no; an arrow is no n, and no Esc either.
TEST(KorvaviewTerminalKeys, AnArrowAtMoreShowsMore) {
  TempDir dir;
  std::string lines = "[MOREON]";
  for (char line = '1'; line <= '9'; ++line) lines += std::string(1, line) + CRLF;
  dir.Write("in.src", lines);
  TerminalSession t(kView, {"--rows=4", "-s", "in.src"}, dir.path());
  ASSERT_TRUE(t.WaitFor("More (Y/n)?")) << Hex(t.screen());
  size_t asked = t.screen().size();
  t.Type(ESC "[B");
  // The next screenful, and the prompt below it, which stands as it stood.
  ASSERT_TRUE(t.WaitFor("m6" ESC "[0m" ESC "[K" ESC "[4;13H", asked)) << Hex(t.screen());
  ASSERT_TRUE(t.KeysRaw());
  t.Type(ESC);
  EXPECT_EQ(t.Wait(), 0);
  EXPECT_EQ(t.screen().find("m7" ESC), std::string::npos) << Hex(t.screen());
  EXPECT_TRUE(t.TerminalRestored());
}

// Ctrl-Z under a job-control shell: the terminal is given back with its
// modes and its normal screen, whether or not the shell restores them
// (dash does not), and fg has the view again, its screen drawn anew and the
// keys read single again.
TEST(KorvaviewTerminalStops, CtrlZGivesTheShellItsTerminalAndFgDrawsTheViewAgain) {
  const struct {
    const char* name;
    std::string path;
    std::vector<std::string> args;
  } shells[] = {
      {"dash", "/bin/dash", {"-i"}},
      {"bash", "/bin/bash", {"--norc", "--noprofile", "--noediting", "-i"}},
  };
  for (const auto& shell : shells) {
    if (access(shell.path.c_str(), X_OK) != 0) {
      ADD_FAILURE() << "no " << shell.path << " to run the view under";
      continue;
    }
    TempDir dir;
    dir.Write("in.ans", kTwoPauses);
    TerminalSession t(shell.path, shell.args, dir.path());
    t.Type(kView + " in.ans\n");
    ASSERT_TRUE(t.WaitFor(kPause)) << shell.name << "\n" << Hex(t.screen());
    ASSERT_TRUE(t.KeysRaw()) << shell.name;
    size_t at_prompt = t.screen().size();
    t.Type("\x1a");
    ASSERT_TRUE(t.WaitFor("Stopped", at_prompt)) << shell.name << "\n" << Hex(t.screen());
    EXPECT_TRUE(t.TerminalRestored()) << shell.name;
    std::string stop = t.screen().substr(at_prompt);
    EXPECT_LT(stop.find(ESC "[0m" LEAVE), stop.find("Stopped")) << shell.name << "\n" << Hex(stop);
    size_t stopped = t.screen().size();
    t.Type("fg\n");
    ASSERT_TRUE(t.WaitFor(kCursorAfterFirstPrompt, stopped)) << shell.name << "\n"
                                                             << Hex(t.screen());
    std::string resumed = t.screen().substr(stopped);
    size_t enter = resumed.find(ENTER);
    ASSERT_NE(enter, std::string::npos) << shell.name << "\n" << Hex(resumed);
    EXPECT_LT(enter, resumed.find(kFirstPromptDrawn)) << shell.name << "\n" << Hex(resumed);
    EXPECT_TRUE(t.KeysRaw()) << shell.name;
    t.Type(" ");
    ASSERT_TRUE(t.WaitFor("onetwoPress any key", stopped)) << shell.name << "\n" << Hex(t.screen());
    t.Type(" ");
    ASSERT_TRUE(t.WaitFor("onetwothree", stopped)) << shell.name << "\n" << Hex(t.screen());
    t.Type("exit\n");
    EXPECT_EQ(t.Wait(), 0) << shell.name;
  }
}

// A stop that cannot be done, in a process group no shell could continue
// (as here, with no shell at all), leaves the view at once and takes it
// again, drawn anew; a continue after a stop from outside, when a shell may
// have written over the view, draws it anew too.
TEST(KorvaviewTerminalStops, AStopNotDoneAndAContinueFromOutsideDrawTheViewAgain) {
  TempDir dir;
  dir.Write("in.ans", kTwoPauses);
  {
    TerminalSession t(kView, {"in.ans"}, dir.path());
    ASSERT_TRUE(t.WaitFor(kPause)) << Hex(t.screen());
    ASSERT_TRUE(t.KeysRaw());
    size_t at_prompt = t.screen().size();
    t.Signal(SIGTSTP);
    ASSERT_TRUE(t.WaitFor(kCursorAfterFirstPrompt, at_prompt)) << Hex(t.screen());
    std::string again = t.screen().substr(at_prompt);
    EXPECT_EQ(again.rfind(ESC "[0m" LEAVE ENTER + std::string(kFirstPromptDrawn), 0), 0u)
        << Hex(again);
    EXPECT_TRUE(t.KeysRaw());
    t.Type(" ");
    ASSERT_TRUE(t.WaitFor("onetwoPress any key")) << Hex(t.screen());
    t.Type("q");
    EXPECT_EQ(t.Wait(), 0);
    EXPECT_TRUE(t.TerminalRestored());
  }
  {
    TerminalSession t(kView, {"in.ans"}, dir.path());
    ASSERT_TRUE(t.WaitFor(kPause)) << Hex(t.screen());
    size_t at_prompt = t.screen().size();
    t.Signal(SIGSTOP);
    ASSERT_TRUE(t.WaitStopped());
    t.SetLineMode();
    t.Signal(SIGCONT);
    EXPECT_TRUE(t.KeysRaw());
    ASSERT_TRUE(t.WaitFor(kCursorAfterFirstPrompt, at_prompt)) << Hex(t.screen());
    EXPECT_EQ(t.screen().substr(at_prompt).rfind(kFirstPromptDrawn, 0), 0u)
        << Hex(t.screen().substr(at_prompt));
    t.Type("q");
    EXPECT_EQ(t.Wait(), 0);
    EXPECT_TRUE(t.TerminalRestored());
  }
}
