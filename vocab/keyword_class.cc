/*
 * Sorts a keyword number into its editor class by number range, and splits the ANSI keywords by
 * the last byte of their sequence.
 */
#include "vocab/keyword_class.h"

#include "vocab/keyword_table.h"

KeywordClass ClassOfKeyword(int number) {
  if (number == kInclude) return KeywordClass::kInclude;
  // Must come before the display test, whose range 1..57 also takes in the letter codes 8..57.
  if (IsLetterCodeKeyword(number)) return KeywordClass::kField;
  if (IsDisplayKeyword(number)) return KeywordClass::kAction;
  // Every colour and attribute is an SGR sequence, which ends in "m".
  return AnsiCode(number).back() == 'm' ? KeywordClass::kColour : KeywordClass::kCursor;
}

std::string_view KeywordClassName(KeywordClass keyword_class) {
  switch (keyword_class) {
    case KeywordClass::kAction: return "action";
    case KeywordClass::kField: return "field";
    case KeywordClass::kCursor: return "cursor";
    case KeywordClass::kColour: return "colour";
    case KeywordClass::kInclude: return "include";
  }
  return {};
}
