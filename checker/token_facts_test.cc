/*
 * Checks the facts of a few spellings against a table, in each state the store of facts can be in:
 * empty, holding the spelling, and full. The same table runs through one helper each time, so an
 * answer that depends on what was asked before shows up as a mismatch, labelled with the pass it
 * came from.
 */
#include "checker/token_facts.h"

#include <gtest/gtest.h>

#include <string>

#include "vocab/keyword_table.h"

namespace {

struct Expected {
  const char* token;
  std::string name, arguments, first, second;
  bool comes_back_otherwise;
  std::string back;
};

const Expected kTokens[] = {
    {"[RED]", "RED", "", "", "", false, ""},
    {"[red]", "RED", "", "", "", false, ""},
    {"[FSEDIT]", "FSEDIT", "", "", "", true, "[FSED]"},
    {"[GOTOXY(5,10)]", "GOTOXY", "(5,10)", "5", "10", false, ""},
    {"[GOTOXY(5,1234)]", "GOTOXY", "(5,1234)", "5", "123", false, ""},
    {"[UP(2)]", "UP", "(2)", "2", "", false, ""},
    {"[USRNAME]", "USRNAME", "", "", "", false, ""},
};

void ExpectFacts(TokenFacts* facts, const Expected& e, const std::string& when) {
  // No other call of Of may come before the last use of f, as it could overwrite the facts.
  TokenFacts::Facts& f = facts->Of(e.token);
  EXPECT_EQ(f.parts.name, e.name) << e.token << when;
  EXPECT_EQ(f.parts.arguments, e.arguments) << e.token << when;
  EXPECT_EQ(f.parts.first, e.first) << e.token << when;
  EXPECT_EQ(f.parts.second, e.second) << e.token << when;
  EXPECT_EQ(f.parts.number, FindKeyword(e.name)) << e.token << when;
  EXPECT_EQ(facts->ComesBackOtherwise(e.token, &f), e.comes_back_otherwise) << e.token << when;
  // The text is filled in only when it differs from the token.
  if (e.comes_back_otherwise) {
    EXPECT_EQ(f.back, e.back) << e.token << when;
  }
}

}  // namespace

// The facts of a spelling are the same the first time, when kept, and once
// no more are kept; one spelling's never stand for another's.
TEST(TokenFacts, EachSpellingAsTheCompilerReadsIt) {
  TokenFacts facts;
  for (const Expected& e : kTokens) ExpectFacts(&facts, e, " (first)");
  for (const Expected& e : kTokens) ExpectFacts(&facts, e, " (kept)");
  // Gives 4096 distinct spellings, (0,0) to (95,4), none of them in the table, so the limit is
  // reached while the table's own stay kept.
  for (size_t i = 0; i < TokenFacts::kMaxKept; ++i)
    facts.Of("[GOTOXY(" + std::to_string(i % 1000) + "," + std::to_string(i / 1000) + ")]");
  for (const Expected& e : kTokens) ExpectFacts(&facts, e, " (kept before the limit)");
  TokenFacts full;
  // These distinct spellings fill the map exactly, so a new one afterwards is worked out in
  // scratch_ at each call.
  for (size_t i = 0; i < TokenFacts::kMaxKept; ++i) full.Of("[UP(" + std::to_string(i) + ")]");
  for (const Expected& e : kTokens) ExpectFacts(&full, e, " (none kept)");
  for (const Expected& e : kTokens) ExpectFacts(&full, e, " (none kept, again)");
}
