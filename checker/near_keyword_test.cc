#include "checker/near_keyword.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "vocab/keyword_table.h"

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

namespace {

// The plain computation of the keywords a slip means: the edit distance, cell
// by cell, to every keyword; the nearest within the slips allowed; of those,
// the ones that the word begins with or that begin with it, if any. A move
// with its number but no parentheses means the move.
std::vector<std::string> MeantByPlainReckoning(const std::string& word) {
  std::string upper = word;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // A move with its number but no parentheses.
  size_t letters = upper.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  if (letters != std::string::npos && IsCursorMove(FindKeyword(upper.substr(0, letters))) &&
      upper.find_first_not_of("0123456789", letters) == std::string::npos) {
    std::string move = "[";  // appended: GCC 12 warns wrongly of "[" + ...
    move += word.substr(0, letters);
    move += "(";
    move += word.substr(letters);
    move += ")]";
    return {move};
  }
  if (word.size() < 3 || word.size() > 10) return {};
  size_t allowed = upper.size() <= 4 ? 1 : 2;
  std::vector<std::string> nearest;
  size_t best = allowed + 1;
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string spelling(KeywordSpelling(n));
    size_t d[11][9];
    for (size_t i = 0; i <= upper.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= spelling.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= upper.size(); ++i)
      for (size_t j = 1; j <= spelling.size(); ++j)
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                            d[i - 1][j - 1] + (upper[i - 1] == spelling[j - 1] ? 0 : 1)});
    size_t distance = d[upper.size()][spelling.size()];
    if (distance > allowed || distance > best) continue;
    if (distance < best) nearest.clear();
    best = distance;
    nearest.push_back(spelling);
  }
  std::vector<std::string> begun;
  for (const std::string& spelling : nearest)
    if (spelling.starts_with(upper) || upper.starts_with(spelling)) begun.push_back(spelling);
  if (!begun.empty()) nearest = begun;
  std::sort(nearest.begin(), nearest.end());
  for (std::string& spelling : nearest) spelling = "[" + spelling + "]";
  return nearest;
}

}  // namespace

// Every slip of one or two edits of every keyword, and words near none, give
// what the plain computation over every keyword gives.
TEST(NearKeyword, TheSameAnswersAsThePlainComputationOverEveryKeyword) {
  std::vector<std::string> words = {"Continue", "Press",   "hello", "ABCDEFGHIJ", "ZZZ", "Q1W2E3",
                                    "TIME2",    "TIME244", "a1b2",  "yes",        "NOTE"};
  const std::string letters = "AEIKLMNORSTXZ19";
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string k(KeywordSpelling(n));
    for (size_t i = 0; i <= k.size(); ++i) {
      if (i < k.size()) words.push_back(k.substr(0, i) + k.substr(i + 1));  // a byte left out
      if (i + 1 < k.size())                                                 // two bytes swapped
        words.push_back(k.substr(0, i) + k[i + 1] + k[i] + k.substr(i + 2));
      for (char c : letters) {
        words.push_back(k.substr(0, i) + c + k.substr(i));                        // a byte put in
        if (i < k.size()) words.push_back(k.substr(0, i) + c + k.substr(i + 1));  // one for another
        if (i + 2 <= k.size())  // and one more for the next
          words.push_back(k.substr(0, i) + c + c + k.substr(i + 2));
      }
    }
    std::string lower = k;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    words.push_back(lower + "s");
  }
  size_t suggested = 0;
  for (const std::string& word : words) {
    std::string upper = word;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (FindKeyword(upper) != 0) continue;  // no slip: a keyword
    std::vector<std::string> meant = MeantByPlainReckoning(word);
    suggested += !meant.empty();
    EXPECT_EQ(NearKeywords(word), meant) << word;
  }
  // Most of them are slips that mean a keyword.
  EXPECT_GT(suggested, words.size() / 2);
}
