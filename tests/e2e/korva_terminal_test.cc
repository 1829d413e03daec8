// KORVA at a real terminal: single keys read raw, colours, and the terminal
// left as it was found on every way out.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kKorva = KORVA_PATH;

}  // namespace

TEST(KorvaTerminal, OverwriteQuestionTakesSingleKeysWithoutEcho) {
  TempDir dir;
  dir.Write("in.src", "[CLS]");
  dir.Write("out.ans", "old");
  TerminalSession t(kKorva, {"in.src", "out.ans"}, dir.path());
  ASSERT_TRUE(t.WaitFor("overwrite it (y/n)? ")) << t.screen();
  size_t asked = t.screen().size();
  t.Type("x\r");  // ignored keys leave nothing on the screen
  t.Type("y");
  ASSERT_TRUE(t.WaitFor("Done!")) << t.screen();
  EXPECT_EQ(t.Wait(), 0);
  std::string after = t.screen().substr(asked);
  EXPECT_EQ(after.rfind("y\r\n", 0), 0u) << Hex(after);
  EXPECT_EQ(dir.Read("out.ans"), "\x0c" CRLF);
  EXPECT_TRUE(t.TerminalRestored());
}

TEST(KorvaTerminal, DialogueAnsiQuestionEchoesTheUpperCaseAnswer) {
  TempDir dir;
  dir.Write("in.src", "[RED]x");
  TerminalSession t(kKorva, {}, dir.path());
  ASSERT_TRUE(t.WaitFor("input file: "));
  t.Type("in.src\r");
  ASSERT_TRUE(t.WaitFor("output file: "));
  t.Type("out.ans\r");
  ASSERT_TRUE(t.WaitFor("(Y/N)? "));
  size_t asked = t.screen().size();
  t.Type("qy");
  ASSERT_TRUE(t.WaitFor("Done!")) << t.screen();
  EXPECT_EQ(t.Wait(), 0);
  EXPECT_EQ(t.screen().substr(asked).rfind("Y\r\n", 0), 0u) << Hex(t.screen().substr(asked));
  EXPECT_NE(t.screen().find("with ANSI codes enabled."), std::string::npos);
  EXPECT_EQ(dir.Read("OUT.ANS"), ESC "[31mx" CRLF);
  EXPECT_TRUE(t.TerminalRestored());
}

TEST(KorvaTerminal, ColoursOnATerminalAndResetAtTheEnd) {
  TempDir dir;
  dir.Write("in.src", "x");
  TerminalSession t(kKorva, {"in.src", "out.ans"}, dir.path());
  EXPECT_EQ(t.Wait(), 0);
  const std::string& s = t.screen();
  // Title in white on black, the announcement in light blue, the rest grey.
  EXPECT_NE(s.find(ESC "[97;40mKORVA: Solvane"), std::string::npos) << Hex(s);
  EXPECT_NE(s.find(ESC "[94;40m  Compiling IN.SRC"), std::string::npos) << Hex(s);
  EXPECT_NE(s.find(ESC "[37;40m  Parsing"), std::string::npos) << Hex(s);
  EXPECT_EQ(s.substr(s.size() - 4), ESC "[0m");
}

TEST(KorvaTerminal, CtrlCAtAQuestionRestoresTheTerminal) {
  TempDir dir;
  dir.Write("in.src", "[CLS]");
  dir.Write("out.ans", "old");
  TerminalSession t(kKorva, {"in.src", "out.ans"}, dir.path());
  ASSERT_TRUE(t.WaitFor("overwrite it (y/n)? "));
  t.Type("\x03");
  int status = t.Wait();
  EXPECT_EQ(status, 128 + 2);  // ended by SIGINT, as a shell expects
  EXPECT_TRUE(t.TerminalRestored());
  EXPECT_EQ(t.screen().substr(t.screen().size() - 4), ESC "[0m");
  EXPECT_EQ(dir.Read("out.ans"), "old");
}
