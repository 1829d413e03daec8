// Opening a file to read it whole: what is not there, or no regular file,
// is said so; any other failure gives the system's reason.

#include "platform/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "test_helpers.h"

TEST(WholeFile, AFileThatCannotBeOpenedGivesTheReason) {
  TempDir dir;
  dir.Write("art.ans", "x");
  ASSERT_EQ(symlink("loop", (dir / "loop").c_str()), 0);
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {dir / "missing.ans", "not found, or no regular file"},
      {dir / "art.ans/below", "not found, or no regular file"},
      {dir.path(), "not found, or no regular file"},
      {"/dev/null", "not found, or no regular file"},
      {dir / "loop", strerror(ELOOP)},
  };
  for (const auto& c : cases) {
    int fd = -1;
    std::string error;
    EXPECT_FALSE(OpenFileToRead(c.name, &fd, &error)) << c.name;
    EXPECT_EQ(error, c.reason) << c.name;
  }
}

// With every descriptor taken, the file is there but cannot be opened.
TEST(WholeFile, NoDescriptorLeftIsTheSystemsReason) {
  TempDir dir;
  dir.Write("art.ans", "x");
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  struct rlimit low = old;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
  int fd = -1;
  std::string error;
  bool opened = OpenFileToRead(dir / "art.ans", &fd, &error);
  for (int t : taken) close(t);
  setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_FALSE(opened);
  EXPECT_EQ(error, strerror(EMFILE));
}
