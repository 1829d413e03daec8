/*
 * Checks the profile against the keyword table: which numbers have a value, which keywords Set
 * refuses, and how typed UTF-8 is stored.
 */
#include "screen/caller_profile.h"

#include <gtest/gtest.h>

#include "vocab/keyword_table.h"

TEST(CallerProfile, EveryLetterCodeHasAValueThatCanBeSet) {
  CallerProfile profile;
  for (int n = 1; n <= kLastDisplayKeyword; ++n) {
    // A letter code is two bytes, a control byte and its letter; a code of any other length must
    // have no value.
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
  EXPECT_EQ(FindLetterCode('\x0b', 'W'), 0);
}

TEST(CallerProfile, ValuesTypedInUtf8AreKeptInCodePage437) {
  // The last literal is split because "\xFFb" would be read as one hex escape.
  const struct {
    std::string typed, kept;
  } cases[] = {
      {"Jane Doe", "Jane Doe"},
      {"Jos\xC3\xA9", "Jos\x82"},                // é
      {"\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},  // ╔═
      {"\xE2\x82\xAC", "?"},                     // the euro sign came after the PC
      {"\xC3", "?"},                             // cut short
      {"a\xFF"
       "b",
       "a?b"},
  };
  CallerProfile profile;
  // Three UTF-8 bytes such as E2 95 94 become the single byte C9; what cannot be converted becomes
  // '?'.
  for (const auto& c : cases) {
    ASSERT_TRUE(profile.Set("CITYSTAT", c.typed));
    EXPECT_EQ(profile.Value(FindKeyword("CITYSTAT")), c.kept) << c.typed;
  }
}
