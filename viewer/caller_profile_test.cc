/*
 * Checks that caller profile and keyword table agree: a display keyword has a caller value exactly
 * when its code is two bytes long, and those two bytes lead back to its number.
 */
#include "viewer/caller_profile.h"

#include <gtest/gtest.h>

#include "vocab/keyword_table.h"

TEST(CallerProfile, EveryLetterCodeHasAValueThatCanBeSet) {
  CallerProfile profile;
  for (int n = 1; n <= kLastDisplayKeyword; ++n) {
    bool letter_code = KeywordCode(n).size() == 2;
    EXPECT_EQ(!profile.Value(n).empty(), letter_code) << KeywordSpelling(n);
    if (letter_code) {
      EXPECT_EQ(FindLetterCode(KeywordCode(n)[0], KeywordCode(n)[1]), n);
    }
  }
  EXPECT_TRUE(profile.Set("username", "Ada"));
  EXPECT_EQ(profile.Value(FindKeyword("USERNAME")), "Ada");
  EXPECT_EQ(FindLetterCode('\x06', 'a'), FindKeyword("USERNAME"));
  EXPECT_FALSE(profile.Set("CLS", "x"));  // a code, but no caller data
  EXPECT_FALSE(profile.Set("RED", "x"));
  EXPECT_FALSE(profile.Set("NOSUCH", "x"));
  // A pair that belongs to no keyword gives 0.
  EXPECT_EQ(FindLetterCode('\x0b', 'W'), 0);
}
