// The output file end to end, in the three programs that write one: KORVA,
// UNKORVA and korvaview with -o. Where the output is replaced through a
// temporary file, where it is written in place, and where creating it fails
// before any work is done; each case checks that no temporary file stays.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

// A program that writes an output file, from the input "in.txt".
struct Writer {
  const char* name;
  std::string exe;
  std::vector<std::string> before, after;  // the arguments around the output's name
  std::string answer;                      // standard input: the overwrite question's
  std::string written;                     // what it writes for kInput
};

const std::string kInput = "text" CRLF;
const Writer kWriters[] = {
    {"korva", KORVA_PATH, {"in.txt"}, {"/o"}, "", "text" CRLF},
    {"unkorva", UNKORVA_PATH, {"in.txt"}, {}, "y", "text" CRLF},
    {"korvaview", KORVAVIEW_PATH, {"--text", "-o"}, {"in.txt"}, "", "text\n"},
};

// Lines of kInput, more than a FIFO holds and more than a file-size limit
// of 100000 bytes lets a program write.
std::string LongInput() {
  std::string input;
  while (input.size() < size_t{400} * 1024) input += kInput;
  return input;
}

RunResult Write(const Writer& w, const std::string& output, const std::string& dir,
                const RunLimits& limits = {}) {
  std::vector<std::string> args = w.before;
  args.push_back(output);
  args.insert(args.end(), w.after.begin(), w.after.end());
  return RunProgram(w.exe, args, dir, w.answer, limits);
}

// The failure of creating the output: "Runtime error N at CreateFile." and
// status N from the DOS-style programs, a line on standard error and status 2
// from korvaview.
void ExpectCreateFailed(const Writer& w, const RunResult& r, int code, const std::string& output,
                        const std::string& reason, const std::string& what) {
  if (w.exe == KORVAVIEW_PATH) {
    EXPECT_EQ(r.status, 2) << w.name << ", " << what;
    EXPECT_EQ(r.err, "korvaview: " + output + ": cannot write: " + reason + "\n")
        << w.name << ", " << what;
    return;
  }
  EXPECT_EQ(r.status, code) << w.name << ", " << what << "\n" << r.out;
  EXPECT_TRUE(r.out.ends_with("Runtime error " + std::to_string(code) + " at CreateFile.\n"))
      << w.name << ", " << what << "\n"
      << r.out;
}

// The inode and owner of an entry: a file written in place keeps both.
struct Identity {
  ino_t inode = 0;
  uid_t owner = 0;
  bool operator==(const Identity&) const = default;
};

void PrintTo(const Identity& id, std::ostream* os) {
  *os << "inode " << id.inode << ", owner " << id.owner;
}

Identity IdentityOf(const std::string& path) {
  Identity id;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    id.inode = st.st_ino;
    id.owner = st.st_uid;
  }
  return id;
}

}  // namespace

// An ordinary user's outputs: one that the user may not write is refused as
// opening it for writing would refuse it, before any work; one that cannot
// be renamed over (another user's file in a sticky directory such as /tmp)
// and one in a directory that takes no new file are written in place. Each
// existing output keeps its inode and owner.
TEST(OrdinaryUser, OutputsWrittenInPlaceOrRefused) {
  if (!OrdinaryUserAvailable()) GTEST_SKIP() << "root cannot run the programs as nobody here";
  struct Case {
    const char* what;
    void (*make)(const TempDir& dir);  // makes the folder SUB and SUB/OUT.ANS, "old"
    bool others;                       // SUB/OUT.ANS is another user's: made by root only
    int code;                          // 0 when the output is written, else the DOS error
    const char* reason;                // korvaview's words for the error
  };
  const Case cases[] = {
      {"a file the user may not write",
       [](const TempDir& dir) {
         mkdir((dir / "SUB").c_str(), 0755);
         dir.Write("SUB/OUT.ANS", "old");
         chmod((dir / "SUB/OUT.ANS").c_str(), 0444);
         GiveToOrdinaryUser(dir / "SUB");
       },
       false, 5, "Permission denied"},
      {"another user's file in a sticky directory",
       [](const TempDir& dir) {
         mkdir((dir / "SUB").c_str(), 0755);
         chmod((dir / "SUB").c_str(), 01777);
         dir.Write("SUB/OUT.ANS", "old");
         chmod((dir / "SUB/OUT.ANS").c_str(), 0666);
       },
       true, 0, ""},
      {"a directory that takes no new file",
       [](const TempDir& dir) {
         mkdir((dir / "SUB").c_str(), 0755);
         dir.Write("SUB/OUT.ANS", "old");
         GiveToOrdinaryUser(dir / "SUB");
         chmod((dir / "SUB").c_str(), 0555);
       },
       false, 0, ""},
  };
  for (const Writer& w : kWriters) {
    for (const Case& c : cases) {
      if (c.others && geteuid() != 0) continue;  // no other user's file to be had
      TempDir dir;
      dir.Write("in.txt", kInput);
      GiveToOrdinaryUser(dir.path());
      c.make(dir);
      Identity before = IdentityOf(dir / "SUB/OUT.ANS");
      RunLimits limits;
      limits.as_ordinary_user = true;
      RunResult r = Write(w, "SUB/OUT.ANS", dir.path(), limits);
      EXPECT_EQ(IdentityOf(dir / "SUB/OUT.ANS"), before) << w.name << ", " << c.what;
      if (c.code == 0) {
        EXPECT_EQ(r.status, 0) << w.name << ", " << c.what << "\n" << r.out << r.err;
        EXPECT_EQ(dir.Read("SUB/OUT.ANS"), w.written) << w.name << ", " << c.what;
      } else {
        ExpectCreateFailed(w, r, c.code, "SUB/OUT.ANS", c.reason, c.what);
        EXPECT_EQ(dir.Read("SUB/OUT.ANS"), "old") << w.name << ", " << c.what;
      }
      chmod((dir / "SUB").c_str(), 0755);
      EXPECT_EQ(dir.List("SUB"), std::vector<std::string>{"OUT.ANS"}) << w.name << ", " << c.what;
    }
  }
}

// A FIFO is written directly. Opened without a reader, it would block for
// ever: the run ends at CreateFile instead. With a reader that takes the
// bytes as they come, the output is written whole, also when it is larger
// than the FIFO holds.
TEST(OutputFile, AFifoIsWrittenWhenReadAndRefusedWithoutAReader) {
  const std::string input = LongInput();
  for (const Writer& w : kWriters) {
    TempDir dir;
    dir.Write("in.txt", input);
    ASSERT_EQ(mkfifo((dir / "FIFO").c_str(), 0644), 0);
    RunLimits limits;
    limits.seconds = 5;
    RunResult r = Write(w, "FIFO", dir.path(), limits);
    ExpectCreateFailed(w, r, 152, "FIFO", "No such device or address", "no reader");

    ASSERT_EQ(Write(w, "REF.OUT", dir.path()).status, 0) << w.name;
    const std::string expected = dir.Read("REF.OUT");
    // Open for reading and writing, the FIFO has a reader and never ends.
    int fifo = open((dir / "FIFO").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    std::string got;
    std::thread reader([&] {
      char buf[4096];
      struct pollfd p = {fifo, POLLIN, 0};
      while (got.size() < expected.size() && poll(&p, 1, 5000) > 0) {
        ssize_t n = read(fifo, buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
      }
    });
    r = Write(w, "FIFO", dir.path(), limits);
    reader.join();
    close(fifo);
    EXPECT_EQ(r.status, 0) << w.name << "\n" << r.out << r.err;
    EXPECT_TRUE(got == expected) << w.name << ": " << got.size() << " of " << expected.size()
                                 << " bytes";
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"FIFO", "REF.OUT", "in.txt"})) << w.name;
  }
}

// A symbolic link that leads to no file is refused before any work, as
// open() with O_EXCL refuses it, whether it leads into a directory that
// exists, to an absolute path elsewhere or through another link: the run
// never makes a file where a link planted in its way points. A link to a
// file that exists is followed, and that file replaced.
TEST(OutputFile, ALinkIsFollowedOnlyToAFileThatExists) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, where it points
  } cases[] = {
      {"into a directory", {{"LINK.ANS", "REAL/NEW.ANS"}}},
      {"an absolute path", {{"LINK.ANS", "@/REAL/NEW.ANS"}}},
      {"through a second link", {{"LINK.ANS", "NEXT.ANS"}, {"NEXT.ANS", "REAL/NEW.ANS"}}},
  };
  for (const Writer& w : kWriters) {
    for (const auto& c : cases) {
      TempDir dir;
      dir.Write("in.txt", kInput);
      ASSERT_EQ(mkdir((dir / "REAL").c_str(), 0755), 0);
      for (const auto& [name, to] : c.links) {
        std::string target = to[0] == '@' ? dir.path() + to.substr(1) : to;
        ASSERT_EQ(symlink(target.c_str(), (dir / name).c_str()), 0);
      }
      RunResult r = Write(w, "LINK.ANS", dir.path());
      ExpectCreateFailed(w, r, 5, "LINK.ANS", "File exists", c.what);
      EXPECT_EQ(dir.List("REAL"), std::vector<std::string>{}) << w.name << ", " << c.what;
      EXPECT_EQ(dir.List().size(), c.links.size() + 2) << w.name << ", " << c.what;

      dir.Write("REAL/NEW.ANS", "old");
      ASSERT_EQ(Write(w, "REF.OUT", dir.path()).status, 0) << w.name;
      r = Write(w, "LINK.ANS", dir.path());
      EXPECT_EQ(r.status, 0) << w.name << ", " << c.what << "\n" << r.out << r.err;
      EXPECT_EQ(dir.List("REAL"), std::vector<std::string>{"NEW.ANS"}) << w.name << ", " << c.what;
      std::error_code error;
      EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.ANS", error)) << w.name << ", " << c.what;
      EXPECT_TRUE(dir.Read("REAL/NEW.ANS") == dir.Read("REF.OUT")) << w.name << ", " << c.what;
    }
  }
}

// A name under which no file can be made ends the run when the output is
// created, before any work, and leaves no temporary file anywhere: one too
// long for a path, an empty one, and one that holds a NUL byte, which only
// the dialogue of the DOS-style programs can take.
TEST(OutputFile, ANameThatCannotBeMadeFailsBeforeAnyWork) {
  struct Case {
    const char* what;
    const Writer* writer;
    std::vector<std::string> args;
    std::string input;  // standard input
    std::string output, reason;
  };
  const std::string deep = "deep/" + std::string(251, 'n');
  const std::string long_name(300, 'n');
  const std::string nul("a\0b", 3);
  const Writer& korva = kWriters[0];
  const Writer& unkorva = kWriters[1];
  const Writer& view = kWriters[2];
  const Case cases[] = {
      {"too long for a path", &view, {"-o", deep, "in.txt"}, "", deep, "File name too long"},
      {"a part too long", &view, {"-o", long_name, "in.txt"}, "", long_name, "File name too long"},
      {"empty", &view, {"-o", "", "in.txt"}, "", "", "No such file or directory"},
      {"empty", &korva, {"in.txt", ""}, "", "", ""},
      {"empty", &unkorva, {"in.txt", ""}, "", "", ""},
      {"a NUL", &korva, {}, "in.txt\n" + nul + "\ny", "", ""},
      {"a NUL", &unkorva, {}, "in.txt\n" + nul + "\n", "", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("in.txt", kInput);
    ASSERT_EQ(mkdir((dir / "deep").c_str(), 0755), 0);
    RunResult r = RunProgram(c.writer->exe, c.args, dir.path(), c.input);
    ExpectCreateFailed(*c.writer, r, 3, c.output, c.reason, c.what);
    EXPECT_EQ(r.out.find("Parsing"), std::string::npos) << c.writer->name << ", " << c.what;
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"deep", "in.txt"}))
        << c.writer->name << ", " << c.what;
    EXPECT_EQ(dir.List("deep"), std::vector<std::string>{}) << c.writer->name << ", " << c.what;
  }
}
