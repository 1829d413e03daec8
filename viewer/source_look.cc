/*
 * Scans a file piece by piece for bracketed names that FindKeyword knows, and stops for good at
 * the first code byte; the state is kept in fields, so a name may be split between calls.
 */
#include "viewer/source_look.h"

#include "base/ascii.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"

void SourceLook::Add(std::string_view bytes) {
  for (char c : bytes) {
    if (codes_) return;  // it is a display file, whatever follows
    if (IsCodeByte(c)) {
      codes_ = true;
    } else if (c == '[') {
      in_brackets_ = true;
      name_ended_ = false;
      name_.Clear();
    } else if (!in_brackets_) {
      continue;
    } else if (c == ']') {
      in_brackets_ = false;
      if (FindKeyword(name_) != 0) ++keywords_;
    } else if (c == kCR || c == kLF) {
      // A name must close on the line it opened on.
      in_brackets_ = false;
    } else if (c == ' ' || c == '(') {
      name_ended_ = true;
    } else if (!name_ended_) {
      // A name longer than any keyword's is none.
      if (name_.size() == 16) in_brackets_ = false;
      name_.Append(UpperCaseByte(c));
    }
  }
}
