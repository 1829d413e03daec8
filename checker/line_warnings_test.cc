#include "checker/line_warnings.h"

#include <gtest/gtest.h>

#include <string>

// A main file with an include read in its first line, and warnings heard
// out of order: each line's are written by column, the include's where it
// is read, and those found before the lines where their line comes.
TEST(LineWarnings, EachLineByColumnAsAReaderMeetsIt) {
  std::string text;
  StringSink out(&text);
  Reporter reporter(&out, false);
  reporter.ShowCarets(false);
  reporter.Disable(Warning::kDropped);
  LineWarnings main("main", &reporter);
  main.Expect({{5, 2, Warning::kEarlyCtrlZ, "z"},
               {3, 1, Warning::kLineEnds, "lf"},
               {1, 9, Warning::kRoundTrip, "file"}});
  main.NextLine(Line());
  main.Hold(9, Warning::kLongLine, "long");  // heard before the line's tokens
  main.Hold(2, Warning::kRoundTrip, "line");
  main.Hold(2, Warning::kUnknownKeyword, "token");
  main.Hold(2, Warning::kAnsiOff, "ansi");
  main.Hold(3, Warning::kDropped, "off");
  main.WriteUpTo(4);  // the INCLUDE
  LineWarnings include("inc", &reporter);
  include.NextLine(Line());
  include.Hold(5, Warning::kIncludeText, "text");
  include.Hold(1, Warning::kInclude, "nest");
  include.Finish();
  main.NextLine(Line());
  main.NextLine(Line());
  main.Hold(1, Warning::kArgument, "argument");
  main.Finish();
  EXPECT_EQ(text,
            "main:1:2: warning: token [-Wunknown-keyword]\n"
            "main:1:2: warning: ansi [-Wansi]\n"
            "main:1:2: warning: line [-Wroundtrip]\n"
            "inc:1:1: warning: nest [-Winclude]\n"
            "inc:1:5: warning: text [-Winclude-text]\n"
            "main:1:9: warning: long [-Wlong-line]\n"
            "main:1:9: warning: file [-Wroundtrip]\n"
            "main:3:1: warning: lf [-Wline-ends]\n"
            "main:3:1: warning: argument [-Wargument]\n"
            "main:5:2: warning: z [-Wctrl-z]\n");
  EXPECT_EQ(reporter.warnings(), 10u);
}

// Each warning quotes the line it is in: the include's its own line, the
// main line's warnings after the include the main line again, and one
// beyond the last line none.
TEST(LineWarnings, EachWarningQuotesItsOwnLine) {
  std::string text;
  StringSink out(&text);
  Reporter reporter(&out, false);
  LineWarnings main("main", &reporter);
  main.Expect({{3, 1, Warning::kEarlyCtrlZ, "z"}});
  main.NextLine(Line("ab[INCLUDE inc]c"));
  main.Hold(16, Warning::kArgument, "after");
  main.Hold(1, Warning::kUnknownKeyword, "before");
  main.WriteUpTo(3);
  LineWarnings include("inc", &reporter);
  include.NextLine(Line("\x1b[x]"));
  include.Hold(2, Warning::kIncludeText, "esc");
  include.Finish();
  main.NextLine(Line("second"));
  main.Hold(7, Warning::kLongLine, "end");
  main.Finish();
  EXPECT_EQ(text,
            "main:1:1: warning: before [-Wunknown-keyword]\n"
            "    1 | ab[INCLUDE inc]c\n"
            "      | ^\n"
            "inc:1:2: warning: esc [-Winclude-text]\n"
            "    1 | ESC[x]\n"
            "      |    ^\n"
            "main:1:16: warning: after [-Wargument]\n"
            "    1 | ab[INCLUDE inc]c\n"
            "      |                ^\n"
            "main:2:7: warning: end [-Wlong-line]\n"
            "    2 | second\n"
            "      |       ^\n"
            "main:3:1: warning: z [-Wctrl-z]\n");
}
