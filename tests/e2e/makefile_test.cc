// The sample's Makefile run by make in a copy of the sample, with a second
// screen that includes nothing: what it rebuilds after a change, and where
// it stops.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  EXPECT_NE(r.out.find(KORVA_PATH " welcome.src WELCOME.ANS"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(KORVA_PATH " bye.src"), std::string::npos) << r.out;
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

}  // namespace
