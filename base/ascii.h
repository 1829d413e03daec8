// The byte classes the programs test. Only ASCII counts: a name or keyword is
// upper-cased by "a" to "z" alone, as on DOS, whatever the locale.
#pragma once

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline char UpperCaseByte(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
