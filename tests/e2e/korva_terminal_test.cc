// KORVA at a real terminal, what is its own: the question on ANSI codes. The
// overwrite question, colours and Ctrl-C, which it shares with UNKORVA, are
// in dos_terminal_test.cc.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kKorva = KORVA_PATH;

}  // namespace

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
