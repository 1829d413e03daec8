// Code page 437, the character set of the PC that display files are drawn
// in: each byte as the Unicode character a caller's screen shows for it.
#pragma once

#include <string>
#include <string_view>

// The character shown for `byte`. Bytes 1 to 31 and 127 are the PC's glyphs
// (a smiling face, card suits, arrows), as DOS shows them; 0 is blank.
char32_t Cp437Character(unsigned char byte);

// Appends `character` in UTF-8.
void AppendUtf8(char32_t character, std::string* out);

// The character of the UTF-8 sequence at text[*i], with *i moved past it;
// false, with *i moved past its first byte, when no valid sequence starts
// there.
bool ReadUtf8Character(std::string_view text, size_t* i, char32_t* character);

// Text typed in UTF-8 (a value given on the command line) as the bytes of
// code page 437; a character the PC has not got becomes "?".
std::string Utf8ToCp437(std::string_view text);
