// Code page 437, the character set of the PC that display files are drawn
// in: each byte as the Unicode character a caller's screen shows for it.
#pragma once

// The character shown for `byte`. Bytes 1 to 31 and 127 are the PC's glyphs
// (a smiling face, card suits, arrows), as DOS shows them; 0 is blank.
char32_t Cp437Character(unsigned char byte);
