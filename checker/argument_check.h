// What KORVA does to the arguments of a keyword where that is not what the
// token looks like it asks for: digits cut, bytes dropped, numbers run
// together, a number missing; and for a cursor move or GOTOXY, the bytes it
// writes and what UNKORVA makes of them.
#pragma once

#include <string>
#include <string_view>

#include "checker/token_parts.h"

struct ArgumentFault {
  std::string text;  // the warning
  bool has_fix = false;
  std::string fix;  // the token that means what was plainly meant
};

// Whether the arguments of `token`, a recognised keyword with `parts` that
// stands at byte `column` of `line`, are not taken as written; if so,
// *fault says what happens to them.
bool FindArgumentFault(std::string_view line, size_t column, std::string_view token,
                       const TokenParts& parts, ArgumentFault* fault);
