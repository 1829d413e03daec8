// The keyword texts that the decompiler writes back for display codes and
// colour numbers, brackets included.
#pragma once

#include <cstddef>
#include <string>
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

// The text of keyword 1..88 as written without arguments, brackets included
// ("[CLRSCN]", "[SAVECSR]", "[RED]"); empty for any other number.
std::string_view KeywordText(int number);

// The text of a keyword with arguments up to its first one: "[UP(" for
// UP..LEFT, "[GOTOXY(" for GOTOXY; empty for any other number. The arguments
// are separated by kArgumentSeparator and closed by kArgumentsClose.
std::string_view ArgumentsOpening(int number);
constexpr char kArgumentSeparator = ',';
constexpr std::string_view kArgumentsClose = ")]";

// Whole texts of the keywords with arguments: "[UP(3)]" for MoveText(kUp, 3),
// "[GOTOXY(5,10)]" for GotoxyText(5, 10).
std::string MoveText(int number, int count);
std::string GotoxyText(int first, int second);
