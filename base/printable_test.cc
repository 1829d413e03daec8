#include "base/printable.h"

#include <gtest/gtest.h>

#include "test_helpers.h"

TEST(Printable, NothingThatTalksToTheTerminalGetsThrough) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"welcome.src", "welcome.src"},
      {"..\\COMMON\\HEAD.SRC", "..\\COMMON\\HEAD.SRC"},
      {"caf\xC3\xA9 \xE2\x96\x91.ans", "caf\xC3\xA9 \xE2\x96\x91.ans"},  // UTF-8 stays
      {"a\x1b"
       "cb",
       "a^[cb"},                               // ESC c, a terminal reset
      {"x\x1bP1$r\x1b\\", "x^[P1$r^[\\"},      // DCS
      {"t\x1b]0;owned\x07", "t^[]0;owned^G"},  // OSC
      {"tab\there\nnew\r", "tab^Ihere^Jnew^M"},
      {std::string("nul\0", 4), "nul^@"},
      {"del\x7f", "del^?"},
      {"csi\xC2\x9B"
       "2J",
       "csi\\xC2\\x9B2J"},  // a C1 control in UTF-8
      {"raw\x9b"
       "2J",
       "raw\\x9B2J"},                             // and as the bare byte
      {"latin\xE9", "latin\\xE9"},                // no UTF-8
      {"over\xC0\xAF", "over\\xC0\\xAF"},         // overlong
      {"cut\xE2\x96", "cut\\xE2\\x96"},           // a sequence cut short
      {"sur\xED\xA0\x80", "sur\\xED\\xA0\\x80"},  // a surrogate
      {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},           // the first character past C1
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << Hex(c.text);
}
