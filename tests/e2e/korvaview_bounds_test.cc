// korvaview's bounds end to end: a run whose page, image or kept standard
// input would pass its bound ends with a message that names the option,
// status 2 and no output file; real art stays well inside every default.
// Standard input is read from where its descriptor stands, the same in every
// pass; memory that runs out and files that cannot be opened end the run
// with the system's reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "outputs/image_test_helpers.h"
#include "test_helpers.h"

namespace {

const std::string kView = KORVAVIEW_PATH;

// A display file for a screen `width` columns wide with `flags` and `font`
// in its SAUCE record, of `body` and the record.
std::string WithRecord(const std::string& body, uint16_t width, uint8_t flags = 0,
                       std::string_view font = "IBM VGA") {
  SauceFields fields;
  fields.width = width;
  fields.flags = flags;
  fields.font = font;
  return body + "\x1a" + SauceRecordBytes(fields);
}

// The least address space in which korvaview starts and ends a run, to
// 16 KB: the mappings of the program and its libraries, which grow with
// them, so that a bound meant to run out within a run is counted from it.
long long AddressSpaceToStart() {
  long long low = 1 << 20, high = 256 << 20;
  while (high - low > (16 << 10)) {
    long long middle = (low + high) / 2;
    RunLimits limits;
    limits.address_space = middle;
    TempDir dir;
    (RunProgram(kView, {"--version"}, dir.path(), "", limits).status == 0 ? high : low) = middle;
  }
  return high;
}

// Clear after clear of a blue screen of 1000 by 50 cells, `clears` times:
// each is a screen of page from two bytes of file.
std::string Clears(int clears) {
  std::string body = ESC "[44m";
  for (int i = 0; i < clears; ++i) body += "\x0cX";
  return WithRecord(body, 1000, 0, "IBM VGA50");
}

// `lines` line feeds on a screen 1000 columns of 9 pixels wide.
std::string LineFeeds(int lines) { return WithRecord(std::string(lines, '\n'), 1000, 4); }

// Runs a shell command line in `dir`, korvaview as $V.
RunResult RunShell(const std::string& line, const TempDir& dir) {
  return RunProgram("/bin/sh", {"-c", "V=" + kView + "; " + line}, dir.path());
}

std::string PastOutput(const std::string& bound) {
  return "korvaview: the output would be more than --max-output=" + bound +
         " bytes; give a larger --max-output to write it\n";
}

}  // namespace

// Every page and view: past the bound the run ends, and what it wrote to a
// file is not kept; the default bound stops a file of 20 KB that would
// give half a gigabyte of page.
TEST(KorvaviewLimits, APagePastItsBoundEndsTheRunAndLeavesNoFile) {
  TempDir dir;
  dir.Write("clears.ans", Clears(300));
  dir.Write("flood.ans", Clears(10000));
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--html", "--max-output=1M", "-o", "out", "clears.ans"}, 2, PastOutput("1048576")},
      {{"--terminal", "--max-output=1M", "-o", "out", "clears.ans"}, 2, PastOutput("1048576")},
      {{"--text", "--max-output=1K", "-o", "out", "clears.ans"}, 2, PastOutput("1024")},
      {{"--html", "--max-output=1G", "-o", "out", "clears.ans"}, 0, ""},
      {{"--terminal", "-o", "out", "clears.ans"}, 0, ""},
      {{"--html", "-o", "out", "flood.ans"}, 2, PastOutput("67108864")},
  };
  // A quarter of a gigabyte of page takes seconds, more under a sanitizer.
  RunLimits limits;
  limits.seconds = 120;
  for (const auto& c : cases) {
    const std::string& what = c.args[0] + " " + c.args[1] + " " + c.args.back();
    unlink((dir / "out").c_str());
    RunResult r = RunProgram(kView, c.args, dir.path(), "", limits);
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << what;
    EXPECT_EQ(dir.Exists("out"), c.status == 0) << what;
  }
  // Into a pipe, the page stops at the bound.
  RunResult r = RunProgram(kView, {"--terminal", "--max-output=100K", "clears.ans"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, PastOutput("102400"));
  EXPECT_LE(r.out.size(), 100u << 10);
  // The view on a terminal is bounded too, and leaves it as it was.
  TerminalSession t(kView, {"--max-output=1K", "clears.ans"}, dir.path());
  EXPECT_EQ(t.Wait(), 2);
  EXPECT_TRUE(t.TerminalRestored());
  EXPECT_NE(t.screen().find("--max-output=1024"), std::string::npos) << t.screen();
}

// The image's size is known once its rows are counted: one pixel past the
// bound is not drawn, and a huge one is refused at once.
TEST(KorvaviewLimits, AnImagePastItsPixelBoundIsRefusedBeforeItIsDrawn) {
  TempDir dir;
  dir.Write("screen.ans", ESC "[25;80Hx");  // 640 x 400 pixels
  dir.Write("lines.ans", LineFeeds(1000));
  dir.Write("million.ans", LineFeeds(1000000));
  auto past = [](const std::string& size, const std::string& bound) {
    return "korvaview: the image would have " + size + " pixels, more than --max-pixels=" + bound +
           "; give a larger --max-pixels to draw it\n";
  };
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--max-pixels=256000", "screen.ans"}, 0, ""},
      {{"--max-pixels=255999", "screen.ans"}, 2, past("640 x 400", "255999")},
      {{"--scale=2", "--max-pixels=1M", "screen.ans"}, 0, ""},
      {{"--scale=8", "lines.ans"}, 2, past("72000 x 124928", "67108864")},
      {{"million.ans"}, 2, past("9000 x 15999616", "67108864")},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--png", "-o", "out.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    unlink((dir / "out.png").c_str());
    RunResult r = RunProgram(kView, args, dir.path());
    EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.args[0];
    EXPECT_EQ(dir.Exists("out.png"), c.status == 0) << c.args[0];
    // Counting a million rows takes a moment, drawing them took minutes.
    EXPECT_LT(r.cpu_seconds, 2) << c.args[0];
  }
}

TEST(KorvaviewLimits, TheBoundsOptionsTakeAmounts) {
  TempDir dir;
  dir.Write("in.ans", "x");
  const std::string wrong =
      " wants a number from 1, which may end in K, M or G\n"
      "Try 'korvaview --help' for more information.\n";
  const struct {
    const char* arg;
    int status;
    std::string err;
  } cases[] = {
      {"--max-output=2K", 0, ""},
      {"--max-pixels=1G", 0, ""},
      {"--max-spool=7", 0, ""},
      {"--max-output=0", 2, "korvaview: --max-output" + wrong},
      {"--max-output=-5", 2, "korvaview: --max-output" + wrong},
      {"--max-pixels=3T", 2, "korvaview: --max-pixels" + wrong},
      {"--max-pixels=1KB", 2, "korvaview: --max-pixels" + wrong},
      {"--max-spool=K", 2, "korvaview: --max-spool" + wrong},
      {"--max-spool=99999999999G", 2, "korvaview: --max-spool" + wrong},
  };
  for (const auto& c : cases) {
    RunResult r = RunProgram(kView, {"--text", c.arg, "in.ans"}, dir.path());
    EXPECT_EQ(r.status, c.status) << c.arg;
    EXPECT_EQ(r.err, c.err) << c.arg;
  }
}

// Every real file is shown at the defaults, its image at twice its size
// too, and its largest page far below the page bound.
TEST(KorvaviewLimits, RealArtStaysWellInsideTheDefaults) {
  REAL_ART_FILES_OR_SKIP(files);
  TempDir dir;
  size_t largest_page = 0;
  for (const std::string& file : files) {
    for (const char* scale : {"--scale=1", "--scale=2"}) {
      RunResult r = RunProgram(kView, {"--png", scale, "-o", "out.png", file}, dir.path());
      EXPECT_EQ(r.status, 0) << file << " " << scale << ": " << r.err;
    }
    for (const char* format : {"--html", "--text", "--terminal"}) {
      RunResult r = RunProgram(kView, {format, file}, dir.path());
      EXPECT_EQ(r.status, 0) << file << " " << format << ": " << r.err;
      largest_page = std::max(largest_page, r.out.size());
    }
  }
  EXPECT_LT(largest_page, (size_t{64} << 20) / 50);
}

// Standard input from where the shell left its descriptor, in both passes of
// an image and for its SAUCE record; a second "-" shows what the first did.
TEST(KorvaviewLimits, StandardInputIsReadFromWhereItStandsInEveryPass) {
  TempDir dir;
  dir.Write("two.ans", "first line\nsecond line\n");
  std::string wide = std::string(40, 'w') + std::string(40, 'v');
  dir.Write("rec.ans", "skipped\n" + WithRecord(wide, 40));
  const struct {
    const char* line;
    std::string out;
  } cases[] = {
      {"{ read -r _; $V --text -; } < two.ans", "second line\n"},
      {"$V --text - - < two.ans",
       "first line\n          second line\n\f\n"
       "first line\n          second line\n"},
      {"cat two.ans | $V --text --no-sauce - -",
       "first line\n          second line\n\f\n"
       "first line\n          second line\n"},
      {"cat two.ans | $V --text - -",
       "first line\n          second line\n\f\n"
       "first line\n          second line\n"},
      // The record, found from where the descriptor stands, sets 40 columns.
      {"{ read -r _; $V --text -; } < rec.ans",
       std::string(40, 'w') + "\n" + std::string(40, 'v') + "\n"},
  };
  for (const auto& c : cases) {
    RunResult r = RunShell(c.line, dir);
    EXPECT_EQ(r.status, 0) << c.line << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.line;
  }
  RunResult r = RunShell("{ read -r _; $V --png -o out.png -; } < two.ans", dir);
  ASSERT_EQ(r.status, 0) << r.err;
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodePng(dir.Read("out.png"), &image, &error)) << error;
  EXPECT_EQ(image.height, 16);  // the one line after the first
}

// Standard input that must be read whole before it is shown is kept up to
// its bound; where nothing needs its end it is played as it comes.
TEST(KorvaviewLimits, StandardInputIsKeptOnlyUpToItsBound) {
  TempDir dir;
  // Each "-" is told, and an image of nothing is none.
  const std::string past =
      "korvaview: -: cannot read: more than --max-spool=4096 bytes to keep for a second look; "
      "give a larger --max-spool to show it\n";
  const std::string no_image = "korvaview: an image of 0 by 0 cells cannot be a PNG\n";
  const struct {
    const char* line;
    int status;
    std::string err;
  } cases[] = {
      {"head -c 5000 /dev/zero | $V --max-spool=4K --text -", 2, past},
      {"head -c 5000 /dev/zero | $V --max-spool=4K --png -o out -", 2, past + no_image},
      {"head -c 5000 /dev/zero | $V --max-spool=4K --text - -", 2, past + past},
      {"head -c 4096 /dev/zero | $V --max-spool=4K --text -", 0, ""},
      {"head -c 5000 /dev/zero | $V --max-spool=4K --no-sauce --text -", 0, ""},
      {"head -c 5000 /dev/zero | $V --max-spool=4K --source --text -", 0, ""},
      // A regular file is read again where it is, whatever its size.
      {"head -c 5000 /dev/zero > in; $V --max-spool=4K --text - < in", 0, ""},
  };
  for (const auto& c : cases) {
    RunResult r = RunShell(c.line, dir);
    EXPECT_EQ(r.status, c.status) << c.line << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.line;
    EXPECT_FALSE(c.status != 0 && dir.Exists("out")) << c.line;
  }
  // A pipe that never ends: the default bound stops it after 64 MiB.
  RunResult r = RunShell("yes | $V --text -", dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--max-spool=67108864"), std::string::npos) << r.err;
}

// A font the user named is used or the run fails; only the installed one
// may give way to a font of the system's.
TEST(KorvaviewLimits, AFontNamedThatCannotBeLoadedEndsTheRun) {
  TempDir dir;
  dir.Write("in.ans", "x");
  dir.Write("text.ttf", "not a font at all");
  for (const char* format : {"--html", "--png"})
    for (const char* font : {"missing.ttf", "text.ttf"}) {
      RunResult r = RunProgram(kView, {format, "--font", font, "-o", "out", "in.ans"}, dir.path());
      EXPECT_EQ(r.status, 2) << format << " " << font;
      EXPECT_EQ(r.err.rfind(std::string("korvaview: ") + font + ": ", 0), 0u) << r.err;
      EXPECT_EQ(r.err.find("font of the system's"), std::string::npos) << r.err;
      EXPECT_FALSE(dir.Exists("out")) << format << " " << font;
    }
}

// Memory that runs out is a message and status 2, with the output file
// removed and the terminal left as it was, not an abort.
TEST(KorvaviewLimits, MemoryThatRunsOutEndsTheRunWithAMessage) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit gives";
#endif
  REAL_ART_FILES_OR_SKIP(files);
  TempDir dir;
  // Beyond what it takes to start: a little, or a screen of 1000 by 1000
  // cells less than it takes.
  long long start = AddressSpaceToStart();
  const struct {
    std::vector<std::string> args;
    long long beyond_start;
  } cases[] = {
      {{"--html", "-o", "page.html", files[0]}, 200000},
      {{"--html", "--columns", "1000", "--rows", "1000", "-o", "page.html", files[0]}, 4000000},
      {{"--png", "-o", "page.html", files[0]}, 200000},
  };
  for (const auto& c : cases) {
    RunLimits limits;
    limits.address_space = start + c.beyond_start;
    RunResult r = RunProgram(kView, c.args, dir.path(), "", limits);
    EXPECT_EQ(r.status, 2) << limits.address_space << ": " << r.err;
    EXPECT_EQ(r.err, "korvaview: out of memory\n") << limits.address_space;
    EXPECT_TRUE(dir.List().empty()) << limits.address_space;
  }
  TerminalSession t("/usr/bin/prlimit",
                    {"--as=" + std::to_string(start + 200000), kView, "--columns", "1000", "--rows",
                     "1000", files[0]},
                    dir.path());
  EXPECT_EQ(t.Wait(), 2) << t.screen();
  EXPECT_TRUE(t.TerminalRestored());
  EXPECT_NE(t.screen().find("korvaview: out of memory"), std::string::npos) << t.screen();
}

// A file that cannot be opened for another reason than that it is not
// there, or no regular file, is told with the system's reason.
TEST(KorvaviewLimits, AFileThatCannotBeOpenedGivesTheSystemsReason) {
  TempDir dir;
  dir.Write("art.ans", "x");
  ASSERT_EQ(symlink("loop", (dir / "loop").c_str()), 0);
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  const struct {
    const char* file;
    std::string reason;
  } cases[] = {
      {"missing.ans", "not found, or no regular file"},
      {"sub", "not found, or no regular file"},
      {"loop", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    RunResult r = RunProgram(kView, {"--text", c.file}, dir.path());
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.err, std::string("korvaview: ") + c.file + ": cannot read: " + c.reason + "\n");
  }
  if (!OrdinaryUserAvailable()) GTEST_SKIP() << "root cannot run the programs as nobody here";
  GiveToOrdinaryUser(dir.path());
  ASSERT_EQ(chmod((dir / "art.ans").c_str(), 0), 0);
  RunLimits limits;
  limits.as_ordinary_user = true;
  RunResult r = RunProgram(kView, {"--text", "art.ans"}, dir.path(), "", limits);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvaview: art.ans: cannot read: Permission denied\n");
}
