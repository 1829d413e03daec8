/*
 * Plays two short screens through a real Player into a string and checks the text that
 * TerminalPage leaves there.
 */
#include "outputs/terminal_page.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_sink.h"
#include "screen/player.h"
#include "test_helpers.h"

TEST(TerminalPage, NothingWaitsAndEachScreenIsWrittenOnceBelowTheLast) {
  std::string out;
  StringSink sink(&out);
  TerminalPage page(&sink);
  CallerProfile profile;
  Player player(&profile, 40, 3, &page);
  // The literal is split because a hex escape takes every hex digit after it: "\x01b" would be one
  // character.
  player.Play(
      "a\x01"
      "b\x0c"
      "c");
  player.Finish();
  // The stop writes nothing; the second screen comes below a rule.
  EXPECT_EQ(out.find("Press"), std::string::npos) << out;
  EXPECT_NE(out.find("ab"), std::string::npos) << out;
  EXPECT_NE(out.find("\u2500\u2500\u2500"), std::string::npos) << out;
  EXPECT_EQ(out.find('\r'), std::string::npos) << out;
}
