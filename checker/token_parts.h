// A bracketed token taken apart by the compiler's own code, for the checks
// of what KORVA makes of it.
#pragma once

#include <string>
#include <string_view>

struct TokenParts {
  int number = 0;           // the keyword, 0 for none
  std::string name;         // upper-cased, as looked up
  std::string arguments;    // "(" to ")" as written, or empty
  size_t arguments_at = 0;  // where they stand in the token, from its "["
  std::string first, second;
};

// The parts of `token`, "[" to "]".
TokenParts PartsOf(std::string_view token);
