#include "platform/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/text_sink.h"
#include "test_helpers.h"

namespace {

std::vector<std::string> ReadAll(TextReader* reader) {
  std::vector<std::string> lines;
  Line line;
  while (!reader->AtEnd()) {
    reader->ReadLine(&line);
    lines.emplace_back(line.view());
  }
  return lines;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
  TextReader reader;
  reader.OpenMemory(bytes);
  return ReadAll(&reader);
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextReader, SplitsLinesAtCarriageReturns) {
  struct Case {
    std::string in;
    Lines out;
  };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},  // CR alone ends a line too
      {"a\nb\r\n", {"a\nb"}},  // a bare LF is an ordinary byte
      {"\n\r\n", {"\n"}},
      {"a\r\r\nb", {"a", "", "b"}},  // only the LF right after the CR goes
      {"a\r\n\nb", {"a", "\nb"}},
      {"a\r\n\x1a"
       "b\r\n",
       {"a"}},  // Ctrl-Z ends the file
      {"ab\x1a"
       "cd",
       {"ab"}},  // also inside a line
      {"\x1a", {}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.in), c.out) << Hex(c.in);
}

TEST(TextReader, KeepsTheFirst255BytesOfALongLine) {
  std::string in = std::string(255, 'x') + "dropped\r\nnext";
  EXPECT_EQ(LinesOf(in), (Lines{std::string(255, 'x'), "next"}));
}

namespace {

// The lines of `bytes` read from a file, through the reader's buffer.
Lines LinesThroughAFile(const std::string& bytes) {
  char path[] = "/tmp/korva-text-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  unlink(path);
  TextReader reader;
  reader.OpenDescriptor(fd, path);
  return ReadAll(&reader);
}

}  // namespace

TEST(TextReader, LineEndsThatStraddleTheBufferAreKeptTogether) {
  // CR as the last byte of one read and LF as the first of the next.
  std::string bytes(kTextBufferSize - 1, 'a');
  bytes += "\r\nb\r\n";
  bytes += std::string(3 * kTextBufferSize, 'c');
  EXPECT_EQ(LinesThroughAFile(bytes), (Lines{std::string(255, 'a'), "b", std::string(255, 'c')}));
}

TEST(TextReader, ACtrlZEndsTheFileInAnyBuffer) {
  const std::string a(kTextBufferSize - 1, 'a');
  const struct {
    std::string in;
    Lines out;
  } cases[] = {
      {a + "\r\x1a"
           "b",
       {a.substr(0, 255)}},                  // first byte of the second read
      {a + "\r\n\x1a", {a.substr(0, 255)}},  // after the LF it skips
      {a + "bc\x1a"
           "d",
       {a.substr(0, 255)}},  // inside a line that spans both
      {a + "\r" + std::string(2 * kTextBufferSize, 'c') +
           "\x1a"
           "\r\nd",
       {a.substr(0, 255), std::string(255, 'c')}},
  };
  for (const auto& c : cases) EXPECT_EQ(LinesThroughAFile(c.in), c.out) << c.in.size();
}

// A program that reports a failed read and goes on gets the error, and the
// file ends there; without a place for it the failure ends the run (see
// io_failure_test.cc).
TEST(TextReader, AFailedReadEndsTheFileWhenThereIsAPlaceForIt) {
  int fd = open("/proc/self/mem", O_RDONLY);
  ASSERT_GE(fd, 0);
  int failure = 0;
  TextReader reader;
  reader.OpenDescriptor(fd, "/proc/self/mem", &failure);
  EXPECT_EQ(ReadAll(&reader), Lines{});
  EXPECT_EQ(failure, EIO);
  reader.OpenMemory("a");
  EXPECT_EQ(ReadAll(&reader), Lines{"a"});
}

TEST(TextWriter, EndsEveryLineWithCrLf) {
  std::string out;
  TextWriter writer;
  writer.OpenMemory(&out);
  writer.WriteLine("one");
  writer.WriteLine("");
  writer.WriteLine(std::string_view("a\0\n", 3));
  writer.Close();
  EXPECT_EQ(Hex(out), Hex(std::string("one\r\n\r\na\0\n\r\n", 12)));
}

namespace {

// Keeps each piece the writer hands on, as a viewer playing a compile sees them.
class PieceSink : public TextSink {
 public:
  void Write(std::string_view text) override { pieces.emplace_back(text); }
  std::vector<std::string> pieces;
};

}  // namespace

// A line built in the writer's room and ended there is what WriteLine of
// the same bytes writes, in the same pieces, whether the room lies in the
// buffer or, near a flush, in the writer's spare line; the room past the
// line's end holds bytes that must not show.
TEST(TextWriter, ALineBuiltInItsRoomIsWrittenAsWriteLineWritesIt) {
  PieceSink plain_sink, room_sink;
  TextWriter plain, room;
  plain.OpenSink(&plain_sink);
  room.OpenSink(&room_sink);
  unsigned seed = 7;
  // Enough lines of every size for several flushes, each line's room
  // filled wholly, then ended at the line's size.
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1103515245 + 12345;
    size_t size = (seed >> 8) % (Line::kMax + 1);
    if (i % 7 == 0) size = Line::kMax;
    std::string bytes(size, static_cast<char>('a' + i % 26));
    plain.WriteLine(bytes);
    char* at = room.LineRoom();
    memset(at, 'X', TextWriter::kLineRoom);
    memcpy(at, bytes.data(), size);
    room.EndLine(size);
  }
  plain.Close();
  room.Close();
  ASSERT_GT(plain_sink.pieces.size(), 3u);
  ASSERT_EQ(room_sink.pieces.size(), plain_sink.pieces.size());
  for (size_t i = 0; i < plain_sink.pieces.size(); ++i)
    EXPECT_EQ(room_sink.pieces[i], plain_sink.pieces[i]) << "piece " << i;
}

namespace {

// The bytes of disk the file at `path` holds, and its size.
struct Held {
  long long bytes = -1;
  long long size = -1;
};

Held HeldBy(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return {static_cast<long long>(st.st_blocks) * 512, static_cast<long long>(st.st_size)};
}

}  // namespace

// A writer to a file that is told to takes disk space ahead of its writes,
// and at the close gives back what its bytes did not fill; one that is not
// told to takes none. A file system that gives no space ahead checks only
// the space held after the close.
TEST(TextWriter, TakesSpaceAheadOfItsWritesWhenToldAndGivesBackTheRest) {
  TempDir dir;
  int probe = open((dir / "probe").c_str(), O_WRONLY | O_CREAT, 0644);
  bool gives_space = probe >= 0 && fallocate(probe, FALLOC_FL_KEEP_SIZE, 0, 1 << 20) == 0;
  if (probe >= 0) close(probe);
  for (bool take : {true, false}) {
    std::string path = dir / (take ? "taken.txt" : "plain.txt");
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    TextWriter writer;
    writer.OpenDescriptor(fd, path);
    if (take) writer.TakeSpaceAhead();
    // One buffer written, and some more in the next.
    const std::string line(198, 'x');
    const long long lines = kTextFileWriteSize / 200 + 100;
    for (long long i = 0; i < lines; ++i) writer.WriteLine(line);
    Held during = HeldBy(path);
    ASSERT_GT(during.size, 0);
    if (gives_space) {
      EXPECT_EQ(during.bytes >= during.size + (1 << 20), take) << during.bytes;
    }
    writer.Close();
    Held after = HeldBy(path);
    EXPECT_EQ(after.size, lines * 200);
    EXPECT_LT(after.bytes, after.size + 64 * 1024) << take;
  }
}

namespace {

// Writes a MiB of lines to a new file at `path`, with space taken ahead, under
// a file size limit of `limit` bytes, which ends the run at a write.
void WriteBeyondTheLimit(const std::string& path, rlim_t limit) {
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit size_limit = {limit, limit};
  setrlimit(RLIMIT_FSIZE, &size_limit);
  TextWriter writer;
  writer.OpenDescriptor(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), path);
  writer.TakeSpaceAhead();
  const std::string line(198, 'x');
  for (int i = 0; i < 5000; ++i) writer.WriteLine(line);
  writer.Close();
}

}  // namespace

// A write that fails past a file size limit ends the run, and the space
// taken ahead goes back first: the file holds what was written and no more.
TEST(TextWriterDeathTest, AFailedWriteGivesBackTheSpaceTakenAhead) {
  TempDir dir;
  std::string path = dir / "out.txt";
  const rlim_t kLimit = 300000;
  EXPECT_EXIT(WriteBeyondTheLimit(path, kLimit), testing::ExitedWithCode(101), "");
  Held after = HeldBy(path);
  EXPECT_GT(after.size, 0);
  EXPECT_LE(after.size, static_cast<long long>(kLimit));
  EXPECT_LT(after.bytes, after.size + 64 * 1024);
}
