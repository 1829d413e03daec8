// korvacheck's dependency lines for make, end to end: the built program run
// on small fixture files in a temporary directory, and make run on what it
// wrote.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kCheck = KORVACHECK_PATH;

}  // namespace

// Each file once, by its name on disk, which make can find whatever case
// the INCLUDE writes it in; a source that includes itself adds nothing. An
// include that is not there is named as written, so that make stops on it.
TEST(Korvacheck, DepsNameTheIncludeFilesRead) {
  TempDir dir;
  dir.Write("menu.src", "[INCLUDE news.src][INCLUDE gone]" CRLF
                        "[INCLUDE News.src][INCLUDE MENU.SRC][INCLUDE gone]" CRLF);
  dir.Write("news.src", "n" CRLF);
  dir.Write("menu.ans", "");
  RunResult r = RunProgram(kCheck, {"--deps", "menu.src", "NEWS.SRC"}, dir.path());
  EXPECT_EQ(r.out, "menu.ans: menu.src news.src gone\nNEWS.ANS: news.src\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The dependency lines in the README's Makefile: make finds every file by
// the names the lines give, whatever they hold, and a name that would end
// the rule and start a recipe is left out, so nothing runs but the rule's
// own recipe.
TEST(Korvacheck, DepsLinesThatMakeReadsAsWritten) {
  struct Include {
    std::string name;
    std::string left_out;  // as the warning shows it; empty: in the line
  };
  const struct {
    std::string source, target;
    std::vector<Include> includes;
  } cases[] = {
      // An include's name ends at a space; a source's may hold one.
      {"100% a#b.src",
       "100% A#B.ANS",
       {{"h#x.inc", ""},
        {"d$y.inc", ""},
        {"c:z.inc", ""},
        {"p%q.inc", ""},
        {"w*?|.inc", ""},
        {"\xc3\xbc.inc", ""}}},
      // Written as they are, these would run `touch PWNED`.
      {"welcome.src",
       "WELCOME.ANS",
       {{"welcome.src\nWELCOME.ANS:\n\ttouch\tPWNED", "welcome.src^JWELCOME.ANS:^J^Itouch^IPWNED"},
        {"ok.inc", ""}}},
      {"menu.src",
       "MENU.ANS",
       {{"ok.inc", ""},
        {"ok.inc;touch>PWNED", "ok.inc;touch>PWNED"},
        {"v=1", "v=1"},
        {"~root", "~root"},
        {ESC "c.inc", "^[c.inc"}}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string source, prerequisites = c.source, warnings;
    for (size_t i = 0; i < c.includes.size(); ++i) {
      const Include& include = c.includes[i];
      dir.Write(include.name, "i" CRLF);
      source += "[INCLUDE " + include.name + "]" CRLF;
      if (include.left_out.empty())
        prerequisites += " " + include.name;
      else
        warnings += c.source + ":" + std::to_string(i + 1) + ":1: warning: include file \"" +
                    include.left_out +
                    "\" is left out of the dependency line: make cannot take its name "
                    "[-Winclude-path]\n";
    }
    dir.Write(c.source, source);
    RunResult r = RunProgram(kCheck, {"--deps", c.source}, dir.path());
    EXPECT_EQ(r.status, 0) << c.source;
    EXPECT_EQ(r.err, warnings);
    dir.Write("screens.d", r.out);
    dir.Write("Makefile",
              "-include screens.d\n"
              "%.ANS:\n"
              "\t$(file >built,$@: $^)\n");
    RunResult made = RunProgram("/usr/bin/make", {"-s", c.target}, dir.path());
    EXPECT_EQ(made.status, 0) << made.err << "\n" << r.out;
    EXPECT_EQ(dir.Read("built"), c.target + ": " + prerequisites + "\n") << r.out;
    EXPECT_FALSE(dir.Exists("PWNED")) << r.out;
  }
}
