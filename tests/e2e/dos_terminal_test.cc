// KORVA and UNKORVA at a real terminal, for each of them: the overwrite
// question's single keys, colours, and the terminal left as it was found.

#include <gtest/gtest.h>

#include <string>

#include "e2e/dos_program.h"
#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

class DosTerminal : public testing::TestWithParam<DosProgram> {};

INSTANTIATE_TEST_SUITE_P(Programs, DosTerminal, testing::Values(Korva(), Unkorva()),
                         testing::PrintToStringParamName());

// `text` as the terminal shows it: each line end a CR LF.
std::string OnTheTerminal(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\n' ? std::string(CRLF) : std::string(1, c);
  return shown;
}

}  // namespace

TEST_P(DosTerminal, OverwriteQuestionTakesSingleKeysWithoutEcho) {
  const DosProgram& p = GetParam();
  const std::string in = p.Input("in"), out = p.Output("old");
  for (const std::string answer : {"y", "n"}) {
    TempDir dir;
    MakeRunDirectory(p, dir);
    TerminalSession t(p.path, {in, out}, dir.path());
    ASSERT_TRUE(t.WaitFor(p.overwrite_question)) << t.screen();
    size_t asked = t.screen().size();
    t.Type("x\r ");  // ignored keys leave nothing on the screen
    t.Type(answer);
    ASSERT_TRUE(t.WaitFor(answer == "y" ? "Done!" : "Change the output file name.")) << t.screen();
    EXPECT_EQ(t.Wait(), 0);
    std::string after = t.screen().substr(asked);
    EXPECT_EQ(after.rfind(answer + CRLF, 0), 0u) << Hex(after);
    EXPECT_EQ(dir.Read(out), answer == "y" ? p.sample_made : "old");
    EXPECT_TRUE(t.TerminalRestored());
  }
}

TEST_P(DosTerminal, ColoursOnATerminalAndResetAtTheEnd) {
  const DosProgram& p = GetParam();
  const std::string in = p.Input("in"), out = p.Output("out");
  TempDir dir;
  dir.Write(in, p.sample);
  TerminalSession t(p.path, {in, out}, dir.path());
  EXPECT_EQ(t.Wait(), 0);
  const std::string& s = t.screen();
  // Title in white on black, the announcement in light blue, the rest grey.
  // The banner's title and notice, each with its line end.
  const std::string title_and_notice = p.banner.substr(1, p.banner.size() - 2);
  EXPECT_NE(s.find(ESC "[97;40m" + OnTheTerminal(title_and_notice) + ESC "[37;40m" CRLF),
            std::string::npos)
      << Hex(s);
  EXPECT_NE(s.find(ESC "[94;40m" + OnTheTerminal(p.announcement(in, out)) + ESC "[37;40m" +
                   OnTheTerminal(p.sample_parsed)),
            std::string::npos)
      << Hex(s);
  EXPECT_EQ(s.substr(s.size() - 4), ESC "[0m");
}

TEST_P(DosTerminal, CtrlCAtTheOverwriteQuestionRestoresTheTerminal) {
  const DosProgram& p = GetParam();
  const std::string in = p.Input("in"), out = p.Output("old");
  TempDir dir;
  MakeRunDirectory(p, dir);
  TerminalSession t(p.path, {in, out}, dir.path());
  ASSERT_TRUE(t.WaitFor(p.overwrite_question));
  t.Type("\x03");
  EXPECT_EQ(t.Wait(), 128 + 2);  // ended by SIGINT, as a shell expects
  EXPECT_TRUE(t.TerminalRestored());
  EXPECT_EQ(t.screen().substr(t.screen().size() - 4), ESC "[0m");
  EXPECT_EQ(dir.Read(out), "old");
}
