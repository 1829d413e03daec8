// Every I/O failure that ends a run, caused for real in this process and
// caught at the handler, with what both kinds of program say of it.

#include "platform/io_failure.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/run_files.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "test_helpers.h"

namespace {

// A failure as the handler heard it, with its file name kept.
struct Caught {
  IoFailure failure;
  // The `file` in the failure is only a view, and the text it points into may belong to a reader
  // or writer that unwinding destroys, so the characters are kept here.
  std::string file;
};

// Leaving by an exception meets the rule that a handler must not return, and it unwinds out of the
// failing call back to Catch. The name is copied before that unwinding begins.
void Throw(const IoFailure& failure) { throw Caught{failure, std::string(failure.file)}; }

// Runs `cause`, which must fail, with the throwing handler in place.
Caught Catch(const std::function<void()>& cause) {
  SetIoFailureHandler(Throw);
  Caught caught;
  try {
    cause();
    // Reached only when the cause returns normally. `caught` then keeps its defaults, code 0 and
    // an empty `where`, so the caller's comparisons still run and fail as well.
    ADD_FAILURE() << "no failure";
  } catch (const Caught& c) {
    caught = c;
    caught.failure.file = caught.file;
  }
  // Throw stays set only while a cause runs; a null handler brings back the default ending.
  SetIoFailureHandler(nullptr);
  return caught;
}

// A failed open is recorded without stopping the test, and the negative descriptor is still
// returned.
int OpenOrDie(const char* path, int flags) {
  int fd = open(path, flags | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path << ": " << strerror(errno);
  return fd;
}

// Taking the words from strerror() keeps the expected texts in step with the C library's own
// wording.
std::string Error(int e) { return strerror(e); }

struct FailureCase {
  const char* what;
  void (*cause)(const std::string& dir);
  int code;
  const char* where;
  std::string file;       // "DIR/" stands for the test's directory
  std::string tool_text;  // after "korvacheck: "
};

const FailureCase kFailures[] = {
    {"a read of a directory",
     [](const std::string& dir) {
       TextReader reader;
       reader.OpenDescriptor(OpenOrDie(dir.c_str(), O_RDONLY), "menu.src");
       // A directory can be opened for reading, and only read() refuses it, with EISDIR. The
       // report must carry the name given to OpenDescriptor, not the path that was opened.
       reader.AtEnd();
     },
     5, "ReadFile", "menu.src", "menu.src: cannot read: " + Error(EISDIR)},
    {"a read the device refuses",
     [](const std::string&) {
       TextReader reader;
       // The offset in this file is an address in the process. Nothing is mapped at 0, so the open
       // succeeds and the first read gives EIO.
       reader.OpenDescriptor(OpenOrDie("/proc/self/mem", O_RDONLY), "/proc/self/mem");
       reader.AtEnd();
     },
     100, "ReadFile", "/proc/self/mem", "/proc/self/mem: cannot read: " + Error(EIO)},
    {"a small include read at once",
     [](const std::string&) {
       DiskFileSystem files;
       TextReader reader;
       // No AtEnd() follows, so the failing read has to happen within OpenForReading itself.
       files.OpenForReading("/proc/self/mem", &reader);
     },
     100, "ReadFile", "/proc/self/mem", "/proc/self/mem: cannot read: " + Error(EIO)},
    {"a reader's descriptor closed under it",
     [](const std::string&) {
       int fd = OpenOrDie("/dev/null", O_RDONLY);
       TextReader reader;
       reader.OpenDescriptor(fd, "in");
       // Nothing opens a file before the next line, so the number cannot be reused and the
       // reader's own close gets EBADF.
       close(fd);
       reader.Close();
     },
     6, "CloseFile", "in", "in: cannot read: " + Error(EBADF)},
    {"a full disk",
     [](const std::string&) {
       TextWriter writer;
       writer.OpenDescriptor(OpenOrDie("/dev/full", O_WRONLY), "OUT.ANS");
       writer.WriteLine("x");
       // /dev/full opens normally and refuses each write with ENOSPC. Close() forces out a line
       // that was still held back, and the failure must count as "WriteFile" even then.
       writer.Close();
     },
     101, "WriteFile", "OUT.ANS", "OUT.ANS: cannot write: " + Error(ENOSPC)},
    {"a writer's descriptor closed under it",
     [](const std::string&) {
       int fd = OpenOrDie("/dev/null", O_WRONLY);
       TextWriter writer;
       writer.OpenDescriptor(fd, "OUT.ANS");
       close(fd);
       writer.Close();
     },
     6, "CloseFile", "OUT.ANS", "OUT.ANS: cannot write: " + Error(EBADF)},
    {"a name that would talk to the terminal",
     [](const std::string&) {
       TextWriter writer;
       // The handler must get the name with its raw ESC byte; only the tool's message shows it as
       // ^[.
       writer.OpenDescriptor(OpenOrDie("/dev/full", O_WRONLY), "OUT" ESC "c.ANS");
       writer.WriteLine("x");
       writer.Close();
     },
     101, "WriteFile", "OUT" ESC "c.ANS", "OUT^[c.ANS: cannot write: " + Error(ENOSPC)},
    {"an output in a directory that is not there",
     [](const std::string& dir) {
       TextWriter writer;
       // ENOENT for a missing directory is expected as 3, while the same errno from the rename in
       // CommitOutputFile is expected as 2.
       CreateOutput(dir + "/nowhere/OUT.ANS", &writer);
     },
     3, "CreateFile", "DIR/nowhere/OUT.ANS", "DIR/nowhere/OUT.ANS: cannot write: " + Error(ENOENT)},
    {"an output whose temporary file went",
     [](const std::string& dir) {
       TextWriter writer;
       CreateOutput(dir + "/OUT.ANS", &writer);
       writer.Close();
       // The temporary name ends in random characters, so every entry is removed instead of one by
       // name. The rename then finds no source, and the report names the target.
       for (const auto& entry : std::filesystem::directory_iterator(dir))
         std::filesystem::remove(entry.path());
       CommitOutputFile();
     },
     2, "CloseFile", "DIR/OUT.ANS", "DIR/OUT.ANS: cannot write: " + Error(ENOENT)},
    {"console text to a full disk",
     [](const std::string&) {
       Console console(OpenOrDie("/dev/full", O_WRONLY), 0);
       console.WriteLine("text");
       console.Finish();
     },
     101, "WriteConsole", "standard output", "standard output: cannot write: " + Error(ENOSPC)},
    {"a key read from a directory",
     [](const std::string& dir) {
       // Output goes to /dev/null, so only the key's read can fail.
       Console console(OpenOrDie("/dev/null", O_WRONLY), OpenOrDie(dir.c_str(), O_RDONLY));
       std::string key;
       console.ReadKey(&key);
     },
     5, "ReadConsole", "standard input", "standard input: cannot read: " + Error(EISDIR)},
};

}  // namespace

TEST(IoFailure, EachFailureReachesTheHandlerAndReadsAsBothKindsOfProgramSayIt) {
  for (const FailureCase& c : kFailures) {
    // A fresh directory for each case keeps files left by one cause away from the next.
    TempDir dir;
    auto in_dir = [&](std::string text) {
      // Only the three letters are replaced and the slash stays: with the directory /tmp/x,
      // "DIR/OUT.ANS" becomes "/tmp/x/OUT.ANS", while "menu.src" is left alone.
      if (text.starts_with("DIR/")) text.replace(0, 3, dir.path());
      return text;
    };
    Caught caught = Catch([&] { c.cause(dir.path()); });
    EXPECT_EQ(caught.failure.code, c.code) << c.what;
    EXPECT_STREQ(caught.failure.where, c.where) << c.what;
    EXPECT_EQ(caught.file, in_dir(c.file)) << c.what;
    EXPECT_EQ(RunTimeErrorText(caught.failure),
              "Runtime error " + std::to_string(c.code) + " at " + c.where + ".")
        << c.what;
    EXPECT_EQ(ToolErrorText("korvacheck", caught.failure), "korvacheck: " + in_dir(c.tool_text))
        << c.what;
  }
}

// The DOS-style programs' handler ends the process with the error's own number;
// the tools' is tested with their messages.
TEST(IoFailureDeathTest, TheRunTimeErrorEndsTheRunWithItsNumber) {
  IoFailure failure;
  failure.code = 100;
  failure.system_error = EIO;
  failure.where = "ReadFile";
  failure.file = "news.src";
  // The statement runs in a child process, so its exit does not end the tests. The empty pattern
  // matches whatever is written to standard error, which leaves the status as the only check.
  EXPECT_EXIT(EndWithRunTimeError(failure), testing::ExitedWithCode(100), "");
}
