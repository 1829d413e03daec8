#include "checker/source_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/text_sink.h"
#include "checker/checked_files.h"
#include "checker/dependency_line.h"
#include "platform/directory_listings.h"
#include "test_helpers.h"

// korvacheck --deps on the sources of a board, as make runs it: the
// directory is read once for the whole run, not for each screen's display
// file, and an include that every screen reads is read once. A new
// CheckedFiles for each source made checking many screens cost more for
// each screen the more there were.
TEST(SourceCheck, ARunReadsTheDirectoryAndEachIncludeOnce) {
  TempDir dir;
  WorkingDirectory in_dir(dir);
  ASSERT_TRUE(in_dir.moved());
  dir.Write("head.src", "head" CRLF);
  dir.Write("foot.src", "foot" CRLF);
  std::vector<std::string> sources;
  for (int i = 0; i < 20; ++i) {
    std::string name = "s";  // appended: GCC 12 warns wrongly of "s" + ...
    name += std::to_string(i);
    sources.push_back(name + ".src");
    dir.Write(sources.back(),
              "[INCLUDE HEAD.SRC]" CRLF "[INCLUDE foot.src][INCLUDE gone.src]" CRLF);
  }
  StringSink nowhere(nullptr);
  Reporter quiet(&nowhere, false);
  CheckedFiles files;
  std::string lines;
  size_t before = DirectoriesReadSoFar();
  for (const std::string& source : sources) {
    SourceChecked checked;
    std::string error, line;
    ASSERT_TRUE(CheckSource(source, CheckOptions(), &files, &quiet, &checked, &error)) << error;
    DependencyLine(source, checked, files.listings(), &quiet, &line);
    lines += line + "\n";
    // Read once, the includes are not opened again.
    unlink("head.src");
    unlink("foot.src");
  }
  EXPECT_EQ(DirectoriesReadSoFar() - before, 1u);
  std::string want;
  for (const std::string& source : sources) {
    std::string target = source.substr(0, source.size() - 4) + ".ANS";
    for (char& c : target) c = static_cast<char>(toupper(c));
    want += target + ": " + source + " head.src foot.src gone.src\n";
  }
  EXPECT_EQ(lines, want);
}
