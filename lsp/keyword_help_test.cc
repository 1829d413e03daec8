/*
 * Guards the help table against gaps and shifted rows. One test walks all keyword numbers for the
 * form of each description, and others look keywords up by name and compare chosen rows. The last
 * checks that sample values exist for exactly the keywords classed as fields.
 */
#include "lsp/keyword_help.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "vocab/keyword_class.h"
#include "vocab/keyword_table.h"

TEST(KeywordHelp, EveryKeywordHasALineOfItsOwn) {
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string_view description = HelpOfKeyword(n).description;
    EXPECT_FALSE(description.empty()) << KeywordSpelling(n);
    EXPECT_EQ(description.find('\n'), std::string_view::npos) << KeywordSpelling(n);
    EXPECT_EQ(description.back(), '.') << KeywordSpelling(n);
  }
  // The numbers just outside the table on either side must both give the empty help.
  EXPECT_TRUE(HelpOfKeyword(0).description.empty());
  EXPECT_TRUE(HelpOfKeyword(kKeywordCount + 1).description.empty());
}

// A table that has slipped by one row still has a line for every keyword;
// these pin rows across it.
TEST(KeywordHelp, LinesStandBesideTheirKeywords) {
  struct Case {
    const char* keyword;
    const char* description;
  };
  // CLS and CLRSCN share one description, so these two rows cannot reveal a swap between them.
  const Case cases[] = {
      {"PAUSE", "Pauses until the caller presses a key."},
      {"CLS", "Clears the screen."},
      {"USERNAME", "The caller's user name."},
      {"FSEDIT", "The caller's full-screen editor setting."},
      {"CALLS", "The number of calls (the caller's or the system's: the name leaves it open)."},
      {"TERMINAT", "The terminal type."},
      {"CLRSCN", "Clears the screen."},
      {"GOTOXY", "Moves the cursor to the given line and column."},
      {"CYANBK", "Cyan background."},
      {"RESET", "Resets all attributes."},
      {"INCLUDE", "Compiles the named file in at this place."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HelpOfKeyword(FindKeyword(c.keyword)).description, c.description) << c.keyword;
}

TEST(KeywordHelp, SnippetsAreForTheKeywordsThatTakeArguments) {
  struct Case {
    const char* keyword;
    const char* snippet;
  };
  const Case cases[] = {
      {"UP", "UP(${1:lines})"},
      {"DOWN", "DOWN(${1:lines})"},
      {"RIGHT", "RIGHT(${1:columns})"},
      {"LEFT", "LEFT(${1:columns})"},
      // The first argument is the line, as ESC [ line ; column H takes it.
      {"GOTOXY", "GOTOXY(${1:line},${2:column})"},
      {"INCLUDE", "INCLUDE ${1:file}"},
  };
  // Collects the numbers checked by name, so that the loop below can demand an empty snippet from
  // all others. A snippet moved to a neighbouring row then fails at both places.
  std::set<int> with_arguments;
  for (const Case& c : cases) {
    int number = FindKeyword(c.keyword);
    with_arguments.insert(number);
    EXPECT_EQ(HelpOfKeyword(number).snippet, c.snippet) << c.keyword;
  }
  for (int n = 1; n <= kKeywordCount; ++n) {
    if (with_arguments.count(n)) continue;
    EXPECT_TRUE(HelpOfKeyword(n).snippet.empty()) << KeywordSpelling(n);
  }
}

TEST(KeywordHelp, FieldsHaveTheSampleCallersValues) {
  EXPECT_EQ(SampleValue(FindKeyword("USERNAME")), "Jane Doe");
  EXPECT_EQ(SampleValue(FindKeyword("BAUD")), "33600");
  EXPECT_EQ(SampleValue(FindKeyword("TERMINAT")), "ANSI");
  for (int n = 1; n <= kKeywordCount; ++n) {
    // Compared both ways: a field without a value fails, and so does a value on a keyword of
    // another class. This keeps SampleValue's letter-code test in step with ClassOfKeyword.
    bool field = ClassOfKeyword(n) == KeywordClass::kField;
    EXPECT_EQ(!SampleValue(n).empty(), field) << KeywordSpelling(n);
  }
}
