/*
 * Guesses a keyword in two separate ways. Text with a space is joined up and must then be a
 * keyword as the compiler itself splits and looks it up. Text without one has its name compared
 * with the keyword spellings by edit distance, and the closest within a small limit wins.
 */
#include "checker/near_keyword.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/bounded_string.h"
#include "compiler/keyword_translation.h"
#include "vocab/keyword_table.h"

namespace {

// The keyword number the compiler would find for this token text.
int KeywordOf(std::string_view inner) {
  Line token(inner), name;
  Argument first, second;
  SplitToken(&token, &name, &first, &second);
  return FindKeyword(name);
}

size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the distance table is kept and reused, so b may have at most 15 bytes; the keyword
  // spelling goes there.
  size_t row[16];
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // The old value is the diagonal of the next column, so it is saved before being overwritten.
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsWord(std::string_view s) {
  for (char c : s) {
    char u = UpperCaseByte(c);
    if (!(u >= 'A' && u <= 'Z') && !IsDigit(c)) return false;
  }
  return !s.empty();
}

}  // namespace

std::string NearKeyword(std::string_view inner) {
  // A space inside the brackets: without it the token would be a keyword.
  if (inner.find(' ') != std::string_view::npos) {
    std::string joined;
    for (char c : inner)
      if (c != ' ') joined += c;
    if (KeywordOf(joined) != 0) return "[" + joined + "]";
    return {};
  }
  // A slip in the name: the argument part, if any, stays as written.
  size_t open = inner.find('(');
  std::string_view name = inner.substr(0, open);
  std::string_view arguments = open == std::string_view::npos ? "" : inner.substr(open);
  if (name.size() < 3 || name.size() > 10 || !IsWord(name)) return {};
  std::string upper(name);
  for (char& c : upper) c = UpperCaseByte(c);
  // Up to 4 letters allow one edit, longer names two: CLSS is one deletion away from CLS.
  size_t allowed = upper.size() <= 4 ? 1 : 2;
  // One past the limit, so that d < best admits only spellings within it; on a tie the lowest
  // keyword number wins.
  size_t best = allowed + 1;
  std::string_view suggestion;
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string_view spelling = KeywordSpelling(n);
    size_t d = EditDistance(upper, spelling);
    if (d < best) {
      best = d;
      suggestion = spelling;
    }
  }
  if (suggestion.empty()) return {};
  std::string token(1, '[');
  token += suggestion;
  token += arguments;
  token += ']';
  return token;
}
