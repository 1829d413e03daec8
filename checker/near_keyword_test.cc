#include "checker/near_keyword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NearKeyword, SlipsAndSpacesButNotPlainText) {
  const struct {
    const char* inner;               // between the brackets
    std::vector<std::string> meant;  // empty: nothing is suggested
  } cases[] = {
      // A slip in the name, arguments kept as written.
      {"USRNAME", {"[USERNAME]"}},
      {"usrname", {"[USERNAME]"}},
      {"CLSS", {"[CLS]"}},
      {"GOTOXZ(5,10)", {"[GOTOXY(5,10)]"}},
      {"REDD", {"[RED]"}},
      // A space inside the brackets that keeps it from being a keyword.
      {"CLS ", {"[CLS]"}},
      {" CLS", {"[CLS]"}},
      {"GOTOXY (5,10)", {"[GOTOXY(5,10)]"}},
      {"USER NAME", {"[USERNAME]"}},
      // Of the nearest keywords, those the slip begins with or that begin
      // with it; when there are none, all the nearest.
      {"HIGHT", {"[HIGH]"}},
      {"MOREO", {"[MORE]", "[MOREON]"}},
      {"REDB", {"[RED]", "[REDBK]"}},
      {"BLANK", {"[BLACK]", "[BLINK]"}},
      {"HORE", {"[HOME]", "[MORE]"}},
      {"EFLAGS", {"[AFLAGS]", "[BFLAGS]", "[CFLAGS]", "[DFLAGS]"}},
      // A move or GOTOXY with its numbers but no parentheses.
      {"UP 3", {"[UP(3)]"}},
      {"up3", {"[up(3)]"}},
      {" LEFT 12 ", {"[LEFT(12)]"}},
      {"GOTOXY 5, 10", {"[GOTOXY(5,10)]"}},
      {"GOTOXY5,10", {"[GOTOXY(5,10)]"}},
      {"UP 3 4", {}},
      {"GOTOXY 5 10", {}},
      {"RED 3", {}},
      // Arguments not closed; or a keyword's name with arguments that keep
      // it from being one, which it is no slip to suggest again.
      {"GOTOXY(5,10", {"[GOTOXY(5,10)]"}},
      {"UP(3", {"[UP(3)]"}},
      {"RED(3", {}},
      {"GOTOXY(5,10)(3)", {}},
      {"GOTOXZ(5,10)(3)", {}},
      // Plain text in brackets.
      {"Q", {}},
      {"1-9", {}},
      {"?", {}},
      {"Note (see below)", {}},
      {"Continue", {}},
      {"", {}},
      {"XY", {}},            // too short to be a slip
      {"USERNAMEXYZW", {}},  // too long
      {"ABCDEFGH", {}},      // nothing near
  };
  for (const auto& c : cases) EXPECT_EQ(NearKeywords(c.inner), c.meant) << '[' << c.inner << ']';
}
