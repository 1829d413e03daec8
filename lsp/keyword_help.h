// What an editor tells of each keyword: a line on what it stands for, the
// snippet that fills in its arguments, and for a caller's field the value the
// sample caller has, as korvaview shows it.
#pragma once

#include <string>
#include <string_view>

struct KeywordHelp {
  std::string_view description;  // one line, as doc/source-format.md gives it
  // The keyword with placeholders for its arguments in the editors' snippet
  // syntax, "GOTOXY(${1:line},${2:column})"; empty for one that takes none.
  std::string_view snippet;
};

// The help of keyword 1..89; an empty one for any other number.
const KeywordHelp& HelpOfKeyword(int number);

// The sample caller's value of a field keyword in UTF-8, as korvaview fills
// it in; empty for any other keyword.
std::string SampleValue(int number);
