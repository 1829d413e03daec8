// Sample caller data for the BBS's letter codes, so that a preview shows a
// screen as a caller would see it: a value for every keyword that stands for
// something the BBS fills in, each of which can be set.
#pragma once

#include <string>
#include <string_view>

#include "vocab/keyword_table.h"

class CallerProfile {
 public:
  // A built-in value for every letter-code keyword.
  CallerProfile();

  // Sets the value, typed in UTF-8 and kept in code page 437, of the keyword
  // spelt `keyword` (in either case); false when it is no letter-code keyword.
  bool Set(std::string_view keyword, std::string_view value);

  // The value of keyword `number` in code page 437, empty for one that is
  // no letter code.
  std::string_view Value(int number) const;

 private:
  std::string values_[kLastDisplayKeyword + 1];
};
