// The byte classes the programs test. Only ASCII counts: a name or keyword is
// upper-cased by "a" to "z" alone, as on DOS, whatever the locale.
#pragma once

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsLetter(char c) { return IsLower(c) || (c >= 'A' && c <= 'Z'); }

inline char UpperCaseByte(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
