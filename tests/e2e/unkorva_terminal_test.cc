// UNKORVA at a real terminal: the overwrite question's single keys, colours,
// and the terminal left as it was found.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kUnkorva = UNKORVA_PATH;

}  // namespace

TEST(UnkorvaTerminal, OverwriteQuestionTakesSingleKeysWithoutEcho) {
  for (const std::string answer : {"y", "n"}) {
    TempDir dir;
    dir.Write("in.ans", "\x0c");
    dir.Write("out.src", "old");
    TerminalSession t(kUnkorva, {"in.ans", "out.src"}, dir.path());
    ASSERT_TRUE(t.WaitFor(" Output file exists, overwrite it (y/n)? ")) << t.screen();
    size_t asked = t.screen().size();
    t.Type("x\r ");  // ignored keys leave nothing on the screen
    t.Type(answer);
    ASSERT_TRUE(t.WaitFor(answer == "y" ? "Done!" : "Change the output file name.")) << t.screen();
    EXPECT_EQ(t.Wait(), 0);
    std::string after = t.screen().substr(asked);
    EXPECT_EQ(after.rfind(answer + "\r\n", 0), 0u) << Hex(after);
    EXPECT_EQ(dir.Read("out.src"), answer == "y" ? "[CLS]" CRLF : "old");
    EXPECT_TRUE(t.TerminalRestored());
  }
}

TEST(UnkorvaTerminal, ColoursOnATerminalAndResetAtTheEnd) {
  TempDir dir;
  dir.Write("in.ans", "x");
  TerminalSession t(kUnkorva, {"in.ans", "out.src"}, dir.path());
  EXPECT_EQ(t.Wait(), 0);
  const std::string& s = t.screen();
  // Title in white on black, the announcement in light blue, the rest grey.
  EXPECT_NE(s.find(ESC "[97;40mUNKORVA: Solvane"), std::string::npos) << Hex(s);
  EXPECT_NE(s.find(ESC "[94;40mDecompiling in.ans -> out.src."), std::string::npos) << Hex(s);
  EXPECT_NE(s.find(ESC "[37;40m  Parsing"), std::string::npos) << Hex(s);
  EXPECT_EQ(s.substr(s.size() - 4), ESC "[0m");
}

TEST(UnkorvaTerminal, CtrlCAtTheQuestionRestoresTheTerminal) {
  TempDir dir;
  dir.Write("in.ans", "\x0c");
  dir.Write("out.src", "old");
  TerminalSession t(kUnkorva, {"in.ans", "out.src"}, dir.path());
  ASSERT_TRUE(t.WaitFor("overwrite it (y/n)? "));
  t.Type("\x03");
  EXPECT_EQ(t.Wait(), 128 + 2);
  EXPECT_TRUE(t.TerminalRestored());
  EXPECT_EQ(dir.Read("out.src"), "old");
}
