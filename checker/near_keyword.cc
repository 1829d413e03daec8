#include "checker/near_keyword.h"

#include <algorithm>
#include <cstdint>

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

// note [slip distances]: a slip is looked for among all the keywords, once
// for every unknown bracketed word, which an editor checks at each
// keystroke. Most keywords are too far from the word to matter, and two
// cheap bounds show it without the edit distance: a length too different,
// and letters of one that the other lacks (each needs an edit of its own).
// The distance to the few left is found a keyword letter at a time, all the
// word's letters at once, as bits of a word (Hyyrö's form of Myers's
// algorithm), instead of cell by cell.

// The bytes a keyword or a word that may be a slip holds: digits and
// upper-case letters, "0" to "Z".
constexpr char kFirstByte = '0';
constexpr int kBytes = 'Z' - '0' + 1;

// Which of those bytes `text` holds, as bits.
uint64_t BytesIn(std::string_view text) {
  uint64_t bits = 0;
  for (char c : text) bits |= uint64_t{1} << (c - kFirstByte);
  return bits;
}

// The keywords by length, with the bytes each holds.
struct Spellings {
  struct Spelling {
    std::string_view text;
    uint64_t bytes;
  };
  static constexpr size_t kLongest = 8;
  Spelling by_length[kKeywordCount];
  size_t from[kLongest + 2] = {};  // [from[n], from[n + 1]) have n bytes

  Spellings() {
    size_t i = 0;
    for (size_t n = 0; n <= kLongest; ++n) {
      from[n] = i;
      for (int k = 1; k <= kKeywordCount; ++k)
        if (KeywordSpelling(k).size() == n)
          by_length[i++] = {KeywordSpelling(k), BytesIn(KeywordSpelling(k))};
    }
    from[kLongest + 1] = i;
  }
};

const Spellings& KeywordSpellings() {
  static const Spellings spellings;
  return spellings;
}

// The edit distance from an upper-cased word of at most 16 bytes to any
// spelling; see note [slip distances].
class SlipDistance {
 public:
  explicit SlipDistance(std::string_view word) : size_(word.size()) {
    for (size_t i = 0; i < word.size(); ++i)
      at_[word[i] - kFirstByte] |= static_cast<uint16_t>(1u << i);
  }

  size_t To(std::string_view spelling) const {
    const uint32_t last = 1u << (size_ - 1);
    const uint32_t all = (last << 1) - 1;
    uint32_t plus = all, minus = 0;  // the vertical differences, +1 and -1
    size_t distance = size_;
    for (char c : spelling) {
      uint32_t equal = at_[c - kFirstByte];
      uint32_t x_vertical = equal | minus;
      uint32_t x_horizontal = (((equal & plus) + plus) ^ plus) | equal;
      uint32_t h_plus = minus | ~(x_horizontal | plus);
      uint32_t h_minus = plus & x_horizontal;
      distance += (h_plus & last) != 0;
      distance -= (h_minus & last) != 0;
      // The first row grows by one a byte: the distance from nothing.
      h_plus = (h_plus << 1) | 1;
      h_minus <<= 1;
      plus = (h_minus | ~(x_vertical | h_plus)) & all;
      minus = h_plus & x_vertical;
    }
    return distance;
  }

 private:
  size_t size_;
  uint16_t at_[kBytes] = {};  // the word's bytes equal to each, as bits
};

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

// Whether more than `n` of `bits` are set: cheaper than counting them all.
bool MoreBitsThan(uint64_t bits, size_t n) {
  for (size_t i = 0; i < n && bits != 0; ++i) bits &= bits - 1;
  return bits != 0;
}

// Keyword spellings, in a list that needs no heap.
struct SpellingList {
  std::string_view spellings[kKeywordCount];
  size_t count = 0;

  std::string_view* begin() { return spellings; }
  std::string_view* end() { return spellings + count; }
};

// The spellings nearest to the upper-cased word `upper`, within the slips
// allowed for its length, in *nearest; see note [slip distances].
void FindNearestSpellings(std::string_view upper, SpellingList* nearest) {
  size_t allowed = upper.size() <= 4 ? 1 : 2;
  size_t best = allowed;
  nearest->count = 0;
  const Spellings& spellings = KeywordSpellings();
  const SlipDistance distance(upper);
  const uint64_t bytes = BytesIn(upper);
  size_t shortest = upper.size() > allowed ? upper.size() - allowed : 0;
  size_t longest = std::min(upper.size() + allowed, Spellings::kLongest);
  for (size_t i = spellings.from[shortest]; i < spellings.from[longest + 1]; ++i) {
    const Spellings::Spelling& spelling = spellings.by_length[i];
    if (MoreBitsThan(bytes & ~spelling.bytes, best) || MoreBitsThan(spelling.bytes & ~bytes, best))
      continue;
    size_t d = distance.To(spelling.text);
    if (d > best) continue;
    if (d < best) nearest->count = 0;
    best = d;
    nearest->spellings[nearest->count++] = spelling.text;
  }
}

// Of the nearest spellings, those that `upper` begins with or that begin
// with it, when there are any.
void KeepThoseBegun(std::string_view upper, SpellingList* nearest) {
  auto begun = [upper](std::string_view spelling) {
    return spelling.starts_with(upper) || upper.starts_with(spelling);
  };
  if (std::none_of(nearest->begin(), nearest->end(), begun)) return;
  std::string_view* kept = std::remove_if(nearest->begin(), nearest->end(),
                                          [&](std::string_view s) { return !begun(s); });
  nearest->count = static_cast<size_t>(kept - nearest->begin());
}

}  // namespace

std::vector<std::string> NearKeywords(std::string_view inner) {
  bool spaces = inner.find(' ') != std::string_view::npos;
  if (spaces) {
    // A space inside the brackets: without it the token would be a keyword.
    std::string joined;
    for (char c : inner)
      if (c != ' ') joined += c;
    if (KeywordOf(joined) != 0) return {Bracketed(joined)};
  }
  size_t open = inner.find(kOpenArgs);
  if (open == std::string_view::npos) {
    std::string moved = WithParentheses(inner);
    if (!moved.empty()) return {moved};
  }
  if (spaces) return {};
  // A slip in the name: the argument part, if any, stays as written.
  std::string_view name = inner.substr(0, open);
  std::string_view arguments = open == std::string_view::npos ? "" : inner.substr(open);
  if (name.size() > 10 || !IsWord(name)) return {};
  char bytes[10];
  for (size_t i = 0; i < name.size(); ++i) bytes[i] = UpperCaseByte(name[i]);
  std::string_view upper(bytes, name.size());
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
  if (name.size() < 3) return {};
  SpellingList nearest;
  FindNearestSpellings(upper, &nearest);
  KeepThoseBegun(upper, &nearest);
  std::sort(nearest.begin(), nearest.end());
  std::vector<std::string> meant;
  for (std::string_view spelling : nearest) {
    std::string token = std::string(spelling) + std::string(arguments);
    // Arguments that keep even the right name from being a keyword.
    if (KeywordOf(token) != 0) meant.push_back(Bracketed(token));
  }
  return meant;
}
