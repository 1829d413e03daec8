// Every I/O failure that ends a run, caused for real in this process and
// caught at the handler, with what both kinds of program say of it.

#include "platform/io_failure.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/run_files.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "platform/tool_errors.h"
#include "test_helpers.h"

namespace {

// A failure as the handler heard it, with its file name kept.
struct Caught {
  IoFailure failure;
  std::string file;
};

void Throw(const IoFailure& failure) { throw Caught{failure, std::string(failure.file)}; }

// Runs `cause`, which must fail, with the throwing handler in place.
Caught Catch(const std::function<void()>& cause) {
  SetIoFailureHandler(Throw);
  Caught caught;
  try {
    cause();
    ADD_FAILURE() << "no failure";
  } catch (const Caught& c) {
    caught = c;
    caught.failure.file = caught.file;
  }
  SetIoFailureHandler(nullptr);
  return caught;
}

int OpenOrDie(const char* path, int flags) {
  int fd = open(path, flags | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path << ": " << strerror(errno);
  return fd;
}

std::string Error(int e) { return strerror(e); }

}  // namespace

TEST(IoFailure, EachFailureReachesTheHandlerAndReadsAsBothKindsOfProgramSayIt) {
  TempDir dir;
  const struct {
    const char* what;
    std::function<void()> cause;
    int code;
    const char* where;
    std::string file;
    std::string tool_text;  // after "korvacheck: "
  } cases[] = {
      {"a read of a directory",
       [&] {
         TextReader reader;
         reader.OpenDescriptor(OpenOrDie(dir.path().c_str(), O_RDONLY), "menu.src");
         reader.AtEnd();
       },
       5, "ReadFile", "menu.src", "menu.src: cannot read: " + Error(EISDIR)},
      {"a read the device refuses",
       [&] {
         TextReader reader;
         reader.OpenDescriptor(OpenOrDie("/proc/self/mem", O_RDONLY), "/proc/self/mem");
         reader.AtEnd();
       },
       100, "ReadFile", "/proc/self/mem", "/proc/self/mem: cannot read: " + Error(EIO)},
      {"a small include read at once",
       [] {
         DiskFileSystem files;
         TextReader reader;
         files.OpenForReading("/proc/self/mem", &reader);
       },
       100, "ReadFile", "/proc/self/mem", "/proc/self/mem: cannot read: " + Error(EIO)},
      {"a reader's descriptor closed under it",
       [&] {
         int fd = OpenOrDie("/dev/null", O_RDONLY);
         TextReader reader;
         reader.OpenDescriptor(fd, "in");
         close(fd);
         reader.Close();
       },
       6, "CloseFile", "in", "in: cannot read: " + Error(EBADF)},
      {"a full disk",
       [] {
         TextWriter writer;
         writer.OpenDescriptor(OpenOrDie("/dev/full", O_WRONLY), "OUT.ANS");
         writer.WriteLine("x");
         writer.Close();
       },
       101, "WriteFile", "OUT.ANS", "OUT.ANS: cannot write: " + Error(ENOSPC)},
      {"a writer's descriptor closed under it",
       [] {
         int fd = OpenOrDie("/dev/null", O_WRONLY);
         TextWriter writer;
         writer.OpenDescriptor(fd, "OUT.ANS");
         close(fd);
         writer.Close();
       },
       6, "CloseFile", "OUT.ANS", "OUT.ANS: cannot write: " + Error(EBADF)},
      {"an output in a directory that is not there",
       [&] {
         TextWriter writer;
         CreateOutput(dir / "nowhere/OUT.ANS", &writer);
       },
       3, "CreateFile", dir / "nowhere/OUT.ANS",
       dir / "nowhere/OUT.ANS: cannot write: " + Error(ENOENT)},
      {"an output whose temporary file went",
       [&] {
         TextWriter writer;
         CreateOutput(dir / "OUT.ANS", &writer);
         writer.Close();
         for (const std::string& name : dir.List()) unlink((dir / name).c_str());
         CommitOutputFile();
       },
       2, "CloseFile", dir / "OUT.ANS", dir / "OUT.ANS: cannot write: " + Error(ENOENT)},
      {"console text to a full disk",
       [] {
         Console console(OpenOrDie("/dev/full", O_WRONLY), 0);
         console.WriteLine("text");
         console.Finish();
       },
       101, "WriteConsole", "standard output", "standard output: cannot write: " + Error(ENOSPC)},
      {"a key read from a directory",
       [&] {
         Console console(OpenOrDie("/dev/null", O_WRONLY), OpenOrDie(dir.path().c_str(), O_RDONLY));
         char key;
         console.ReadKey(&key);
       },
       5, "ReadConsole", "standard input", "standard input: cannot read: " + Error(EISDIR)},
  };
  for (const auto& c : cases) {
    Caught caught = Catch(c.cause);
    EXPECT_EQ(caught.failure.code, c.code) << c.what;
    EXPECT_STREQ(caught.failure.where, c.where) << c.what;
    EXPECT_EQ(caught.file, c.file) << c.what;
    EXPECT_EQ(RunTimeErrorText(caught.failure),
              "Runtime error " + std::to_string(c.code) + " at " + c.where + ".")
        << c.what;
    EXPECT_EQ(ToolErrorText("korvacheck", caught.failure), "korvacheck: " + c.tool_text) << c.what;
  }
}

// The two handlers end the process: the DOS programs' with the error's own
// number, the tools' with 2 and their line on standard error.
TEST(IoFailureDeathTest, TheHandlersEndTheRunWithTheirStatus) {
  IoFailure failure;
  failure.code = 100;
  failure.system_error = EIO;
  failure.where = "ReadFile";
  failure.file = "news.src";
  EXPECT_EXIT(EndWithRunTimeError(failure), testing::ExitedWithCode(100), "");
  EXPECT_EXIT(
      {
        UseToolErrors("korvaview", nullptr);
        IoFailed(EIO, IoDirection::kRead, "ReadFile", "news.src");
      },
      testing::ExitedWithCode(2), "korvaview: news.src: cannot read: " + Error(EIO));
  // A closed pipe is no failure worth a line.
  EXPECT_EXIT(
      {
        UseToolErrors("korvaview", nullptr);
        IoFailed(EPIPE, IoDirection::kWrite, "WriteFile", "standard output");
        abort();
      },
      testing::ExitedWithCode(2), "^$");
}
