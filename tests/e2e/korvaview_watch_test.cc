// korvaview --watch as a sysop meets it, with an editor in a split beside
// it: the file drawn, and drawn again as it and its includes are saved,
// replaced by a rename, deleted and made again; the reason on the last line
// while it cannot be read; and the terminal as it was when the watch ends.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kView = KORVAVIEW_PATH;

// What the watch leaves the terminal with: its colours, its cursor and its
// normal screen.
const char kLeave[] = ESC "[0m" ESC "[?25h" ESC "[?1049l";

std::string Source(const std::string& word, const std::string& include = "part.inc") {
  return "[CLS][YELLOW]" + word + CRLF "[INCLUDE " + include + "]" CRLF;
}

// Writes `bytes` under another name and renames it over `name`, as editors
// save.
void ReplaceByRename(const TempDir& dir, const std::string& name, const std::string& bytes) {
  dir.Write(name + ".new", bytes);
  rename((dir / (name + ".new")).c_str(), (dir / name).c_str());
}

}  // namespace

// Each change is drawn: the screen written after it holds what the change
// brought, and while the file cannot be read, the reason and the picture
// it had.
TEST(KorvaviewWatch, EachChangeToTheFileOrAnIncludeIsDrawn) {
  const struct {
    const char* what;
    std::function<void(const TempDir&)> change;
    std::vector<std::string> drawn;
  } steps[] = {
      {"the file saved in place",
       [](const TempDir& d) { d.Write("in.src", Source("alpha")); },
       {"alpha", "inc one"}},
      {"an include saved in place",
       [](const TempDir& d) { d.Write("part.inc", "inc two" CRLF); },
       {"alpha", "inc two"}},
      {"the file replaced by a rename",
       [](const TempDir& d) { ReplaceByRename(d, "in.src", Source("beta")); },
       {"beta", "inc two"}},
      {"an include replaced by a rename",
       [](const TempDir& d) { ReplaceByRename(d, "part.inc", "inc three" CRLF); },
       {"beta", "inc three"}},
      {"the file deleted",
       [](const TempDir& d) { unlink((d / "in.src").c_str()); },
       {"korvaview: in.src: cannot read: not found", "beta", "inc three"}},
      {"the file made again",
       [](const TempDir& d) { d.Write("in.src", Source("gamma")); },
       {"gamma", "inc three"}},
      {"an include that is not there",
       [](const TempDir& d) { d.Write("in.src", Source("delta", "new.inc")); },
       {"delta", "include file 'new.inc' not found"}},
      {"that include made",
       [](const TempDir& d) { d.Write("NEW.INC", "inc four" CRLF); },
       {"delta", "inc four"}},
  };
  TempDir dir;
  dir.Write("in.src", Source("first"));
  dir.Write("part.inc", "inc one" CRLF);
  TerminalSession t(kView, {"--watch", "--source", "in.src"}, dir.path());
  ASSERT_TRUE(t.WaitFor("first")) << Hex(t.screen());
  ASSERT_TRUE(t.WaitFor("in.src: watched; q ends")) << Hex(t.screen());
  ASSERT_TRUE(t.KeysRaw());
  for (const auto& step : steps) {
    size_t before = t.screen().size();
    step.change(dir);
    for (const std::string& text : step.drawn)
      EXPECT_TRUE(t.WaitFor(text, before)) << step.what << ": " << text << "\n"
                                           << t.screen().substr(before);
  }
  t.Type("q");
  EXPECT_EQ(t.Wait(), 0);
  EXPECT_TRUE(t.TerminalRestored());
  // The colours are reset once more as korvaview ends.
  std::string end = kLeave + std::string(ESC "[0m");
  EXPECT_EQ(t.screen().substr(t.screen().size() - end.size()), end)
      << Hex(t.screen().substr(t.screen().size() - 40));
}

// A display file is watched as it is shown; q, Esc and Ctrl-C each end the
// watch with the terminal as it was, Ctrl-C as its signal ends a program.
TEST(KorvaviewWatch, ADisplayFileIsWatchedAndEachKeyThatEndsItRestoresTheTerminal) {
  const struct {
    const char* what;
    std::string key;
    int status;
  } keys[] = {
      {"q", "q", 0},
      {"Esc", ESC, 0},
      {"Ctrl-C", "\x03", 128 + 2},
  };
  for (const auto& k : keys) {
    TempDir dir;
    dir.Write("in.ans", ESC "[2J" ESC "[1;33mfirst art");
    TerminalSession t(kView, {"--watch", "in.ans"}, dir.path());
    ASSERT_TRUE(t.WaitFor("first art")) << k.what << "\n" << Hex(t.screen());
    ASSERT_TRUE(t.KeysRaw()) << k.what;
    size_t before = t.screen().size();
    dir.Write("in.ans", ESC "[2J" ESC "[1;33msecond art");
    ASSERT_TRUE(t.WaitFor("second art", before)) << k.what << "\n" << Hex(t.screen());
    t.Type(k.key);
    EXPECT_EQ(t.Wait(), k.status) << k.what;
    EXPECT_TRUE(t.TerminalRestored()) << k.what;
    EXPECT_NE(t.screen().find(kLeave, before), std::string::npos) << k.what;
  }
}

// Not on a terminal, or asked for more than one file or for another
// output, the watch is refused with status 2 and what to do.
TEST(KorvaviewWatch, IsRefusedWhereItCannotWatch) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--watch", "in.src"},
       "korvaview: --watch draws on a terminal and reads its keys: run it on one\n"},
      {{"--watch", "in.src", "in.src"}, "korvaview: --watch takes one file, by its name\n"},
      {{"--watch", "-"}, "korvaview: --watch takes one file, by its name\n"},
      {{"--watch", "--html", "in.src"},
       "korvaview: --watch draws on the terminal, and writes no other output\n"},
      {{"--watch", "-o", "out", "in.src"},
       "korvaview: --watch draws on the terminal, and writes no other output\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("in.src", Source("first"));
    RunResult r = RunProgram(kView, c.args, dir.path());
    EXPECT_EQ(r.status, 2) << c.args[1];
    EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << c.args[1];
    EXPECT_EQ(r.out, "") << c.args[1];
    EXPECT_FALSE(dir.Exists("out"));
  }
}

// A stop gives the terminal back as it was, and going on draws the watch
// anew; here, with no shell to stop it for, at once.
TEST(KorvaviewWatch, AStopGivesTheTerminalBackAndGoingOnDrawsItAnew) {
  TempDir dir;
  dir.Write("in.src", Source("first"));
  dir.Write("part.inc", "inc one" CRLF);
  TerminalSession t(kView, {"--watch", "--source", "in.src"}, dir.path());
  ASSERT_TRUE(t.WaitFor("in.src: watched; q ends")) << Hex(t.screen());
  ASSERT_TRUE(t.KeysRaw());
  size_t before = t.screen().size();
  t.Signal(SIGTSTP);
  ASSERT_TRUE(t.WaitFor("in.src: watched; q ends", before)) << Hex(t.screen().substr(before));
  std::string again = t.screen().substr(before);
  EXPECT_EQ(again.rfind(std::string(kLeave) + ESC "[?1049h" ESC "[?25l" ESC "[1;1H", 0), 0u)
      << Hex(again);
  EXPECT_NE(again.find("first"), std::string::npos) << Hex(again);
  EXPECT_TRUE(t.KeysRaw());
  t.Type("q");
  EXPECT_EQ(t.Wait(), 0);
  EXPECT_TRUE(t.TerminalRestored());
}
