// The range of each token warning, and the fix of those whose intent is
// plain, as an editor's quick fix takes them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/text_check.h"
#include "test_helpers.h"

namespace {

// Each warning as "FILE:LINE:COLUMN-END KIND", then " => FIX" when it has
// one.
class HeardRanges : public DiagnosticListener {
 public:
  void Heard(std::string_view file, const Diagnostic& d, bool) override {
    std::string range = std::string(file) + ":" + std::to_string(d.line) + ":" +
                        std::to_string(d.column) + "-" + std::to_string(d.end_column) + " " +
                        std::string(WarningName(d.warning));
    if (d.has_fix) range += " => " + d.fix;
    heard.push_back(range);
  }
  std::vector<std::string> heard;
};

}  // namespace

TEST(QuickFix, EachTokenWarningCoversTheTokenAndPlainOnesHaveTheirFix) {
  const struct {
    const char* source;  // a line, ended by CR LF
    std::vector<std::string> heard;
    CheckOptions options = CheckOptions();
  } cases[] = {
      // A slip: the fix when one keyword is meant, none when several are.
      {"x[USRNAME]", {"s:1:2-11 unknown-keyword => [USERNAME]"}},
      {"[HIGHT]", {"s:1:1-8 unknown-keyword => [HIGH]"}},
      {"[BLANK]", {"s:1:1-8 unknown-keyword"}},
      {"[CLS ][UP 3]", {"s:1:1-7 unknown-keyword => [CLS]", "s:1:7-13 unknown-keyword => [UP(3)]"}},
      {"[GOTOXY(5,10]", {"s:1:1-14 unknown-keyword => [GOTOXY(5,10)]"}},
      // Arguments: a fix where what was meant is plain, as written
      // otherwise.
      {"[GOTOXY(5;10)]b", {"s:1:1-15 argument => [GOTOXY(5,10)]"}},
      {"[gotoxy(5 10)]", {"s:1:1-15 argument => [gotoxy(5,10)]"}},
      {"[GOTOXY( 5, 10 )]", {"s:1:1-18 argument => [GOTOXY(5,10)]"}},
      {"[UP( 3)]", {"s:1:1-9 argument => [UP(3)]"}},
      {"[UP(3,4)]", {"s:1:1-10 argument => [UP(3)]"}},
      {"ab[RED(3)]", {"s:1:3-11 argument => [RED]"}},
      {"[GOTOXY(1,2,3)]", {"s:1:1-16 argument"}},
      {"[GOTOXY(1234,5)]", {"s:1:1-17 argument"}},
      {"[GOTOXY(1234;5)]", {"s:1:1-17 argument"}},
      {"[RIGHT(2;3)]", {"s:1:1-13 argument"}},
      {"[UP(-3)]", {"s:1:1-9 argument"}},
      {"[UP(a2)]", {"s:1:1-9 argument"}},
      {"[UP][GOTOXY(5)]", {"s:1:1-5 argument", "s:1:5-16 argument"}},
      // Other token warnings have their range and no fix.
      {"[FSEDIT]", {"s:1:1-9 roundtrip"}},
      {"[red]x", {"s:1:1-6 ansi"}, {.ansi = false}},
      {"a[INCLUDE gone.src]b", {"s:1:2-20 include"}},
      {"[INCLUDE inc.src]", {"inc.src:1:1-5 include-text"}},
  };
  MemoryFileSystem files;
  files.Add("inc.src", "[no]" CRLF);
  for (const auto& c : cases) {
    Reporter reporter(nullptr, false);
    HeardRanges listener;
    reporter.Listen(&listener);
    std::string error;
    ASSERT_TRUE(
        CheckSourceText("s", std::string(c.source) + CRLF, c.options, &files, &reporter, &error))
        << c.source << ": " << error;
    EXPECT_EQ(listener.heard, c.heard) << c.source;
  }
}
