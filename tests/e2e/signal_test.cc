// Signals end to end: every signal whose default action ends the program
// ends it the same way, after the clean-up, wherever it comes: at a question
// on a terminal, which must be left in line mode with echo and its colours
// reset, and in the middle of a long run, whose temporary file must go. A
// program stopped at a question and continued asks in single keys again.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

struct Program {
  const char* name;
  std::string exe;
  const char* question;   // the overwrite question, as it ends
  const char* first_dot;  // what the screen shows when the first dot has come
};
// UNKORVA writes a full stop of its own before the dots.
const Program kPrograms[] = {
    {"korva", KORVA_PATH, "  Output file exists, overwrite it (y/n)? ", "file."},
    {"unkorva", UNKORVA_PATH, " Output file exists, overwrite it (y/n)? ", "file.."},
};

struct Signal {
  int number;
  const char* name;
};
// A sample of the signals that end a process by default, those that dump
// core among them.
const Signal kSignals[] = {
    {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"},   {SIGTERM, "SIGTERM"},
    {SIGUSR1, "SIGUSR1"},     {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"},   {SIGXCPU, "SIGXCPU"},
    {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGIO, "SIGIO"},       {SIGABRT, "SIGABRT"},
    {SIGSEGV, "SIGSEGV"},     {SIGSYS, "SIGSYS"},   {SIGRTMIN, "SIGRTMIN"},
};

}  // namespace

TEST(Signals, AtTheOverwriteQuestionTheTerminalIsRestored) {
  for (const Program& p : kPrograms) {
    for (const Signal& s : kSignals) {
      TempDir dir;
      dir.Write("in.txt", "[CLS]");
      dir.Write("out.txt", "old");
      TerminalSession t(p.exe, {"in.txt", "out.txt"}, dir.path());
      ASSERT_TRUE(t.WaitFor(p.question)) << p.name << "\n" << t.screen();
      t.Signal(s.number);
      EXPECT_EQ(t.Wait(), 128 + s.number) << p.name << ", " << s.name;
      EXPECT_TRUE(t.TerminalRestored()) << p.name << ", " << s.name;
      EXPECT_TRUE(t.screen().ends_with(ESC "[0m")) << p.name << ", " << s.name;
      EXPECT_EQ(dir.Read("out.txt"), "old") << p.name << ", " << s.name;
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.txt", "out.txt"}))
          << p.name << ", " << s.name;
    }
  }
}

// The largest file in `dir` other than `input`, in bytes.
off_t LargestOther(const TempDir& dir, const std::string& input) {
  off_t largest = 0;
  for (const std::string& name : dir.List()) {
    struct stat st;
    if (name != input && stat((dir / name).c_str(), &st) == 0 && st.st_size > largest)
      largest = st.st_size;
  }
  return largest;
}

// Five short lines give the first dot, and a line of 16 GiB (a hole, which
// takes no disk) after them keeps the run going when the signal comes. With
// 750 KB of lines before the hole, long ones so that their dots fit in the
// terminal's buffer unread (and of 249 bytes, each of which UNKORVA ends
// with a dot), the signal comes after the output's first buffers are
// written, to a temporary file that must go as well.
TEST(Signals, AMidRunSignalRemovesTheTemporaryFile) {
  for (size_t lines_before : {size_t{5}, size_t{3000}}) {
    for (const Program& p : kPrograms) {
      TempDir dir;
      int fd = open((dir / "in.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      std::string lines;
      const std::string line = lines_before > 5 ? std::string(249, 'a') : "abcd";
      for (size_t i = 0; i < lines_before; ++i) lines += line + CRLF;
      ASSERT_EQ(write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
      ASSERT_EQ(ftruncate(fd, off_t{16} << 30), 0);
      close(fd);
      for (const Signal& s : kSignals) {
        TerminalSession t(p.exe, {"in.txt", "out.txt"}, dir.path());
        ASSERT_TRUE(t.WaitFor(p.first_dot)) << p.name << "\n" << t.screen();
        // The lines before the hole are written, two buffers of them.
        for (int wait = 0; lines_before > 5 && wait < 1000 && LargestOther(dir, "in.txt") < 520000;
             ++wait)
          usleep(10000);
        ASSERT_EQ(t.screen().find("Done!"), std::string::npos) << p.name;
        t.Signal(s.number);
        EXPECT_EQ(t.Wait(), 128 + s.number) << p.name << ", " << s.name;
        EXPECT_EQ(dir.List(), std::vector<std::string>{"in.txt"}) << p.name << ", " << s.name;
      }
    }
  }
}

// A stop at the overwrite question (Ctrl-Z in a shell) gives the terminal
// back to the shell, which puts it into line mode with echo; continued (fg),
// the question reads single keys without echo again.
TEST(Signals, ContinuedAfterAStopTheQuestionTakesSingleKeysAgain) {
  for (const Program& p : kPrograms) {
    TempDir dir;
    dir.Write("in.txt", "x");
    dir.Write("out.txt", "old");
    TerminalSession t(p.exe, {"in.txt", "out.txt"}, dir.path());
    ASSERT_TRUE(t.WaitFor(p.question)) << p.name << "\n" << t.screen();
    ASSERT_TRUE(t.KeysRaw()) << p.name;
    t.Signal(SIGSTOP);
    ASSERT_TRUE(t.WaitStopped()) << p.name;
    t.SetLineMode();
    t.Signal(SIGCONT);
    EXPECT_TRUE(t.KeysRaw()) << p.name;
    size_t asked = t.screen().size();
    t.Type("y");
    EXPECT_TRUE(t.WaitFor("Done!")) << p.name << "\n" << t.screen();
    EXPECT_EQ(t.Wait(), 0) << p.name;
    EXPECT_EQ(t.screen().substr(asked).rfind("y\r\n", 0), 0u) << p.name;
    EXPECT_EQ(dir.Read("out.txt"), "x" CRLF) << p.name;
    EXPECT_TRUE(t.TerminalRestored()) << p.name;
  }
}

// Ctrl-Z at the question under dash, which restores no terminal modes of
// its own: the program leaves line mode with echo for the shell, and after
// fg the question takes single keys again.
TEST(Signals, CtrlZUnderAShellGivesItTheTerminalInLineMode) {
  const std::string dash = "/bin/dash";
  if (access(dash.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << dash;
  for (const Program& p : kPrograms) {
    TempDir dir;
    dir.Write("in.txt", "x");
    dir.Write("out.txt", "old");
    TerminalSession t(dash, {"-i"}, dir.path());
    t.Type(p.exe + " in.txt out.txt\n");
    ASSERT_TRUE(t.WaitFor(p.question)) << p.name << "\n" << t.screen();
    ASSERT_TRUE(t.KeysRaw()) << p.name;
    size_t asked = t.screen().size();
    t.Type("\x1a");
    ASSERT_TRUE(t.WaitFor("Stopped", asked)) << p.name << "\n" << t.screen();
    EXPECT_TRUE(t.TerminalRestored()) << p.name;
    t.Type("fg\n");
    EXPECT_TRUE(t.KeysRaw()) << p.name;
    t.Type("y");
    EXPECT_TRUE(t.WaitFor("Done!", asked)) << p.name << "\n" << t.screen();
    t.Type("exit\n");
    EXPECT_EQ(t.Wait(), 0) << p.name;
    EXPECT_EQ(dir.Read("out.txt"), "x" CRLF) << p.name;
  }
}

// A signal that the program is started with ignored, as by nohup, stays
// ignored: the run goes on.
TEST(Signals, ASignalIgnoredFromTheStartStaysIgnored) {
  const std::string env = "/usr/bin/env";
  if (RunProgram(env, {"--ignore-signal=HUP", "true"}, "/").status != 0)
    GTEST_SKIP() << "this env cannot start a program with a signal ignored";
  for (const Program& p : kPrograms) {
    TempDir dir;
    dir.Write("in.txt", "x");
    dir.Write("out.txt", "old");
    TerminalSession t(env, {"--ignore-signal=HUP", p.exe, "in.txt", "out.txt"}, dir.path());
    ASSERT_TRUE(t.WaitFor(p.question)) << p.name << "\n" << t.screen();
    t.Signal(SIGHUP);
    t.Type("y");
    EXPECT_TRUE(t.WaitFor("Done!")) << p.name << "\n" << t.screen();
    EXPECT_EQ(t.Wait(), 0) << p.name;
    EXPECT_EQ(dir.Read("out.txt"), "x" CRLF) << p.name;
  }
}

// Memory that runs out ends korvaview with its message and status 2, and
// removes the temporary file too.
TEST(Signals, RunningOutOfMemoryRemovesTheTemporaryFile) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit gives";
#endif
  // A bell in every cell of the largest screen: the page keeps a mark for
  // each until the screen ends, more than the limit gives.
  TempDir dir;
  std::string bells;
  for (int i = 0; i < 1000 * 1000; ++i) bells += "\x07 ";
  dir.Write("bells.ans", bells);
  RunLimits limits;
  limits.address_space = 48 << 20;
  RunResult r =
      RunProgram(KORVAVIEW_PATH,
                 {"--html", "--columns", "1000", "--rows", "1000", "-o", "page.html", "bells.ans"},
                 dir.path(), "", limits);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err, "korvaview: out of memory\n");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"bells.ans"});
}
