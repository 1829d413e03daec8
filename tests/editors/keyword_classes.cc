// Prints every keyword with its class, "colour RED", one a line, for the
// tests of the editors' files: their lists of keywords must be these.
#include <stdio.h>

#include "vocab/keyword_class.h"
#include "vocab/keyword_table.h"

int main() {
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string_view name = KeywordClassName(ClassOfKeyword(n));
    std::string_view spelling = KeywordSpelling(n);
    printf("%.*s %.*s\n", static_cast<int>(name.size()), name.data(),
           static_cast<int>(spelling.size()), spelling.data());
  }
  return 0;
}
