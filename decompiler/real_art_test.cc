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

namespace {

std::vector<std::string> RealArtFiles() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(REAL_ART_DIR, error))
    if (entry.path().extension() != ".md") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(RealArt, DecompilesToSourceThatCompilesAgain) {
  std::vector<std::string> files = RealArtFiles();
  if (files.empty()) GTEST_SKIP() << "no files in " REAL_ART_DIR;
  for (const std::string& path : files) {
    DecompileResult result = DecompileInMemory(ReadFile(path));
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
