// KORVA and UNKORVA asked for help: one argument that asks gets the syntax
// or the version after the banner, and status 0; with more arguments, the
// same words are file names and switches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

struct Program {
  std::string path, banner, syntax, version;
};

const Program kPrograms[] = {
    {KORVA_PATH,
     "\nKORVA: Solvane Embedded Code Compiler - version 1.00\n"
     "Turns Solvane source files into display files.\n\n",
     "  KORVA in_file out_file /a /o\n"
     "    Where:  in_file  = name of the file to be processed\n"
     "            out_file = name of resulting file\n"
     "            /a       = ANSI codes to be included\n"
     "            /o       = overwrite existing output file without question\n\n",
     "korva 1.00\n"},
    {UNKORVA_PATH,
     "\nUNKORVA: Solvane Embedded Code Decompiler - version 1.00\n"
     "Turns Solvane display files back into source files.\n\n",
     "  UNKORVA in_file out_file\n"
     "    Where:  in_file  = name of the file to be processed\n"
     "            out_file = name of resulting file\n\n",
     "unkorva 1.00\n"},
};

}  // namespace

TEST(HelpArguments, OneArgumentAsksForTheSyntaxOrTheVersion) {
  for (const Program& p : kPrograms) {
    for (const char* arg : {"--help", "-h", "/?", "--version", "-V"}) {
      TempDir dir;
      // Names typed for a dialogue, which must not start.
      RunResult r = RunProgram(p.path, {arg}, dir.path(), "in.txt\nout.txt\n");
      bool version = std::string(arg) == "--version" || std::string(arg) == "-V";
      EXPECT_EQ(r.out, p.banner + (version ? p.version : "Syntax:\n" + p.syntax)) << arg;
      EXPECT_EQ(r.status, 0) << arg;
      EXPECT_EQ(r.err, "") << arg;
      EXPECT_TRUE(dir.List().empty()) << arg;
    }
  }
}

TEST(HelpArguments, WithMoreArgumentsTheyAreNamesAndSwitches) {
  const std::string not_found = "  Input file not found or incorrectly specified.\n";
  const struct {
    const Program& program;
    std::vector<std::string> args;
    std::string out;  // after the banner
  } cases[] = {
      // A file named --help, and a switch after the names.
      {kPrograms[0], {"--help", "x"}, "\n" + not_found},
      {kPrograms[0], {"-h", "out", "/a"}, "\n" + not_found},
      {kPrograms[1], {"--help", "out"}, "Decompiling --help -> out.\n\n\n" + not_found},
      // Three arguments start UNKORVA's dialogue, as any count but two does.
      {kPrograms[1],
       {"-V", "x", "y"},
       "Next time, use the syntax:\n" + kPrograms[1].syntax +
           "  Enter the name of the input file: "},
  };
  for (const auto& c : cases) {
    TempDir dir;
    RunResult r = RunProgram(c.program.path, c.args, dir.path());
    EXPECT_EQ(r.out, c.program.banner + c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(r.status, 0);
  }
}
