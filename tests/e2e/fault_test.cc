// Faults end to end: includes that are no regular file, inputs far larger
// than any display file (for korvacheck too), Ctrl-C at a question, and an existing output that a
// failed run must leave as it was. Each case checks that nothing is lost: the
// input stays as it was, and an existing output too where the run does not
// replace it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"
#include "vocab/control_bytes.h"

namespace {

const std::string kKorva = KORVA_PATH;
const std::string kUnkorva = UNKORVA_PATH;
const std::string kCheck = KORVACHECK_PATH;

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kGiB = kMiB << 10;

struct Program {
  const char* name;
  std::string exe;
  std::vector<std::string> switches;  // after the two file names
  bool line_for_line;                 // one output line for each input line
};
// KORVA with /a, so that the ANSI keywords and colour merging run too.
// UNKORVA breaks long source lines, so it may write more lines than it reads.
const Program kBoth[] = {{"korva", kKorva, {"/a"}, true}, {"unkorva", kUnkorva, {}, false}};

std::vector<std::string> Arguments(const Program& p, const std::string& in,
                                   const std::string& out) {
  std::vector<std::string> args = {in, out};
  args.insert(args.end(), p.switches.begin(), p.switches.end());
  return args;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Size and time of the last change: a big input is checked for "unchanged"
// this way rather than by reading it back.
struct FileStamp {
  off_t size = -1;
  long long changed_ns = -1;
  bool operator==(const FileStamp&) const = default;
};

FileStamp Stamp(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    stamp.size = st.st_size;
    stamp.changed_ns = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  }
  return stamp;
}

// One line of `size` bytes with no CR, then CR LF and the short line "end".
// The long line begins and ends with 64 KiB chunks of keywords, codes and
// escapes; in between it is a hole, NUL bytes that cost no disk and reach the
// line reader like any others.
void WriteLongLine(const std::string& path, size_t size) {
  const std::string pattern = "[RED][BLUEBK]x[USERNAME]" ESC
                              "[5;10H\x06"
                              "A\x0bZ[CLS(";
  std::string chunk;
  while (chunk.size() < size_t{64} * 1024) chunk += pattern;
  chunk.resize(size_t{64} * 1024);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  WriteAll(fd, chunk);
  lseek(fd, static_cast<off_t>(size - chunk.size()), SEEK_SET);
  WriteAll(fd, chunk);
  WriteAll(fd, CRLF "end" CRLF);
  close(fd);
}

// Counts text lines as the programs' line reader makes them: a CR ends a
// line, an LF right after it belongs to that end, and a last line needs no
// line end.
class LineCounter {
 public:
  void Add(char c) {
    if (c == kLF && after_cr_) {
      after_cr_ = false;
      return;
    }
    after_cr_ = c == kCR;
    if (after_cr_) {
      ++lines_;
      open_line_ = false;
    } else {
      open_line_ = true;
    }
  }
  long long lines() const { return lines_ + (open_line_ ? 1 : 0); }

 private:
  long long lines_ = 0;
  bool after_cr_ = false;
  bool open_line_ = false;
};

// Random bytes in which those the line processing reacts to are common:
// brackets, arguments, keywords, ESC sequences, codes and bare LFs. Every
// byte value comes, NUL among them, but Ctrl-Z, which would end the input
// after a few hundred bytes. One Ctrl-Z stands 64 KiB before the end; the
// random bytes behind it, Ctrl-Z and all, must not be read (ANSI art keeps
// its SAUCE record there). Gives the number of lines before the Ctrl-Z.
long long WriteRandomInput(const std::string& path, size_t size) {
  static const std::string_view kPieces[] = {
      "[",        "]",          "(",     ")",    "(12,34)", ",",        ";",         "0",
      "47",       "m",          "H",     " ",    "[RED]",   "[BLUEBK]", "[HIGH]",    "[UP(",
      "[GOTOXY(", "[USERNAME]", "\x1b[", "\x06", "\x0b",    "\n",       "\x1b[1;31m"};
  uint64_t state = 0x9E3779B97F4A7C15u;
  auto next = [&state] {  // xorshift64: fast, and the same bytes every run
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  const size_t tail = size_t{64} * 1024;
  LineCounter counter;
  std::string chunk;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (size_t left = size - tail; left > 0; left -= chunk.size()) {
    chunk.clear();
    while (chunk.size() < std::min(left, kMiB)) {
      uint64_t r = next();
      char c = static_cast<char>(r >> 8);
      if (r & 1) {
        chunk += c == kCtrlZ ? '\0' : c;
      } else {
        chunk += kPieces[(r >> 8) % std::size(kPieces)];
      }
    }
    chunk.resize(std::min(left, kMiB));
    for (char c : chunk) counter.Add(c);
    WriteAll(fd, chunk);
  }
  chunk.assign(1, kCtrlZ);
  while (chunk.size() < tail) chunk += static_cast<char>(next() >> 8);
  WriteAll(fd, chunk);
  close(fd);
  return counter.lines();
}

// The lines of an output file, read in chunks.
struct OutputLines {
  long long count = 0;
  size_t longest = 0;
  bool well_formed = true;  // every CR begins a CR LF, and the last line has one
};

OutputLines ReadOutputLines(const std::string& path) {
  OutputLines result;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return {0, 0, false};
  std::string buf(kMiB, '\0');
  size_t length = 0;
  bool after_cr = false;
  ssize_t n;
  while ((n = read(fd, buf.data(), buf.size())) > 0) {
    for (char c : std::string_view(buf.data(), static_cast<size_t>(n))) {
      if (after_cr) {
        after_cr = false;
        if (c == kLF) {
          ++result.count;
          result.longest = std::max(result.longest, length);
          length = 0;
          continue;
        }
        result.well_formed = false;
        ++length;
      }
      if (c == kCR) {
        after_cr = true;
      } else {
        ++length;
      }
    }
  }
  close(fd);
  if (after_cr || length > 0) result.well_formed = false;
  return result;
}

// The file's bytes, or the first of them and its size: a failure message
// stays readable when a large file is not what was expected.
std::string Head(const std::string& bytes) {
  if (bytes.size() <= 32) return bytes;
  return bytes.substr(0, 32) + "... (" + std::to_string(bytes.size()) + " bytes)";
}

RunResult RunMeasured(const Program& p, const TempDir& dir, const std::string& in,
                      const std::string& out) {
  RunLimits limits;
  limits.seconds = 120;
  limits.measure_peak_rss = true;
  return RunProgram(p.exe, Arguments(p, in, out), dir.path(), "", limits);
}

// Memory that does not grow with the input: the peak on a large input stays
// within a small slack of the peak on 1 MiB of the same kind, and under
// `limit_kib`.
void ExpectSameMemory(const std::string& what, const RunResult& small, const RunResult& large,
                      [[maybe_unused]] long limit_kib = 4096) {
  testing::Test::RecordProperty(what + " 1 MiB peak KiB", std::to_string(small.peak_rss_kib));
  testing::Test::RecordProperty(what + " large peak KiB", std::to_string(large.peak_rss_kib));
  ASSERT_GT(small.peak_rss_kib, 0) << what;
  EXPECT_LE(large.peak_rss_kib, small.peak_rss_kib + 512)
      << what << ": " << small.peak_rss_kib << " KiB on 1 MiB, " << large.peak_rss_kib
      << " KiB on the large input";
#ifndef __SANITIZE_ADDRESS__
  // AddressSanitizer's shadow memory comes on top of the program's own, so
  // there only the growth is checked.
  EXPECT_LT(large.peak_rss_kib, limit_kib) << what;
#endif
}

}  // namespace

TEST(Korva, AnIncludeThatIsNoRegularFileIsNotFound) {
  // A FIFO with no writer would block an open, and a device would never end.
  for (const std::string name : {"sub", "fifo", "/dev/zero"}) {
    TempDir dir;
    MakeRefusalEntries(dir, "in.src", "link.src");
    const std::string source = "A[INCLUDE " + name + "]B" CRLF;
    dir.Write("in.src", source);
    RunLimits limits;
    limits.seconds = 5;
    RunResult r = RunProgram(kKorva, {"in.src", "out.ans"}, dir.path(), "", limits);
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_NE(r.out.find("  Parsing the input file  Include file not found.\nDone!\n"),
              std::string::npos)
        << name << "\n"
        << r.out;
    EXPECT_EQ(dir.Read("OUT.ANS"), "AB" CRLF) << name;
    EXPECT_EQ(dir.Read("in.src"), source) << name;
  }
}

// An include that leads to the file being written, the old output or the
// temporary file that replaces it, by any path, is not found: read, it would
// grow as it is read, until the disk is full.
TEST(Korva, AnIncludeOfTheFileBeingWrittenIsNotFound) {
  // More than the output's 64 KiB buffer: the file being written holds bytes
  // when the include comes.
  std::string lines;
  while (lines.size() < size_t{70} * 1024) lines += std::string(60, 'x') + CRLF;
  // Descriptors 0 to 2 are the console's, 3 is the input's and 4 the output's.
  for (const std::string name : {"/proc/self/fd/4", "/dev/fd/4", "LOOP.ANS"}) {
    for (bool existing : {false, true}) {
      TempDir dir;
      dir.Write("loop.src", lines + "[INCLUDE " + name + "]" CRLF);
      if (existing) dir.Write("LOOP.ANS", "old" CRLF);
      RunLimits limits;
      limits.seconds = 10;
      limits.file_size = 1 << 20;
      RunResult r = RunProgram(kKorva, {"loop.src", "loop.ans", "/o"}, dir.path(), "", limits);
      std::string what = name + (existing ? " over an old output" : "");
      EXPECT_EQ(r.status, 0) << what << "\n" << r.out;
      EXPECT_TRUE(r.out.ends_with("  Include file not found.\nDone!\n\n")) << what << "\n" << r.out;
      EXPECT_TRUE(dir.Read("LOOP.ANS") == lines + CRLF) << what;
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"LOOP.ANS", "loop.src"})) << what;
    }
  }
}

namespace {

// KORVA on a source of `misses` includes of files that are missing, in a
// directory of `files` other files; the least CPU time of two runs.
RunResult CompileMisses(int files, int misses) {
  TempDir dir;
  for (int i = 0; i < files; ++i) {
    char name[32];
    snprintf(name, sizeof name, "screen%05d.ans", i);
    close(open((dir / name).c_str(), O_WRONLY | O_CREAT, 0644));
  }
  std::string source;
  for (int i = 0; i < misses; ++i) source += "[INCLUDE news" + std::to_string(i) + ".src]" CRLF;
  dir.Write("in.src", source);
  RunLimits limits;
  limits.measure_peak_rss = true;
  RunResult best;
  for (int run = 0; run < 2; ++run) {
    RunResult r = RunProgram(kKorva, {"in.src", "out.ans", "/o"}, dir.path(), "", limits);
    EXPECT_EQ(r.status, 0) << files << " files, " << misses << " misses";
    if (run == 0 || r.cpu_seconds < best.cpu_seconds) best = r;
  }
  return best;
}

}  // namespace

// An include that is not found as written is looked for in any letter case
// in its directory, which is read once for the run: the time grows with the
// directory and with the misses, not with their product.
TEST(Korva, MissingIncludesReadTheirDirectoryOnce) {
  RunResult small = CompileMisses(5000, 500);
  RunResult large = CompileMisses(20000, 2000);
  testing::Test::RecordProperty("CPU seconds, 5000 files and 500 misses",
                                std::to_string(small.cpu_seconds));
  testing::Test::RecordProperty("CPU seconds, 20000 files and 2000 misses",
                                std::to_string(large.cpu_seconds));
  // Four times the files and four times the misses: four times the time, not
  // sixteen. The start of the program, the same in both, keeps it lower.
  EXPECT_LT(large.cpu_seconds, 5 * small.cpu_seconds)
      << small.cpu_seconds << " s, then " << large.cpu_seconds << " s";
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(large.peak_rss_kib, 4096);
#endif
}

TEST(HugeInput, ALineOfAGibibyteInTheMemoryOfAMebibyte) {
  for (const Program& p : kBoth) {
    TempDir dir;
    WriteLongLine(dir / "small.in", kMiB);
    WriteLongLine(dir / "large.in", kGiB);
    FileStamp before = Stamp(dir / "large.in");
    RunResult small = RunMeasured(p, dir, "small.in", "SMALL.OUT");
    RunResult large = RunMeasured(p, dir, "large.in", "LARGE.OUT");
    EXPECT_EQ(small.status, 0) << p.name << "\n" << small.out;
    EXPECT_EQ(large.status, 0) << p.name << "\n" << large.out;
    EXPECT_EQ(Stamp(dir / "large.in"), before) << p.name;
    OutputLines lines = ReadOutputLines(dir / "LARGE.OUT");
    EXPECT_TRUE(lines.well_formed) << p.name;
    EXPECT_LE(lines.longest, 255u) << p.name;
    ExpectSameMemory(std::string(p.name) + ", a line of 1 GiB", small, large);
    // Only the first 255 bytes of a line count, however long it is, and the
    // line after it is read as usual.
    ASSERT_LT(std::filesystem::file_size(dir / "LARGE.OUT"), 4096u) << p.name;
    std::string out = dir.Read("LARGE.OUT");
    EXPECT_EQ(Hex(out), Hex(dir.Read("SMALL.OUT"))) << p.name;
    EXPECT_TRUE(out.ends_with(CRLF "end" CRLF)) << p.name << ": " << Hex(out);
  }
}

TEST(HugeInput, RandomBytesInBoundedMemory) {
  TempDir dir;
  const long long small_lines = WriteRandomInput(dir / "small.in", kMiB);
  const long long large_lines = WriteRandomInput(dir / "large.in", 100 * kMiB);
  FileStamp before = Stamp(dir / "large.in");
  for (const Program& p : kBoth) {
    RunResult small = RunMeasured(p, dir, "small.in", "SMALL.OUT");
    RunResult large = RunMeasured(p, dir, "large.in", "LARGE.OUT");
    EXPECT_EQ(small.status, 0) << p.name;
    EXPECT_EQ(large.status, 0) << p.name;
    EXPECT_EQ(Stamp(dir / "large.in"), before) << p.name;
    for (const auto& [name, lines_in] :
         {std::pair{"SMALL.OUT", small_lines}, std::pair{"LARGE.OUT", large_lines}}) {
      OutputLines lines = ReadOutputLines(dir / name);
      EXPECT_TRUE(lines.well_formed) << p.name << " " << name;
      EXPECT_LE(lines.longest, 255u) << p.name << " " << name;
      // Every line up to the Ctrl-Z is read, and nothing after it.
      if (p.line_for_line) {
        EXPECT_EQ(lines.count, lines_in) << p.name << " " << name;
      } else {
        EXPECT_GE(lines.count, lines_in) << p.name << " " << name;
      }
      std::filesystem::remove(dir / name);
    }
    ExpectSameMemory(std::string(p.name) + ", 100 MiB of random bytes", small, large);
  }
}

namespace {

// `line` again and again up to `size` bytes, then `last`.
void WriteRepeated(const std::string& path, std::string_view line, size_t size,
                   std::string_view last) {
  std::string chunk;
  while (chunk.size() + line.size() <= kMiB) chunk += line;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (size_t left = size; left >= line.size();) {
    size_t n = std::min(left / line.size(), chunk.size() / line.size()) * line.size();
    WriteAll(fd, std::string_view(chunk).substr(0, n));
    left -= n;
  }
  WriteAll(fd, last);
  close(fd);
}

// korvacheck holds no more than the warnings of a line, and reads each file
// line by line, the round trip of a display file too.
struct CheckedInput {
  const char* what;
  std::vector<std::string> options;
  size_t large;
  void (*write)(const std::string& path, size_t size);
};

void CheckInFlatMemory(const CheckedInput& c) {
  TempDir dir;
  c.write(dir / "small.in", kMiB);
  c.write(dir / "large.in", c.large);
  RunLimits limits;
  limits.seconds = 240;
  limits.measure_peak_rss = true;
  // Warnings by the million are not worth keeping.
  limits.output = "/dev/null";
  std::vector<std::string> small_args = c.options, large_args = c.options;
  small_args.push_back("small.in");
  large_args.push_back("large.in");
  RunResult small = RunProgram(kCheck, small_args, dir.path(), "", limits);
  RunResult large = RunProgram(kCheck, large_args, dir.path(), "", limits);
  EXPECT_EQ(small.status, 1) << c.what << "\n" << small.err;
  EXPECT_EQ(large.status, 1) << c.what << "\n" << large.err;
  EXPECT_EQ(large.err, "") << c.what;
  ExpectSameMemory(std::string("korvacheck, ") + c.what, small, large, 16384);
}

}  // namespace

TEST(HugeInput, KorvacheckOnLargeFilesInFlatMemory) {
  // Each file is played on two kinds of terminal too, which the sanitizers
  // make slow: there the files are a quarter as large, still 16 times the
  // small one.
#ifdef __SANITIZE_ADDRESS__
  const size_t kShare = 4;
#else
  const size_t kShare = 1;
#endif
  const CheckedInput cases[] = {
      // Every one of them written, with its line, not only the first 100:
      // 1.2 GB of text from 256 MiB, too slow under the sanitizers, so a
      // quarter of that, still 64 times the small file.
      {"a source with warnings in every line",
       {"--ansi", "--max-warnings=0"},
       64 * kMiB / kShare,
       [](const std::string& path, size_t size) {
         WriteRepeated(path, "[RED(3)][GOTOXY(5)]" + std::string(290, 'x') + CRLF, size, "");
       }},
      // Every line comes back but the last, so the round trip runs through
      // the whole file.
      {"a display file, with its round trip",
       {"--display", "--roundtrip"},
       256 * kMiB / kShare,
       [](const std::string& path, size_t size) {
         WriteRepeated(path, ESC "[0;31m" + std::string(190, 'y') + ESC "[0m" CRLF, size,
                       ESC "[A" CRLF);
       }},
  };
  for (const CheckedInput& c : cases) CheckInFlatMemory(c);
}

TEST(HugeInput, KorvacheckOnALineOfAGibibyteInFlatMemory) {
  const CheckedInput cases[] = {
      {"a source line of 1 GiB", {"--roundtrip"}, kGiB, WriteLongLine},
      {"a display line of 1 GiB", {"--display", "--roundtrip"}, kGiB, WriteLongLine},
  };
  for (const CheckedInput& c : cases) CheckInFlatMemory(c);
}

namespace {

// KORVA's dialogue from "in.src" ("[CLS]") over the existing output
// "old.ans" ("old"), answered up to the ANSI question, where Ctrl-C comes.
// The output has been opened by then.
struct Interrupted {
  bool asked = false;  // the ANSI question came
  int status = -1;
  bool terminal_restored = false;
  std::string screen;
};

Interrupted CtrlCAtTheAnsiQuestion(const TempDir& dir) {
  dir.Write("in.src", "[CLS]");
  dir.Write("old.ans", "old");
  Interrupted result;
  TerminalSession t(kKorva, {}, dir.path());
  const std::pair<const char*, const char*> steps[] = {
      {"input file: ", "in.src\r"},
      {"output file: ", "old.ans\r"},
      {"overwrite it (y/n)? ", "y"},
      {"(Y/N)? ", "\x03"},
  };
  for (const auto& [prompt, keys] : steps) {
    if (!t.WaitFor(prompt)) {
      result.screen = t.screen();
      return result;
    }
    t.Type(keys);
  }
  result.asked = true;
  result.status = t.Wait();
  result.terminal_restored = t.TerminalRestored();
  result.screen = t.screen();
  return result;
}

}  // namespace

TEST(KorvaTerminal, CtrlCAtTheAnsiQuestionRestoresTheTerminal) {
  TempDir dir;
  Interrupted r = CtrlCAtTheAnsiQuestion(dir);
  ASSERT_TRUE(r.asked) << r.screen;
  EXPECT_EQ(r.status, 128 + SIGINT);
  EXPECT_TRUE(r.terminal_restored);
  EXPECT_TRUE(r.screen.ends_with(ESC "[0m")) << Hex(r.screen);
  EXPECT_EQ(dir.Read("in.src"), "[CLS]");
}

// An existing output is replaced only by a run that ends well, and keeps its
// permission bits.

TEST(OutputReplacement, AGoodRunKeepsTheOutputsPermissionBits) {
  for (const Program& p : kBoth) {
    TempDir dir;
    dir.Write("in.txt", "text" CRLF);
    dir.Write("old.out", "old");
    chmod((dir / "old.out").c_str(), 0640);
    RunResult r = RunProgram(p.exe, Arguments(p, "in.txt", "old.out"), dir.path(), "y");
    EXPECT_EQ(r.status, 0) << p.name << "\n" << r.out;
    EXPECT_EQ(dir.Read("old.out"), "text" CRLF) << p.name;
    struct stat st;
    ASSERT_EQ(stat((dir / "old.out").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << p.name;
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.txt", "old.out"})) << p.name;
  }
}

TEST(OutputReplacement, ARunTimeErrorMidRunKeepsTheOldOutput) {
  // A disk that fills within a file's first buffer, written at the close;
  // and one that fills a few buffers on, mid-run.
  const struct {
    size_t input;
    long long file_size;
  } kCases[] = {{size_t{200} * 1024, 100000}, {size_t{2} * 1024 * 1024, 700000}};
  for (const auto& c : kCases) {
    std::string text;
    while (text.size() < c.input) text += std::string(100, 'y') + CRLF;
    for (const Program& p : kBoth) {
      TempDir dir;
      dir.Write("in.txt", text);
      dir.Write("old.out", "old");
      RunLimits limits;
      limits.file_size = c.file_size;
      RunResult r = RunProgram(p.exe, Arguments(p, "in.txt", "old.out"), dir.path(), "y", limits);
      EXPECT_EQ(r.status, 101) << p.name << " " << c.input;
      EXPECT_TRUE(r.out.ends_with("\nRuntime error 101 at WriteFile.\n")) << p.name << "\n"
                                                                          << r.out;
      EXPECT_EQ(Head(dir.Read("old.out")), "old") << p.name;
      EXPECT_TRUE(dir.Read("in.txt") == text) << p.name;
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.txt", "old.out"})) << p.name;
    }
  }
}

TEST(OutputReplacement, CtrlCAtTheAnsiQuestionKeepsTheOldOutput) {
  TempDir dir;
  Interrupted r = CtrlCAtTheAnsiQuestion(dir);
  ASSERT_TRUE(r.asked) << r.screen;
  EXPECT_EQ(r.status, 128 + SIGINT);
  EXPECT_EQ(dir.Read("old.ans"), "old");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.src", "old.ans"}));
}

// On a terminal each dot shows as it is made, not when the run ends: five
// short lines give a dot in either program, and a line of a gibibyte after
// them keeps the run going while the dot is on the screen.
TEST(Progress, DotsShowAtOnceOnATerminal) {
  for (const Program& p : kBoth) {
    TempDir dir;
    std::string path = dir / "in.txt";
    {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      WriteAll(fd, "abcd" CRLF "abcd" CRLF "abcd" CRLF "abcd" CRLF "abcd" CRLF);
      ASSERT_EQ(ftruncate(fd, static_cast<off_t>(kGiB)), 0);
      close(fd);
    }
    TerminalSession session(p.exe, Arguments(p, "in.txt", "out.txt"), dir.path());
    // UNKORVA writes a full stop of its own before the dots.
    const char* first_dot = p.exe == kKorva ? "file." : "file..";
    ASSERT_TRUE(session.WaitFor(first_dot)) << p.name << "\n" << session.screen();
    EXPECT_EQ(session.screen().find("Done!"), std::string::npos) << p.name;
    EXPECT_EQ(session.Wait(), 0) << p.name;
    EXPECT_NE(session.screen().find("Done!"), std::string::npos) << p.name;
  }
}
