// Whether a file given as a display file reads as a source instead: it has
// bracketed keywords and not one display code or escape sequence. Shown as
// a display file, its keywords would be bracketed text on the screen.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/bounded_string.h"

class SourceLook {
 public:
  // The file's next bytes, in pieces of any size.
  void Add(std::string_view bytes);

  bool LooksLikeSource() const { return keywords_ > 0 && !codes_; }

 private:
  bool codes_ = false;
  size_t keywords_ = 0;
  bool in_brackets_ = false;
  bool name_ended_ = false;  // at the space or parenthesis before arguments
  BoundedString<16> name_;   // upper-cased, as far as a keyword's is long
};
