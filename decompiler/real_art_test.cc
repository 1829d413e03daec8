// Real display files, ANSI art and BBS screens, through the decompiler: what
// holds for every file, whatever sequences it uses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/control_bytes.h"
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
    // CR LF lines of at most 255 bytes, in which no code is left but a
    // Ctrl-F or Ctrl-K that ended its display line.
    size_t start = 0;
    while (start < source.size()) {
      size_t end = source.find(CRLF, start);
      ASSERT_NE(end, std::string::npos) << path << ": no CR LF after byte " << start;
      ASSERT_LE(end - start, 255u) << path << " at byte " << start;
      for (size_t i = start; i < end; ++i) {
        bool trailing_letter_code = i + 1 == end && (source[i] == kCtrlF || source[i] == kCtrlK);
        ASSERT_FALSE(IsCodeByte(source[i]) && !trailing_letter_code)
            << path << ": code " << int(source[i]) << " left at byte " << i;
        ASSERT_NE(source[i], kCR) << path << " at byte " << i;
      }
      start = end + 2;
    }
    // The source it wrote compiles again to its end.
    CompileResult again = CompileInMemory(source, true);
    EXPECT_TRUE(again.console.ends_with("Done!\n\n")) << path;
  }
}
