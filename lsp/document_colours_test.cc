/*
 * Tests the search for colour keywords and the choice of the nearest one directly on short
 * documents, with no server or session. Two tests run tables of cases and print the document of a
 * case that fails; the other builds one document of all the keywords it lists and counts what is
 * found.
 */
#include "lsp/document_colours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

// Each colour as "TOKEN #RRGGBB".
std::vector<std::string> Colours(std::string_view document) {
  std::vector<std::string> listed;
  for (const KeywordColour& c : FindKeywordColours(document)) {
    // Room for "#", six hex digits and the closing null, exactly eight bytes.
    char hex[8];
    snprintf(hex, sizeof hex, "#%02X%02X%02X", c.colour.r, c.colour.g, c.colour.b);
    // Cutting the token out of the document by its offsets tests begin and end too, and keeps the
    // case it was typed in.
    listed.push_back(std::string(document.substr(c.begin, c.end - c.begin)) + " " + hex);
  }
  return listed;
}

using List = std::vector<std::string>;

}  // namespace

TEST(DocumentColours, EachColourKeywordShowsItsVgaColour) {
  struct Case {
    std::string document;
    List colours;
  };
  const Case cases[] = {
      {"[RED]r[BLUEBK]b[CLS][BLINK][REVERSE]", {"[RED] #AA0000", "[BLUEBK] #0000AA"}},
      // The PC's colours for ANSI's yellow and white.
      {"[yellow][White][YELLOWBK][whitebk]",
       {"[yellow] #AA5500", "[White] #AAAAAA", "[YELLOWBK] #AA5500", "[whitebk] #AAAAAA"}},
      // [HIGH] brightens the foregrounds after it on its line, not the
      // backgrounds, up to a [RESET] or [NORMAL].
      {"[RED][HIGH][RED][YELLOW][BLUEBK][RESET][RED]",
       {"[RED] #AA0000", "[RED] #FF5555", "[YELLOW] #FFFF55", "[BLUEBK] #0000AA", "[RED] #AA0000"}},
      {"[HIGH][WHITE][NORMAL][WHITE]", {"[WHITE] #FFFFFF", "[WHITE] #AAAAAA"}},
      {"[HIGH]" CRLF "[BLACK]", {"[BLACK] #000000"}},
      {"[high(3)][green][HIGH x][GREEN]", {"[green] #55FF55", "[GREEN] #55FF55"}},
      // Text that is no keyword, and what KORVA never reads.
      {"[RED ][GREEN]\x1a[BLUE]", {"[GREEN] #00AA00"}},
  };
  // Whole lists are compared, so a token that must show no colour, such as [CLS] or [HIGH], fails
  // its case if it adds an entry.
  for (const Case& c : cases) EXPECT_EQ(Colours(c.document), c.colours) << c.document;
}

// Compares only the count, so a keyword that is not recognised or has no colour makes it less than
// sixteen.
TEST(DocumentColours, EveryColourKeywordHasOne) {
  const char* const keywords[] = {
      "RED",   "YELLOW",   "MAGENTA",  "WHITE",   "BLACK",   "GREEN",   "BLUE",   "CYAN",
      "REDBK", "YELLOWBK", "MAGENTBK", "WHITEBK", "BLACKBK", "GREENBK", "BLUEBK", "CYANBK"};
  std::string document;
  for (const char* k : keywords) document += std::string("[") + k + "]";
  EXPECT_EQ(FindKeywordColours(document).size(), std::size(keywords));
}

TEST(DocumentColours, APickedColourBecomesTheNearestKeyword) {
  struct Case {
    std::string document;
    size_t begin;
    Rgb wanted;
    std::string keyword;  // empty: none
  };
  // The colour 250, 250, 90 is tried twice. After [HIGH] yellow shows #FFFF55, 5 away in each
  // component, so its distance is 75. Without it white, #AAAAAA, is at 3 * 80 * 80 = 19200 and
  // yellow, #AA5500, at 41725, so [WHITE] wins.
  const Case cases[] = {
      {"[RED]", 0, {0, 0, 170}, "[BLUE]"},
      {"[RED]", 0, {160, 10, 150}, "[MAGENTA]"},
      {"[RED]", 0, {255, 255, 255}, "[WHITE]"},
      {"[REDBK]", 0, {0, 160, 0}, "[GREENBK]"},
      // After [HIGH] the foregrounds are picked by their bright colours.
      {"[HIGH][RED]", 6, {250, 250, 90}, "[YELLOW]"},
      {"[HIGH][RED]", 6, {80, 80, 80}, "[BLACK]"},
      {"[RED]", 0, {250, 250, 90}, "[WHITE]"},
      {"[CLS]", 0, {0, 0, 170}, ""},
      {"x[RED]", 0, {0, 0, 170}, ""},
  };
  for (const Case& c : cases) {
    // New for each case, so that the cases with no keyword also show that a miss writes nothing to
    // it.
    std::string keyword;
    bool found = NearestColourKeyword(c.document, c.begin, c.wanted, &keyword);
    EXPECT_EQ(found, !c.keyword.empty()) << c.document;
    EXPECT_EQ(keyword, c.keyword) << c.document;
  }
}
