// The byte classes the programs test. Only ASCII counts: a name or keyword is
// upper-cased by "a" to "z" alone, as on DOS, whatever the locale.
#pragma once

#include <string_view>

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsLetter(char c) { return IsLower(c) || (c >= 'A' && c <= 'Z'); }

inline char UpperCaseByte(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether two names are one when the case of their letters is not looked at,
// as DOS's names are.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCaseByte(a[i]) != UpperCaseByte(b[i])) return false;
  return true;
}
