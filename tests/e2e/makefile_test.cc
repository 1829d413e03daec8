// The sample's Makefile run by make in a copy of the sample, with a second
// screen that includes nothing: what it rebuilds after a change, where it
// stops, which sources it takes for parts, and the names it takes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const char kMake[] = "/usr/bin/make";

class MakefileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kMake, X_OK) != 0) GTEST_SKIP() << "no " << kMake;
    for (const char* name : {"Makefile", "welcome.src", "news.src"})
      dir_.Write(name, ReadFileBytes(std::string(EXAMPLES_DIR) + "/" + name));
    dir_.Write("bye.src", "[CLS][YELLOW]Goodbye, [USERNAME]![RESET]\r\n");
  }

  RunResult Make(const std::vector<std::string>& goals = {}) {
    std::vector<std::string> args = {"KORVA=" KORVA_PATH, "KORVACHECK=" KORVACHECK_PATH,
                                     "KORVAVIEW=" KORVAVIEW_PATH};
    args.insert(args.end(), goals.begin(), goals.end());
    return RunProgram(kMake, args, dir_.path());
  }

  // Makes `name` newer than everything else, whatever the resolution of
  // the file system's times, and nothing newer than now, which make would
  // take for clock skew.
  void Touch(const std::string& name) {
    for (const std::string& file : dir_.List()) {
      time_t age = file == name ? 50 : 100;
      timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / file).c_str(), times, 0), 0);
    }
  }

  TempDir dir_;
};

TEST_F(MakefileTest, BuildsEveryScreenAndAgainOnlyWhatAnIncludeTouches) {
  RunResult r = Make();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(dir_.Read("WELCOME.ANS").find("sysop chat night"), std::string::npos);
  EXPECT_TRUE(dir_.Exists("BYE.ANS"));
  EXPECT_FALSE(dir_.Exists("NEWS.ANS")) << "an include is no screen of its own";

  r = Make();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find(KORVA_PATH), std::string::npos) << r.out;

  Touch("news.src");
  r = Make();
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(KORVA_PATH " 'welcome.src' 'WELCOME.ANS'"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(KORVA_PATH " 'bye.src'"), std::string::npos) << r.out;
}

TEST_F(MakefileTest, StopsOnAnIncludeThatIsNotThere) {
  ASSERT_EQ(Make().status, 0);
  ASSERT_EQ(unlink((dir_ / "news.src").c_str()), 0);
  RunResult r = Make();
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("No rule to make target 'news.src', needed by 'WELCOME.ANS'"),
            std::string::npos)
      << r.err;

  // Nor does a new screen that names a missing include get built.
  dir_.Write("news.src", "n\r\n");
  dir_.Write("menu.src", "[INCLUDE gone.src]\r\n");
  r = Make();
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("No rule to make target 'gone.src', needed by 'MENU.ANS'"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(dir_.Exists("MENU.ANS"));
}

TEST_F(MakefileTest, ChecksAndPreviewsAllScreens) {
  RunResult r = Make({"check"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("No warnings in 3 files."), std::string::npos) << r.out;

  r = Make({"preview"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string page = dir_.Read("screens.html");
  EXPECT_NE(page.find("Goodbye"), std::string::npos);
  EXPECT_NE(page.find("Welcome to the Solvane Bulletin Board"), std::string::npos);

  // A warning stops make as an error does.
  dir_.Write("bye.src", "[USRNAME]\r\n");
  EXPECT_EQ(Make({"check"}).status, 2);
}

// A source that another one includes is a part of that screen, found by
// korvacheck, not named in the Makefile; clean removes the display file of
// one that was a screen before.
TEST_F(MakefileTest, ASourceThatAnotherIncludesIsAPart) {
  dir_.Write("footer.src", "[CYAN]See you[RESET]\r\n");
  dir_.Write("bye.src", "[CLS]Goodbye[INCLUDE FOOTER.SRC]\r\n");
  RunResult r = Make();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(dir_.Read("BYE.ANS").find("See you"), std::string::npos);
  EXPECT_FALSE(dir_.Exists("FOOTER.ANS"));
  EXPECT_FALSE(dir_.Exists("NEWS.ANS"));

  // Included by none, it is a screen; included again, a part once more.
  Touch("bye.src");
  dir_.Write("bye.src", "[CLS]Goodbye\r\n");
  ASSERT_EQ(Make().status, 0);
  EXPECT_TRUE(dir_.Exists("FOOTER.ANS"));
  Touch("bye.src");
  dir_.Write("bye.src", "[CLS]Goodbye[INCLUDE footer.src]\r\n");
  ASSERT_EQ(Make().status, 0);
  EXPECT_EQ(Make({"clean"}).status, 0);
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"Makefile", "bye.src", "footer.src", "news.src",
                                                   "welcome.src"}));
}

// Names reach the shell only quoted: each of these would run a command
// (or fail) written into a recipe as it is. Each is a part that menu.src
// includes, then a screen of its own. ([INCLUDE] reads a name's "(" as the
// start of arguments: those names are screens only.)
TEST_F(MakefileTest, NamesReachTheShellOnlyQuoted) {
  const struct {
    std::string source, display;
  } cases[] = {
      {"y$(touch${IFS}PWNED).src", "Y$(TOUCH${IFS}PWNED).ANS"},
      {"b`touch${IFS}PWNED`.src", "B`TOUCH${IFS}PWNED`.ANS"},
      {"it's.src", "IT'S.ANS"},
      {"a&&touch${IFS}PWNED&&.src", "A&&TOUCH${IFS}PWNED&&.ANS"},
      {"h#x.src", "H#X.ANS"},
      {"p%q.src", "P%Q.ANS"},
      {"x$$y.src", "X$$Y.ANS"},
      {"i(j).src", "I(J).ANS"},
      {"\xc3\xbc.src", "\xc3\xbc.ANS"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("Makefile", ReadFileBytes(std::string(EXAMPLES_DIR) + "/Makefile"));
    dir.Write(c.source, "[CLS]screen\r\n");
    dir.Write("main.src", "main\r\n");
    RunResult r;
    if (c.source.find('(') == std::string::npos) {
      dir.Write("menu.src", "[INCLUDE " + c.source + "]\r\n");
      r = RunProgram(kMake, {"KORVA=" KORVA_PATH, "KORVACHECK=" KORVACHECK_PATH}, dir.path());
      EXPECT_EQ(r.status, 0) << c.source << "\n" << r.out << r.err;
      EXPECT_TRUE(dir.Exists("MAIN.ANS")) << c.source;
      EXPECT_FALSE(dir.Exists(c.display)) << c.source << " is a part";
      EXPECT_NE(dir.Read("MENU.ANS").find("screen"), std::string::npos) << c.source;
    }
    dir.Write("menu.src", "menu\r\n");
    r = RunProgram(kMake, {"KORVA=" KORVA_PATH, "KORVACHECK=" KORVACHECK_PATH}, dir.path());
    EXPECT_EQ(r.status, 0) << c.source << "\n" << r.out << r.err;
    EXPECT_EQ(dir.Read(c.display),
              "\x0c"
              "screen\r\n")
        << c.source;
    EXPECT_EQ(RunProgram(kMake, {"clean"}, dir.path()).status, 0);
    std::vector<std::string> left = {"Makefile", c.source, "main.src", "menu.src"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.List(), left) << c.source;
  }
}

// A name that make cannot take in its lists stops it before anything runs,
// with a message that names the file.
TEST_F(MakefileTest, RefusesANameThatMakeCannotTake) {
  const char kSpace[] = "make cannot take a name with white space: rename '";
  const char kByte[] =
      "make cannot take a name with any of : ; = | * ? [ \\ or a leading ~: rename '";
  const struct {
    std::string source, message;
  } cases[] = {
      {"x;touch PWNED;.src", kSpace},
      {"y$(touch PWNED).src", kSpace},
      {"b`touch PWNED`.src", kSpace},
      {"tab\tbed.src", kSpace},
      {"x;touch${IFS}PWNED;.src", kByte},
      {"k:l.src", kByte},
      {"m=n.src", kByte},
      {"o|p.src", kByte},
      {"u*.src", kByte},
      {"w?.src", kByte},
      {"[ab].src", kByte},
      {"b\\s.src", kByte},
      {"~t.src", kByte},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("Makefile", ReadFileBytes(std::string(EXAMPLES_DIR) + "/Makefile"));
    dir.Write("a.src", "a\r\n");
    dir.Write(c.source, "[INCLUDE a.src]\r\n");
    RunResult r =
        RunProgram(kMake, {"KORVA=" KORVA_PATH, "KORVACHECK=" KORVACHECK_PATH}, dir.path());
    EXPECT_EQ(r.status, 2) << c.source;
    EXPECT_NE(r.err.find(c.message + c.source + "'"), std::string::npos) << c.source << "\n"
                                                                         << r.err;
    std::vector<std::string> left = {"Makefile", "a.src", c.source};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.List(), left) << c.source;
  }
}

}  // namespace
