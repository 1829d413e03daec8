#include "checker/line_ends.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace {

// The warnings of CheckLineEnds on `bytes`, one a line, without colour.
std::string Warnings(const std::string& bytes, bool display) {
  std::string warnings;
  StringSink out(&warnings);
  Reporter reporter(&out, false);
  CheckLineEnds("f", bytes, display, &reporter);
  reporter.Flush();
  return warnings;
}

}  // namespace

TEST(LineEnds, BareLineFeedsInSourcesAndEarlyEndsInBoth) {
  const std::string lf_ends =
      "f:1:2: warning: the file has LF line ends, which are no line ends here: it is read as one "
      "line (save it with CR LF) [-Wline-ends]\n";
  const struct {
    std::string bytes;
    bool display;
    std::string warnings;
  } cases[] = {
      {"a" CRLF "b" CRLF, false, ""},
      {"a\nb\n", false, lf_ends},
      {"a\nb\n", true, ""},  // a display file moves down with a bare LF
      {"a" CRLF "bc\nd\ne" CRLF, false,
       "f:2:3: warning: a bare LF is no line end: the line goes on after it (2 in the file) "
       "[-Wline-ends]\n"},
      {"a\rb\n", false,
       "f:2:2: warning: a bare LF is no line end: the line goes on after it (1 in "
       "the file) [-Wline-ends]\n"},
      {"a" CRLF "\x1a", false, ""},  // a Ctrl-Z as the last byte ends nothing early
      {"a" CRLF "\x1a"
       "bc",
       false,
       "f:2:1: warning: a Ctrl-Z ends the file here; the 2 bytes after it are never read "
       "[-Wctrl-z]\n"},
      {"ab\x1a"
       "\nc",
       true,
       "f:1:3: warning: a Ctrl-Z ends the file here; the 2 bytes after it are never read "
       "[-Wctrl-z]\n"},
      {"art" CRLF "\x1a"
       "COMNTSAUCE00",
       true, ""},  // art and its SAUCE record
      {"a\n\x1a"
       "b\n",
       false,
       lf_ends + "f:1:3: warning: a Ctrl-Z ends the file here; the 2 bytes after it are never "
                 "read [-Wctrl-z]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Warnings(c.bytes, c.display), c.warnings) << Hex(c.bytes);
}
