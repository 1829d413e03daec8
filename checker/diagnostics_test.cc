#include "checker/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Written {
  std::string text;
  size_t warnings;
};

// What a reporter writes for the warnings given, in order, then flushed.
struct Given {
  const char* file;
  size_t line, column;
  Warning warning;
};
Written Report(const std::vector<Given>& given, Warning disabled = Warning::kCount,
               bool colour = false) {
  std::string text;
  StringSink out(&text);
  Reporter reporter(&out, colour);
  if (disabled != Warning::kCount) reporter.Disable(disabled);
  for (const Given& g : given) reporter.Warn(g.file, g.line, g.column, g.warning, "t");
  reporter.Flush();
  reporter.Summary(2);
  return Written{text, reporter.warnings()};
}

}  // namespace

TEST(Reporter, FileByFileInTheOrderTheyCameThenByLineAndColumn) {
  Written w = Report({
      {"main", 3, 1, Warning::kArgument},
      {"inc", 1, 5, Warning::kIncludeText},  // an include's, heard in the middle of main's
      {"main", 1, 9, Warning::kLongLine},
      {"main", 1, 2, Warning::kUnknownKeyword},
      {"inc", 1, 1, Warning::kInclude},
      {"main", 1, 2, Warning::kAnsiOff},  // same place: the order heard stays
  });
  EXPECT_EQ(w.text,
            "main:1:2: warning: t [-Wunknown-keyword]\n"
            "main:1:2: warning: t [-Wansi]\n"
            "main:1:9: warning: t [-Wlong-line]\n"
            "main:3:1: warning: t [-Wargument]\n"
            "inc:1:1: warning: t [-Winclude]\n"
            "inc:1:5: warning: t [-Winclude-text]\n"
            "6 warnings in 2 files.\n");
  EXPECT_EQ(w.warnings, 6u);
}

TEST(Reporter, DisabledKindsAndTheSummary) {
  EXPECT_EQ(Report({{"a", 1, 1, Warning::kDropped}}, Warning::kDropped).text,
            "No warnings in 2 files.\n");
  EXPECT_EQ(Report({{"a", 1, 1, Warning::kDropped}}).text,
            "a:1:1: warning: t [-Wdropped]\n1 warning in 2 files.\n");
  EXPECT_EQ(Report({{"a", 1, 1, Warning::kDropped}}, Warning::kCount, true).text,
            "\x1b[1ma:1:1:\x1b[0m \x1b[1;35mwarning:\x1b[0m t [\x1b[1;35m-Wdropped\x1b[0m]\n"
            "1 warning in 2 files.\n");
}

TEST(Reporter, EveryKindHasItsName) {
  for (int i = 0; i < static_cast<int>(Warning::kCount); ++i) {
    Warning found;
    std::string_view name = WarningName(static_cast<Warning>(i));
    ASSERT_TRUE(FindWarning(name, &found)) << name;
    EXPECT_EQ(static_cast<int>(found), i) << name;
  }
  Warning found;
  EXPECT_FALSE(FindWarning("no-such-kind", &found));
}

TEST(Visible, ControlBytesAndHighBytesAreShown) {
  EXPECT_EQ(Visible(std::string("a\x1b[1m\x01\x7f\x80\xff\0", 10)), "aESC[1m^A^?\\x80\\xFF^@");
}
