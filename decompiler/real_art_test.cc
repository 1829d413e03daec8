// Real display files, ANSI art and BBS screens, through the decompiler: what
// holds for every file, whatever sequences it uses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_checks.h"
#include "test_helpers.h"

TEST(RealArt, DecompilesToSourceThatCompilesAgain) {
  REAL_ART_FILES_OR_SKIP(files);
  for (const std::string& path : files) {
    DecompileResult result = DecompileInMemory(ReadFileBytes(path));
    const std::string& source = result.source;
    EXPECT_TRUE(result.console.ends_with("Done!\n\n")) << path;
    // CR LF lines of at most 255 bytes, in which no code is left but the
    // two that CodeLeftInSource allows.
    std::string problem;
    std::vector<std::string_view> lines = WrittenLines(source, &problem);
    EXPECT_EQ(problem, "") << path;
    EXPECT_EQ(CodeLeftInSource(lines), "") << path;
    // The source it wrote compiles again to its end, into a display file.
    CompileResult again = CompileInMemory(source, true);
    EXPECT_TRUE(again.console.ends_with("Done!\n\n")) << path;
    WrittenLines(again.display, &problem);
    EXPECT_EQ(problem, "") << path;
  }
}
