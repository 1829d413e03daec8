// The keyword texts that the decompiler writes back for display codes and
// colour numbers, brackets included.
#pragma once

#include <cstddef>
#include <string_view>

// Every text given here, even an empty one, has this many readable bytes
// from its start, so that it may be copied in one piece of that size.
constexpr size_t kTextReadable = 16;

// The text for Ctrl-F or Ctrl-K followed by `letter`, letters in either case;
// empty when no keyword has that code (Ctrl-K "W", a digit but "1" after
// Ctrl-F, ...).
std::string_view LetterText(char code, char letter);

// The text for a single-byte display code (Ctrl-A..Ctrl-E, Ctrl-G, Ctrl-L), or
// empty for any other byte.
std::string_view SingleCodeText(char code);

// The text for a colour number of an ANSI colour sequence, or empty when the
// number has none (2, 8, 39, 48, ...).
std::string_view ColourText(int number);
