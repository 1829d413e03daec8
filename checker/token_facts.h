// What the checks ask of a bracketed token: its parts (token_parts.h), and
// whether its code comes back from UNKORVA as the token. A screen repeats
// its few tokens many times, so each spelling is worked out once in a
// check; at most kMaxKept of them are kept, so that the memory of a check
// does not grow with the file.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "checker/token_parts.h"

class TokenFacts {
 public:
  struct Facts {
    TokenParts parts;
    // What UNKORVA gives back for the token's code, where that is not the
    // token as KORVA reads it; worked out when first asked for.
    bool round_trip_known = false;
    bool comes_back_otherwise = false;
    std::string back;
    // Its arguments are known to be taken as written (argument_check.h).
    bool arguments_as_written = false;
  };

  // The facts of `token`, valid until the next call.
  Facts& Of(std::string_view token);

  // Whether the code of `token`, whose facts are `facts`, comes back from
  // UNKORVA as other than the token; what comes back in facts.back.
  bool ComesBackOtherwise(std::string_view token, Facts* facts);

  static constexpr size_t kMaxKept = 4096;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, Facts, Hash, std::equal_to<>> kept_;
  Facts scratch_;  // for a token not kept
};
