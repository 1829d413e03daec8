/*
 * Strips the brackets, lets SplitToken cut the rest, and recovers the written arguments from how
 * much shorter the split line became.
 */
#include "checker/token_parts.h"

#include "base/bounded_string.h"
#include "compiler/keyword_translation.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

TokenParts PartsOf(std::string_view token) {
  TokenParts parts;
  std::string_view inner = token.substr(1, token.size() - 2);
  Line split(inner), name;
  Argument first, second;
  SplitToken(&split, &name, &first, &second);
  parts.number = FindKeyword(name);
  parts.name = std::string(name.view());
  parts.first = std::string(first.view());
  parts.second = std::string(second.view());
  // The argument part is what SplitToken cut out of the token.
  size_t cut = inner.size() - split.size();
  // For [GOTOXY(5,10)] the 12 inner bytes shrink to 6, so cut and open are both 6, and
  // arguments_at is 7, counting the "[".
  if (cut != 0) {
    size_t open = inner.find(kOpenArgs);
    parts.arguments = std::string(inner.substr(open, cut));
    parts.arguments_at = open + 1;
  }
  return parts;
}
