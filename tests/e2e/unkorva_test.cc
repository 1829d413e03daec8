// UNKORVA end to end, what is its own: the names as given in the
// announcement, an empty input, and the dialogue that any other count of
// arguments starts; the front end that it shares with KORVA is tested for
// both in dos_front_end_test.cc. The built program runs in a temporary
// directory, through pipes, with the source file's bytes, the console text
// and the exit status compared.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/dos_program.h"
#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const DosProgram& kUnkorva = Unkorva();

}  // namespace

TEST(Unkorva, CommandLineRun) {
  TempDir dir;
  dir.Write("menu.ans", kUnkorva.sample);
  RunResult r = RunProgram(kUnkorva.path, {"menu.ans", "menu.src"}, dir.path());
  EXPECT_EQ(r.status, 0);
  // The announcement shows the names as given.
  EXPECT_EQ(r.out, kUnkorva.banner + Decompiling("menu.ans", "menu.src") + kUnkorva.sample_parsed);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"MENU.SRC", "menu.ans"}));
  EXPECT_EQ(Hex(dir.Read("MENU.SRC")), Hex(kUnkorva.sample_made));
}

TEST(Unkorva, EmptyInput) {
  TempDir dir;
  dir.Write("empty.ans", "");
  RunResult r = RunProgram(kUnkorva.path, {"empty.ans", "out.src"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kUnkorva.banner + Decompiling("empty.ans", "out.src") +
                       "  Parsing the input file.Done!\n\n");
  EXPECT_TRUE(dir.Exists("OUT.SRC"));
  EXPECT_EQ(dir.Read("OUT.SRC"), "");
}

TEST(Unkorva, NamesAreFoundWhateverTheirCaseAndTakenWholeUpTo80Bytes) {
  TempDir dir;
  mkdir((dir / "Screens").c_str(), 0755);
  dir.Write("Screens/Menu.Ans", "\x0c");
  RunResult r = RunProgram(kUnkorva.path, {"screens\\menu.ans", std::string(80, 'o')}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kUnkorva.banner + Decompiling("screens\\menu.ans", std::string(80, 'o')) +
                       "  Parsing the input file.Done!\n\n");
  EXPECT_EQ(dir.Read(std::string(80, 'O')), "[CLS]" CRLF);
}

// Names come from outside: the announcement shows what they hold as text,
// before any check, so that it never reaches the terminal as a control (a
// reset, a DCS or OSC string, a C1 CSI).
TEST(Unkorva, NamesAreShownAsText) {
  ExpectRefused(kUnkorva, {"names that would talk to the terminal, shown as text",
                           {ESC "c" ESC "P1$r" ESC "\\.ans", ESC "]0;t\a\xc2\x9b.src"},
                           "",
                           Decompiling("^[c^[P1$r^[\\.ans", "^[]0;t^G\\xC2\\x9B.src") +
                               "\n  Input file not found or incorrectly specified.\n"});
}

// Any count of arguments but two starts the dialogue, which ignores them; its
// refusals are in dos_front_end_test.cc.
TEST(Unkorva, DialogueForAnyOtherArgumentCount) {
  const std::string prompts =
      std::string("  Enter the name of the input file: ") + "  Enter the name of the output file: ";
  const std::string run = Decompiling("in.ans", "new.src") + kUnkorva.sample_parsed;
  const DialogueRun cases[] = {
      {"no arguments", {}, "in.ans\nnew.src\n", prompts + run, kUnkorva.sample_made},
      {"one argument", {"other.ans"}, "in.ans\r\nnew.src\r\n", prompts + run, kUnkorva.sample_made},
      {"three arguments", {"a", "b", "c"}, "in.ans\nnew.src", prompts + run, kUnkorva.sample_made},
  };
  for (const DialogueRun& c : cases) ExpectDialogue(kUnkorva, c);
}
