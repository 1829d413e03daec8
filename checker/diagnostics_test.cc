/*
 * Feeds hand-made diagnostics to a Reporter and compares what it writes, byte for byte, with the
 * expected text. Each Reporter writes through a StringSink into a string that the test then reads.
 * Short cases go through Report; those that need limits, errors, quoted lines or the ends of files
 * drive a Reporter themselves. The last two tests cover the lookup of kinds by name and the
 * visible form of control bytes.
 */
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
// kCount is no kind of warning, so as the default it disables nothing. The summary is always told
// of 2 files, whatever names the warnings carry.
Written Report(const std::vector<Given>& given, Warning disabled = Warning::kCount,
               bool colour = false) {
  std::string text;
  StringSink out(&text);
  Reporter reporter(&out, colour);
  if (disabled != Warning::kCount) reporter.Disable(disabled);
  for (const Given& g : given) reporter.Warn(g.file, Diagnostic{g.line, g.column, g.warning, "t"});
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
  // Each kind comes once, so the order of the table decides the summary: long-line stands before
  // include-text though it came later.
  EXPECT_EQ(w.text,
            "main:3:1: warning: t [-Wargument]\n"
            "inc:1:5: warning: t [-Winclude-text]\n"
            "main:1:9: warning: t [-Wlong-line]\n"
            "3 warnings in 2 files: 1 argument, 1 long-line, 1 include-text\n");
  EXPECT_EQ(w.warnings, 3u);
}

TEST(Reporter, DisabledKindsAndTheSummary) {
  // A disabled kind is neither written nor counted.
  EXPECT_EQ(Report({{"a", 1, 1, Warning::kDropped}}, Warning::kDropped).text,
            "No warnings in 2 files.\n");
  EXPECT_EQ(Report({{"a", 1, 1, Warning::kDropped}}).text,
            "a:1:1: warning: t [-Wdropped]\n1 warning in 2 files: 1 dropped\n");
  // Colour marks the warning's own line only; the summary stays plain.
  EXPECT_EQ(Report({{"a", 1, 1, Warning::kDropped}}, Warning::kCount, true).text,
            "\x1b[1ma:1:1:\x1b[0m \x1b[1;35mwarning:\x1b[0m t [\x1b[1;35m-Wdropped\x1b[0m]\n"
            "1 warning in 2 files: 1 dropped\n");
}

// At most the limit of each kind for each file, then a note of the rest
// when the file ends; the summary counts them all, the kind with most
// first, kinds found as often in the order of the table.
TEST(Reporter, ALimitForEachKindInEachFile) {
  std::string text;
  StringSink out(&text);
  Reporter reporter(&out, false);
  reporter.LimitPerKind(2);
  // No EndFile follows for "inc", so the third of these is still held back when "main" ends and is
  // noted under that name: the limit runs from one EndFile to the next, not by the name given to
  // Warn.
  for (int i = 0; i < 3; ++i) reporter.Warn("inc", Diagnostic{1, 1, Warning::kIncludeText, "t"});
  reporter.Warn("main", Diagnostic{1, 1, Warning::kArgument, "t"});
  for (int i = 0; i < 4; ++i) reporter.Warn("main", Diagnostic{2, 1, Warning::kLongLine, "t"});
  reporter.EndFile("main");
  // The fifth long-line in all, yet written, because EndFile started the counts again.
  reporter.Warn("next", Diagnostic{1, 1, Warning::kLongLine, "t"});
  reporter.EndFile("next");
  reporter.Summary(2);
  EXPECT_EQ(text,
            "inc:1:1: warning: t [-Winclude-text]\n"
            "inc:1:1: warning: t [-Winclude-text]\n"
            "main:1:1: warning: t [-Wargument]\n"
            "main:2:1: warning: t [-Wlong-line]\n"
            "main:2:1: warning: t [-Wlong-line]\n"
            "main: note: and 2 more warnings of kind long-line\n"
            "main: note: and 1 more warning of kind include-text\n"
            "next:1:1: warning: t [-Wlong-line]\n"
            "9 warnings in 2 files: 5 long-line, 3 include-text, 1 argument\n");
  // 3 + 1 + 4 + 1, with the three held back counted too.
  EXPECT_EQ(reporter.warnings(), 9u);
  EXPECT_EQ(reporter.count(Warning::kLongLine), 5u);
}

// A kind made an error is written as GCC writes one, in red on a terminal,
// and counted apart in the summary.
TEST(Reporter, ErrorsAsGccWritesThem) {
  std::string text;
  StringSink out(&text);
  Reporter reporter(&out, false);
  reporter.SetError(Warning::kInclude, true);
  reporter.Warn("f", Diagnostic{1, 2, Warning::kInclude, "t"});
  reporter.Warn("f", Diagnostic{1, 3, Warning::kArgument, "t"});
  reporter.Summary(1);
  // The list of kinds takes errors and warnings together; only the totals before it are apart.
  EXPECT_EQ(text,
            "f:1:2: error: t [-Werror=include]\n"
            "f:1:3: warning: t [-Wargument]\n"
            "1 error and 1 warning in 1 file: 1 argument, 1 include\n");
  // The second Reporter writes to the same string.
  text.clear();
  Reporter coloured(&out, true);
  coloured.SetErrors(true);
  coloured.Warn("f", Diagnostic{1, 2, Warning::kInclude, "t"});
  EXPECT_EQ(text,
            "\x1b[1mf:1:2:\x1b[0m \x1b[1;31merror:\x1b[0m t [\x1b[1;31m-Werror=include\x1b[0m]\n");
}

// The quoted line and its caret, as GCC writes them; see note [caret lines].
TEST(Reporter, TheLineAndACaretUnderTheColumn) {
  // Columns count bytes from 1, but the caret goes by what is shown: ESC, tab and 0xFF take 3 + 2
  // + 4 places, so column 4 has nine spaces before its caret. A caret may stand one past the last
  // byte, as at column 256 of 255; column 5 of "abc" is further out, and nothing is quoted.
  const struct {
    const char* what;
    size_t line, column;
    std::string source;
    std::string quoted;  // the lines under the warning's
  } cases[] = {
      {"a byte of the line", 4, 3, "abc", "    4 | abc\n      |   ^\n"},
      {"after escaped bytes, under the warned byte's form", 7, 4, "\x1b\t\xff[x]",
       "    7 | ESC^I\\xFF[x]\n      |          ^\n"},
      {"the bytes after the line's 255", 1, 256, std::string(255, 'x'),
       "    1 | " + std::string(255, 'x') + "\n      | " + std::string(255, ' ') + "^\n"},
      {"an empty line", 2, 1, "", "    2 | \n      | ^\n"},
      {"a number wider than the margin", 123456, 1, "a", "123456 | a\n       | ^\n"},
      {"beyond the bytes read", 1, 5, "abc", ""},
  };
  for (const auto& c : cases) {
    std::string text;
    StringSink out(&text);
    Reporter reporter(&out, false);
    Line source(c.source);
    reporter.Warn("f", Diagnostic{c.line, c.column, Warning::kArgument, "t"}, &source);
    std::string first = "f:" + std::to_string(c.line) + ":" + std::to_string(c.column) +
                        ": warning: t [-Wargument]\n";
    EXPECT_EQ(text, first + c.quoted) << c.what;
  }
  // Without a line, and with the carets turned off, none; on a terminal the
  // caret is green.
  std::string text;
  StringSink out(&text);
  Reporter reporter(&out, false);
  Line source("abc");
  reporter.Warn("f", Diagnostic{1, 1, Warning::kArgument, "t"});
  reporter.ShowCarets(false);
  reporter.Warn("f", Diagnostic{1, 1, Warning::kArgument, "t"}, &source);
  EXPECT_EQ(text, "f:1:1: warning: t [-Wargument]\nf:1:1: warning: t [-Wargument]\n");
  text.clear();
  Reporter coloured(&out, true);
  coloured.Warn("f", Diagnostic{1, 2, Warning::kArgument, "t"}, &source);
  // The warning's own line is cut off, to compare just the quoted line and its caret.
  EXPECT_EQ(text.substr(text.find('\n') + 1), "    1 | abc\n      |  \x1b[1;32m^\x1b[0m\n");
}

TEST(Reporter, EveryKindHasItsName) {
  // From kind to name and back, so two kinds sharing a name would fail here.
  for (int i = 0; i < static_cast<int>(Warning::kCount); ++i) {
    Warning found;
    std::string_view name = WarningName(static_cast<Warning>(i));
    // Must stop the test on failure, as found has no value until a lookup succeeds.
    ASSERT_TRUE(FindWarning(name, &found)) << name;
    EXPECT_EQ(static_cast<int>(found), i) << name;
  }
  Warning found;
  EXPECT_FALSE(FindWarning("no-such-kind", &found));
}

TEST(Visible, ControlBytesAndHighBytesAreShown) {
  // The length is given because the last of the ten bytes is a null, where a plain C string would
  // end.
  EXPECT_EQ(Visible(std::string("a\x1b[1m\x01\x7f\x80\xff\0", 10)), "aESC[1m^A^?\\x80\\xFF^@");
}
