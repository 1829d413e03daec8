#include "checker/near_keyword.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/bounded_string.h"
#include "compiler/keyword_translation.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

// The keyword number the compiler would find for this token text.
int KeywordOf(std::string_view inner) {
  Line token(inner), name;
  Argument first, second;
  SplitToken(&token, &name, &first, &second);
  return FindKeyword(name);
}

size_t EditDistance(std::string_view a, std::string_view b) {
  size_t row[16];
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool IsWord(std::string_view s) {
  for (char c : s)
    if (!IsLetter(c) && !IsDigit(c)) return false;
  return !s.empty();
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

std::string Bracketed(std::string_view inner) {
  std::string token(1, kOpenBracket);
  token += inner;
  token += kCloseBracket;
  return token;
}

// `text` without the spaces at either end.
std::string_view Trimmed(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

// A cursor move or GOTOXY with its numbers but no parentheses ("UP 3",
// "GOTOXY5, 10"): the token with them, or empty. Numbers with a space
// inside ("UP 3 4") mean nothing plain.
std::string WithParentheses(std::string_view inner) {
  std::string_view text = Trimmed(inner);
  size_t letters = 0;
  while (letters < text.size() && IsLetter(text[letters])) ++letters;
  std::string_view name = text.substr(0, letters), numbers = Trimmed(text.substr(letters));
  std::string upper(name);
  for (char& c : upper) c = UpperCaseByte(c);
  int number = FindKeyword(upper);
  size_t comma = numbers.find(kArgSeparator);
  std::string written;
  if (IsCursorMove(number) && AllDigits(numbers)) {
    written = numbers;
  } else if (number == kGotoXY && comma != std::string_view::npos) {
    std::string_view x = Trimmed(numbers.substr(0, comma)), y = Trimmed(numbers.substr(comma + 1));
    if (!AllDigits(x) || !AllDigits(y)) return {};
    written = std::string(x) + kArgSeparator + std::string(y);
  } else {
    return {};
  }
  return Bracketed(std::string(name) + kOpenArgs + written + kCloseArgs);
}

// The spellings nearest to the upper-cased name `upper`, within the slips
// allowed for its length; see NearKeywords for which of them are meant.
std::vector<std::string_view> NearestSpellings(std::string_view upper) {
  size_t allowed = upper.size() <= 4 ? 1 : 2;
  size_t best = allowed;
  std::vector<std::string_view> nearest;
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string_view spelling = KeywordSpelling(n);
    size_t d = EditDistance(upper, spelling);
    if (d > best) continue;
    if (d < best) nearest.clear();
    best = d;
    nearest.push_back(spelling);
  }
  return nearest;
}

}  // namespace

std::vector<std::string> NearKeywords(std::string_view inner) {
  bool spaces = inner.find(' ') != std::string_view::npos;
  std::string joined;
  for (char c : inner)
    if (c != ' ') joined += c;
  // A space inside the brackets: without it the token would be a keyword.
  if (spaces && KeywordOf(joined) != 0) return {Bracketed(joined)};
  if (inner.find(kOpenArgs) == std::string_view::npos) {
    std::string moved = WithParentheses(inner);
    if (!moved.empty()) return {moved};
  }
  if (spaces) return {};
  // A slip in the name: the argument part, if any, stays as written.
  size_t open = inner.find(kOpenArgs);
  std::string_view name = inner.substr(0, open);
  std::string_view arguments = open == std::string_view::npos ? "" : inner.substr(open);
  std::string upper(name);
  for (char& c : upper) c = UpperCaseByte(c);
  // The name is a keyword: what keeps the token from being one is its
  // arguments, which may lack their ")".
  if (int number = FindKeyword(upper); number != 0) {
    std::string closed = std::string(inner) + kCloseArgs;
    bool takes_arguments = IsCursorMove(number) || number == kGotoXY;
    if (takes_arguments && !arguments.empty() &&
        arguments.find(kCloseArgs) == std::string_view::npos && KeywordOf(closed) != 0)
      return {Bracketed(closed)};
    return {};
  }
  if (name.size() < 3 || name.size() > 10 || !IsWord(name)) return {};
  std::vector<std::string_view> nearest = NearestSpellings(upper);
  std::vector<std::string_view> begun;
  for (std::string_view spelling : nearest)
    if (spelling.starts_with(upper) || std::string_view(upper).starts_with(spelling))
      begun.push_back(spelling);
  if (!begun.empty()) nearest = begun;
  std::sort(nearest.begin(), nearest.end());
  std::vector<std::string> meant;
  for (std::string_view spelling : nearest) {
    std::string token = std::string(spelling) + std::string(arguments);
    // Arguments that keep even the right name from being a keyword.
    if (KeywordOf(token) != 0) meant.push_back(Bracketed(token));
  }
  return meant;
}
