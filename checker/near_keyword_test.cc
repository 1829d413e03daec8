#include "checker/near_keyword.h"

#include <gtest/gtest.h>

TEST(NearKeyword, SlipsAndSpacesButNotPlainText) {
  const struct {
    const char* inner;  // between the brackets
    const char* meant;  // empty: nothing is suggested
  } cases[] = {
      // A slip in the name, arguments kept as written.
      {"USRNAME", "[USERNAME]"},
      {"usrname", "[USERNAME]"},
      {"CLSS", "[CLS]"},
      {"GOTOXZ(5,10)", "[GOTOXY(5,10)]"},
      {"REDD", "[RED]"},
      // A space inside the brackets that keeps it from being a keyword.
      {"CLS ", "[CLS]"},
      {" CLS", "[CLS]"},
      {"GOTOXY (5,10)", "[GOTOXY(5,10)]"},
      {"USER NAME", "[USERNAME]"},
      // Plain text in brackets.
      {"Q", ""},
      {"1-9", ""},
      {"?", ""},
      {"Note (see below)", ""},
      {"Continue", ""},
      {"", ""},
      {"XY", ""},            // too short to be a slip
      {"USERNAMEXYZW", ""},  // too long
      {"ABCDEFGH", ""},      // nothing near
  };
  for (const auto& c : cases) EXPECT_EQ(NearKeyword(c.inner), c.meant) << '[' << c.inner << ']';
}
