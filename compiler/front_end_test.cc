#include "compiler/front_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "compiler/compile_lines.h"
#include "platform/console.h"
#include "platform/directory_listings.h"
#include "test_helpers.h"

namespace {

// One run of KORVA's front end and compiler in a fresh working directory,
// its console text thrown away.
class KorvaRunTest : public testing::Test {
 protected:
  // Compiles `input` into `output`; the directory reads of the run.
  size_t Compile(const char* input, const char* output) {
    EXPECT_TRUE(in_dir_.moved());
    size_t before = DirectoriesReadSoFar();
    int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    Console console(null, null);
    auto run = std::make_unique<KorvaRun>(&console);
    run->input_name.Assign(input);
    run->output_name.Assign(output);
    run->overwrite_without_asking = true;
    EXPECT_TRUE(CheckAndOpenFiles(run.get())) << input;
    CompileLines(&run->input, &run->state);
    CloseFiles(run.get());
    close(null);
    return DirectoriesReadSoFar() - before;
  }

  TempDir dir_;
  WorkingDirectory in_dir_{dir_};
};

}  // namespace

// KORVA upper-cases both names, so that a new display file's name is not
// there as written: the output and the includes are all found in one
// listing of each directory, and a name typed as it is on disk in none. Read for each of them, a folder of many
// screens made each run cost as much as all the screens. (The names have
// letters enough that the directory is read, not asked for each variant.)
TEST_F(KorvaRunTest, ARunReadsEachDirectoryOnce) {
  ASSERT_EQ(mkdir("parts", 0755), 0);
  dir_.Write("head.src", "head" CRLF);
  dir_.Write("parts/foot.src", "foot" CRLF);
  for (int i = 0; i < 50; ++i) dir_.Write("other" + std::to_string(i) + ".src", "");
  const struct {
    const char* source;
    const char* output;  // as given: the display file may exist in another case
    const char* existing;
    size_t reads;
  } cases[] = {
      {"[INCLUDE head.src]" CRLF, "screen.ans", nullptr, 1},
      // A name there as typed, or as upper-cased, is found without a read.
      {"[INCLUDE head.src]" CRLF, "screen.ans", "SCREEN.ANS", 0},
      {"[INCLUDE head.src]" CRLF, "screen.ans", "screen.ans", 0},
      {"[INCLUDE HEAD.SRC][INCLUDE MISSING.SRC]" CRLF "[INCLUDE Head.src]" CRLF, "screen.ans",
       nullptr, 1},
      {"[INCLUDE head.src][INCLUDE PARTS\\FOOT.SRC]" CRLF "[INCLUDE parts/Foot.src]" CRLF,
       "screen.ans", nullptr, 2},
  };
  for (const auto& c : cases) {
    for (const char* name : {"SCREEN.ANS", "screen.ans"}) unlink(name);
    if (c.existing) dir_.Write(c.existing, "old");
    dir_.Write("screen.src", c.source);
    EXPECT_EQ(Compile("screen.src", c.output), c.reads) << c.source;
    std::string written = dir_.Read(c.existing ? c.existing : "SCREEN.ANS");
    EXPECT_EQ(written.substr(0, 4), "head") << c.source;
  }
}

// A name typed as it is on disk is that file, also where other files' names
// differ from it only in letter case; a name that is not there as typed is
// found in any case, the smallest first.
TEST_F(KorvaRunTest, ANameTypedAsItIsOnDiskIsThatFile) {
  dir_.Write("Screen.src", "mixed" CRLF);
  dir_.Write("screen.src", "lower" CRLF);
  const struct {
    const char* typed;
    const char* compiled;
  } cases[] = {
      {"screen.src", "lower"},
      {"Screen.src", "mixed"},
      {"SCREEN.src", "mixed"},
  };
  for (const auto& c : cases) {
    Compile(c.typed, "out.ans");
    EXPECT_EQ(dir_.Read("OUT.ANS"), std::string(c.compiled) + CRLF) << c.typed;
  }
}
