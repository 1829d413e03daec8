#include "checker/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Written {
  std::string text;
  size_t warnings;
};

// What a reporter writes for the warnings given, then its summary.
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
  reporter.Summary(2);
  return Written{text, reporter.warnings()};
}

}  // namespace

TEST(Reporter, EachWarningAsItComes) {
  Written w = Report({
      {"main", 3, 1, Warning::kArgument},
      {"inc", 1, 5, Warning::kIncludeText},
      {"main", 1, 9, Warning::kLongLine},
  });
  EXPECT_EQ(w.text,
            "main:3:1: warning: t [-Wargument]\n"
            "inc:1:5: warning: t [-Winclude-text]\n"
            "main:1:9: warning: t [-Wlong-line]\n"
            "3 warnings in 2 files.\n");
  EXPECT_EQ(w.warnings, 3u);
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
