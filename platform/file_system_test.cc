#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "test_helpers.h"

namespace {

// A fresh directory, made the working directory for the test.
class FileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(old_cwd_), 0); }
  void Touch(const char* path) const { dir_.Write(path, ""); }
  static std::string Find(const char* name, Lookup want) {
    char path[kMaxPath];
    EXPECT_EQ(FindDosPath(name, path), want) << name;
    return path;
  }

  TempDir dir_;
  char old_cwd_[4096];
};

}  // namespace

TEST_F(FileSystemTest, NamesAreFoundWhateverTheirLetterCase) {
  ASSERT_EQ(mkdir("Screens", 0755), 0);
  Touch("Screens/menu.src");
  Touch("Screens/Main.ANS");
  EXPECT_EQ(Find("SCREENS/MENU.SRC", Lookup::kFound), "Screens/menu.src");
  EXPECT_EQ(Find("SCREENS\\MAIN.ANS", Lookup::kFound), "Screens/Main.ANS");
  EXPECT_EQ(Find("./screens//menu.src", Lookup::kFound), "./Screens//menu.src");
  // Not found: the directories are found, the last part stays as written.
  EXPECT_EQ(Find("SCREENS/NEW.ANS", Lookup::kNotFound), "Screens/NEW.ANS");
  Find("NOWHERE/NEW.ANS", Lookup::kPathNotFound);
}

TEST_F(FileSystemTest, AnExactMatchComesFirstThenTheSmallestName) {
  Touch("menu.ans");
  Touch("MENU.ANS");
  Touch("Menu.ans");
  EXPECT_EQ(Find("Menu.ans", Lookup::kFound), "Menu.ans");
  EXPECT_EQ(Find("MENU.ans", Lookup::kFound), "MENU.ANS");
  EXPECT_EQ(Find("menu.ANS", Lookup::kFound), "MENU.ANS");
}

TEST_F(FileSystemTest, OnlyRegularFilesOpenForReading) {
  Touch("plain");
  ASSERT_EQ(mkdir("folder", 0755), 0);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  int fd = -1;
  EXPECT_TRUE(OpenRegularFile("PLAIN", &fd, nullptr));
  close(fd);
  EXPECT_FALSE(OpenRegularFile("FOLDER", &fd, nullptr));
  EXPECT_FALSE(OpenRegularFile("PIPE", &fd, nullptr));  // would block if opened
  EXPECT_FALSE(OpenRegularFile("/dev/null", &fd, nullptr));
  EXPECT_FALSE(OpenRegularFile("MISSING", &fd, nullptr));
  EXPECT_FALSE(OpenRegularFile(std::string_view("pl\0in", 5), &fd, nullptr));
  EXPECT_TRUE(RegularFileExists("plain"));
  EXPECT_FALSE(RegularFileExists("pipe"));
}

TEST_F(FileSystemTest, TwoNamesOfOneFileHaveOneId) {
  Touch("a.txt");
  ASSERT_EQ(symlink("a.txt", "b.txt"), 0);
  ASSERT_EQ(link("a.txt", "c.txt"), 0);
  Touch("d.txt");
  EXPECT_EQ(FindFileId("A.TXT"), FindFileId("./B.TXT"));
  EXPECT_EQ(FindFileId("A.TXT"), FindFileId("C.TXT"));
  EXPECT_FALSE(FindFileId("A.TXT") == FindFileId("D.TXT"));
  EXPECT_FALSE(FindFileId("MISSING") == FindFileId("MISSING"));
}

TEST_F(FileSystemTest, CreatingFindsAnExistingEntryOrMakesAnUpperCaseName) {
  Touch("menu.ans");
  int fd, error = 0;
  ASSERT_TRUE(CreateFile("MENU.ANS", &fd, &error));
  close(fd);
  ASSERT_TRUE(CreateFile("NEW.ANS", &fd, &error));
  close(fd);
  struct stat st;
  EXPECT_EQ(stat("NEW.ANS", &st), 0);
  EXPECT_NE(stat("MENU.ANS", &st), 0);  // the old file was reused
  EXPECT_FALSE(CreateFile("NOWHERE/X", &fd, &error));
  EXPECT_EQ(error, 3);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  EXPECT_FALSE(CreateFile("FOLDER", &fd, &error));
  EXPECT_EQ(error, 5);
}
