#include "checker/line_ends.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace {

// The warnings of a scan of `bytes`, one a line, without colour; the same
// whether the bytes come at once or one by one.
std::string Warnings(const std::string& bytes, bool display) {
  LineEndScan whole(display), bytewise(display);
  whole.Add(bytes);
  for (char c : bytes) bytewise.Add(std::string_view(&c, 1));
  std::string warnings, one_by_one;
  StringSink out(&warnings), out_bytewise(&one_by_one);
  Reporter reporter(&out, false), reporter_bytewise(&out_bytewise, false);
  for (const Diagnostic& d : whole.Warnings()) reporter.Warn("f", d);
  for (const Diagnostic& d : bytewise.Warnings()) reporter_bytewise.Warn("f", d);
  EXPECT_EQ(one_by_one, warnings) << Hex(bytes);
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
      // A display file moves down with a bare LF now and then; one with more
      // of them than CRs was saved with LF line ends.
      {"a\nb" CRLF "c" CRLF, true, ""},
      {"a\nb\n", true,
       "f:1:2: warning: the file has LF line ends (2 lines end with a bare LF): a caller's "
       "terminal moves down without going back to the row's start, and the lines draw as a "
       "staircase (save it with CR LF; art saved by an editor on Unix is brought in as drawn "
       "with korvaview --terminal-kind=canvas --src) [-Wline-ends]\n"},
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
      // Art and its SAUCE record: the Ctrl-Z is as it should be, the record
      // is what UNKORVA drops.
      {"art" CRLF "\x1a" + SauceRecordBytes({}), true,
       "f:2:1: warning: a SAUCE record follows the Ctrl-Z: UNKORVA drops it, and with it the "
       "art's title, author, width and iCE colours [-Wsauce]\n"},
      // korvaview reads a record only at the start of the last 128 bytes: a
      // "SAUCE00" elsewhere is what the Ctrl-Z cuts off.
      {"art" CRLF "\x1a" + SauceRecordBytes({}) + "x", true,
       "f:2:1: warning: a Ctrl-Z ends the file here; the 129 bytes after it are never read "
       "[-Wctrl-z]\n"},
      {"art" CRLF "\x1a"
       "COMNTSAUCE00",
       true,
       "f:2:1: warning: a Ctrl-Z ends the file here; the 12 bytes after it are never read "
       "[-Wctrl-z]\n"},
      // With no Ctrl-Z before it, the record is text that the caller sees.
      {"art" CRLF + SauceRecordBytes({}), true,
       "f:2:129: warning: the file ends in a SAUCE record with no Ctrl-Z before it: the caller "
       "sees the record as text, and its width, font and flags are not used (put a Ctrl-Z "
       "before it) [-Wsauce]\n"},
      {"art" CRLF + SauceRecordBytes({}), false, ""},
      {"art" CRLF + SauceRecordBytes({}).substr(1), true, ""},
      {"a\n\x1a"
       "b\n",
       false,
       lf_ends + "f:1:3: warning: a Ctrl-Z ends the file here; the 2 bytes after it are never "
                 "read [-Wctrl-z]\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Warnings(c.bytes, c.display), c.warnings) << Hex(c.bytes);
}
