#include "platform/file_system.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/output_file.h"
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

// Creates the output `name`, writes `bytes` and puts it in place.
bool WriteOutput(const char* name, const std::string& bytes, int* error) {
  int fd;
  if (!CreateOutputFile(name, &fd, error)) return false;
  bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  CommitOutputFile();
  return written;
}

mode_t ModeOf(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(FileSystemTest, CreatingFindsAnExistingEntryOrMakesAnUpperCaseName) {
  Touch("menu.ans");
  int error = 0;
  ASSERT_TRUE(WriteOutput("MENU.ANS", "new", &error));
  ASSERT_TRUE(WriteOutput("NEW.ANS", "", &error));
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"NEW.ANS", "menu.ans"}));
  EXPECT_EQ(dir_.Read("menu.ans"), "new");
  int fd;
  // A missing directory, and a directory where the file would be.
  EXPECT_FALSE(CreateOutputFile("NOWHERE/X", &fd, &error));
  EXPECT_EQ(error, ENOENT);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  EXPECT_FALSE(CreateOutputFile("FOLDER", &fd, &error));
  EXPECT_EQ(error, EISDIR);
}

// A name that no output can have fails as creating it fails, with the
// errno value that says what is wrong, and leaves nothing behind.
TEST_F(FileSystemTest, CreatingSaysWhyAnOutputCannotBeMade) {
  dir_.Write("menu.ans", "old");
  ASSERT_EQ(mkdir("folder", 0755), 0);
  ASSERT_EQ(symlink("folder/new.ans", "dangling.ans"), 0);
  ASSERT_EQ(symlink("dangling.ans", "chained.ans"), 0);
  ASSERT_EQ(symlink("loop.ans", "loop.ans"), 0);
  const struct {
    const char* name;
    int error;
  } cases[] = {
      {"NOWHERE/X", ENOENT},
      // A file where a directory should be is not one, as open() says.
      {"MENU.ANS/", ENOTDIR},
      {"menu.ans/new.ans", ENOTDIR},
      {"FOLDER/", EISDIR},
      // A link to no file is not followed to make one.
      {"DANGLING.ANS", EEXIST},
      {"chained.ans", EEXIST},
      {"loop.ans", ELOOP},
  };
  for (const auto& c : cases) {
    int fd, error = 0;
    EXPECT_FALSE(CreateOutputFile(c.name, &fd, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name << ": " << strerror(error);
  }
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"chained.ans", "dangling.ans", "folder",
                                                   "loop.ans", "menu.ans"}));
  EXPECT_EQ(dir_.List("folder"), std::vector<std::string>{});
  EXPECT_EQ(dir_.Read("menu.ans"), "old");
}

// What the run writes, by identity, so that it never reads it: the file
// replaced and the temporary file written.
TEST_F(FileSystemTest, TheOutputsIdsAreTheReplacedFileAndTheWrittenOne) {
  dir_.Write("menu.ans", "old");
  FileId old = FindFileId("menu.ans");
  int fd, error;
  ASSERT_TRUE(CreateOutputFile("MENU.ANS", &fd, &error));
  std::array<FileId, 2> ids = RunOutputIds();
  EXPECT_EQ(ids[0], old);
  EXPECT_EQ(ids[1], DescriptorFileId(fd));
  EXPECT_FALSE(ids[1] == old);
  close(fd);
  CommitOutputFile();
  EXPECT_EQ(FindFileId("menu.ans"), ids[1]);
}

TEST_F(FileSystemTest, AnUnfinishedOutputLeavesTheOldFileAsItWas) {
  dir_.Write("menu.ans", "old");
  int fd, error;
  ASSERT_TRUE(CreateOutputFile("MENU.ANS", &fd, &error));
  ASSERT_EQ(write(fd, "new", 3), 3);
  EXPECT_EQ(dir_.Read("menu.ans"), "old");
  close(fd);
  DiscardOutputFile();
  EXPECT_EQ(dir_.List(), std::vector<std::string>{"menu.ans"});
  EXPECT_EQ(dir_.Read("menu.ans"), "old");
  ASSERT_TRUE(CreateOutputFile("NEW.ANS", &fd, &error));
  close(fd);
  DiscardOutputFile();
  EXPECT_EQ(dir_.List(), std::vector<std::string>{"menu.ans"});
}

TEST_F(FileSystemTest, AReplacedOutputKeepsItsModeAndItsLinks) {
  int error;
  dir_.Write("menu.ans", "old");
  ASSERT_EQ(chmod("menu.ans", 0640), 0);
  ASSERT_TRUE(WriteOutput("MENU.ANS", "new", &error));
  EXPECT_EQ(ModeOf("menu.ans"), 0640u);

  mode_t mask = umask(022);
  ASSERT_TRUE(WriteOutput("FRESH.ANS", "", &error));
  umask(mask);
  EXPECT_EQ(ModeOf("FRESH.ANS"), 0644u);

  // A symbolic link stays a link, to the new file.
  dir_.Write("real.ans", "old");
  ASSERT_EQ(symlink("real.ans", "link.ans"), 0);
  ASSERT_TRUE(WriteOutput("LINK.ANS", "new", &error));
  struct stat st;
  ASSERT_EQ(lstat("link.ans", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir_.Read("real.ans"), "new");

  // A file with two names is written in place, so both show the new bytes.
  dir_.Write("one.ans", "old");
  ASSERT_EQ(link("one.ans", "two.ans"), 0);
  ASSERT_TRUE(WriteOutput("ONE.ANS", "new", &error));
  EXPECT_EQ(dir_.Read("two.ans"), "new");
}

TEST_F(FileSystemTest, AFileInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in any directory";
  ASSERT_EQ(mkdir("shut", 0755), 0);
  dir_.Write("shut/menu.ans", "old");
  ASSERT_EQ(chmod("shut", 0555), 0);
  int error;
  EXPECT_TRUE(WriteOutput("SHUT/MENU.ANS", "new", &error));
  EXPECT_EQ(dir_.Read("shut/menu.ans"), "new");
  ASSERT_EQ(chmod("shut", 0755), 0);
}

// All the bytes a reader gives, lines joined by "|".
std::string ReadAll(TextReader* reader) {
  std::string text;
  Line line;
  while (!reader->AtEnd()) {
    reader->ReadLine(&line);
    text += line.view();
    text += '|';
  }
  return text;
}

TEST_F(FileSystemTest, SmallIncludeFilesAreReadOnceAndLargeOnesEachTime) {
  std::string small(kMaxKeptFile - 2, 's');
  std::string large(kMaxKeptFile - 1, 'l');
  dir_.Write("small.txt", small + CRLF);
  dir_.Write("large.txt", large + CRLF);
  DiskFileSystem files;
  for (int round = 0; round < 2; ++round) {
    TextReader reader;
    ASSERT_TRUE(files.OpenForReading("SMALL.TXT", &reader));
    EXPECT_EQ(ReadAll(&reader), small.substr(0, 255) + "|") << round;
    ASSERT_TRUE(files.OpenForReading("large.txt", &reader));
    EXPECT_EQ(ReadAll(&reader), large.substr(0, 255) + "|") << round;
    // A kept file is not read again; the others are.
    dir_.Write("small.txt", "changed");
    dir_.Write("large.txt", "changed");
    large = "changed";
  }
  // More files than slots: each still reads as it is on disk.
  for (int i = 0; i < 2 * kKeptFiles + 1; ++i) {
    std::string name = "f" + std::to_string(i);
    dir_.Write(name, name + CRLF);
    TextReader reader;
    ASSERT_TRUE(files.OpenForReading(name, &reader));
    EXPECT_EQ(ReadAll(&reader), name + "|");
  }
}

// Makes a directory "Big" of names of 200 bytes, more of them than the
// listings' budget holds, and gives the first, "0bbb...", in upper case.
std::string MakeTooLargeDirectory(const TempDir& dir) {
  EXPECT_EQ(mkdir((dir / "Big").c_str(), 0755), 0);
  size_t bytes = 0;
  for (int i = 0; bytes <= DirectoryListings::kNameBytes; ++i) {
    std::string name = std::to_string(i);
    name.resize(200, 'b');
    dir.Write("Big/" + name, "");
    bytes += name.size() + 1;
  }
  std::string first(200, 'B');
  first[0] = '0';
  return first;
}

// An include that is not found as written is looked for in its directory in
// any letter case. Each directory is read once for a run, however many
// names are looked for in it, but one too large for the listings' budget,
// which is read for each name.
TEST_F(FileSystemTest, EachDirectoryIsReadOnceForARun) {
  ASSERT_EQ(mkdir("Parts", 0755), 0);
  dir_.Write("Parts/News.txt", "news" CRLF);
  for (int i = 0; i < 100; ++i) {
    std::string name = "f";
    name += std::to_string(i);
    Touch(name.c_str());
  }
  DiskFileSystem files;
  for (int i = 0; i < 50; ++i) {
    std::string number = std::to_string(i);
    TextReader reader;
    EXPECT_FALSE(files.OpenForReading("missing" + number, &reader));
    EXPECT_FALSE(files.OpenForReading("parts/missing" + number, &reader));
    ASSERT_TRUE(files.OpenForReading("PARTS/NEWS.TXT", &reader));
    EXPECT_EQ(ReadAll(&reader), "news|");
    ASSERT_TRUE(files.OpenForReading("F" + number, &reader));
  }
  EXPECT_EQ(files.directory_reads(), 2u);  // "." and "Parts/"

  std::string first = MakeTooLargeDirectory(dir_);
  for (int i = 0; i < 3; ++i) {
    TextReader reader;
    EXPECT_FALSE(files.OpenForReading("Big/missing-file-name", &reader));
    EXPECT_TRUE(files.OpenForReading("Big/" + first, &reader));
  }
  EXPECT_EQ(files.directory_reads(), 2u + 6u);
  // What was kept before stays kept.
  TextReader reader;
  EXPECT_FALSE(files.OpenForReading("parts/missing", &reader));
  EXPECT_EQ(files.directory_reads(), 2u + 6u);
}

// Listings of more directories than the budget keeps: the listings are
// emptied and kept again from there, also when a directory too large for
// them comes while they are full.
TEST_F(FileSystemTest, ListingsOfMoreDirectoriesThanTheBudgetKeeps) {
  DiskFileSystem files;
  TextReader reader;
  auto look_in = [&](const std::string& dir) {
    EXPECT_FALSE(files.OpenForReading(dir + "/missing", &reader)) << dir;
    EXPECT_TRUE(files.OpenForReading(dir + "/NAME", &reader)) << dir;
  };
  for (int i = 0; i < DirectoryListings::kListings; ++i) {
    std::string dir = "d";
    dir += std::to_string(i);
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    dir_.Write(dir + "/name", "");
    look_in(dir);
  }
  EXPECT_EQ(files.directory_reads(), size_t{DirectoryListings::kListings});
  std::string first = MakeTooLargeDirectory(dir_);
  EXPECT_TRUE(files.OpenForReading("Big/" + first, &reader));
  EXPECT_TRUE(files.OpenForReading("Big/" + first, &reader));
  look_in("d0");
  look_in("d1");
  EXPECT_EQ(files.directory_reads(), DirectoryListings::kListings + 2u + 2u);
}

// A Linux name may hold a backslash. A name found with its backslashes as
// ordinary bytes, in any letter case, is that file; only one that is not is
// read with "\" as DOS's separator, so that DOS-style names keep working.
TEST_F(FileSystemTest, ABackslashIsPartOfANameThatHasOne) {
  ASSERT_EQ(mkdir("parts", 0755), 0);
  Touch("parts/header.src");
  Touch("parts/footer.src");
  Touch("parts\\footer.src");  // one file, beside the folder
  Touch("a\\b.src");
  const struct {
    const char* name;
    Lookup want;
    const char* path;
  } cases[] = {
      {"a\\b.src", Lookup::kFound, "a\\b.src"},
      {"A\\B.SRC", Lookup::kFound, "a\\b.src"},
      {"./a\\b.src", Lookup::kFound, "./a\\b.src"},
      {"parts\\header.src", Lookup::kFound, "parts/header.src"},
      {"PARTS\\HEADER.SRC", Lookup::kFound, "parts/header.src"},
      {"parts\\footer.src", Lookup::kFound, "parts\\footer.src"},
      {"PARTS\\FOOTER.SRC", Lookup::kFound, "parts\\footer.src"},
      {"parts/footer.src", Lookup::kFound, "parts/footer.src"},
      // A name to create: the folder is found with DOS's separator.
      {"PARTS\\NEW.ANS", Lookup::kNotFound, "parts/NEW.ANS"},
      {"A\\NEW.ANS", Lookup::kPathNotFound, nullptr},
  };
  for (const auto& c : cases) {
    std::string found = Find(c.name, c.want);
    if (c.path) {
      EXPECT_EQ(found, c.path) << c.name;
    }
  }
  int fd;
  FileId id;
  ASSERT_TRUE(OpenRegularFile("A\\B.SRC", &fd, &id));
  close(fd);
  EXPECT_EQ(id, FindFileId("a\\b.src"));
  EXPECT_FALSE(NamesLeadToOneFile("PARTS\\FOOTER.SRC", "parts/footer.src"));
}

// A kept listing gives what reading the directory gives, the smallest of
// the names that match, both while it is searched entry by entry and once
// it is sorted for the names looked for after those.
TEST_F(FileSystemTest, AListingFindsTheSmallestNameBeforeAndAfterItIsSorted) {
  Touch("menu.ans");
  Touch("Menu.ans");
  Touch("mENU.ans");
  Touch("other");
  RunListings listings;
  for (int i = 0; i < 20; ++i) {
    char path[kMaxPath];
    EXPECT_EQ(FindDosPath("MENU.ANS", path, listings.Get()), Lookup::kFound) << i;
    EXPECT_STREQ(path, "Menu.ans") << i;
    EXPECT_EQ(FindDosPath("OTHER.ANS", path, listings.Get()), Lookup::kNotFound) << i;
  }
  EXPECT_EQ(listings.reads(), 1u);
}

// In a directory large beside the variants of a name in letter case, the
// variants are asked for, smallest first, and the directory is not read:
// what is found is what its entries would give.
TEST_F(FileSystemTest, ANameWithFewLettersIsAskedForInALargeDirectory) {
  for (int i = 0; i < 400; ++i) {
    std::string name = "filler-";
    name += std::to_string(i);
    Touch(name.c_str());
  }
  Touch("ab.x");
  Touch("aB.x");
  Touch("Ab.x");
  RunListings listings;
  size_t before = DirectoriesReadSoFar();
  char path[kMaxPath];
  EXPECT_EQ(FindDosPath("AB.X", path, listings.Get()), Lookup::kFound);
  EXPECT_STREQ(path, "Ab.x");
  EXPECT_EQ(FindDosPath("ab.X", path, listings.Get()), Lookup::kFound);
  EXPECT_STREQ(path, "Ab.x");
  EXPECT_EQ(FindDosPath("AB.Y", path, listings.Get()), Lookup::kNotFound);
  EXPECT_EQ(DirectoriesReadSoFar(), before);
  // A run that looks for many names reads the directory once after a few.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(FindDosPath("AB.X", path, listings.Get()), Lookup::kFound);
    EXPECT_STREQ(path, "Ab.x");
  }
  EXPECT_EQ(DirectoriesReadSoFar(), before + 1);
  before = DirectoriesReadSoFar();
  // Without listings, the directory is read: the same name is found.
  EXPECT_EQ(Find("AB.X", Lookup::kFound), "Ab.x");
  EXPECT_EQ(DirectoriesReadSoFar(), before + 1);
}
