// The colours of what the display writer has written, as far as it goes,
// and the shortest colour keywords that change them: only the eight
// colours that SGR 30 to 47 give have keywords, and bold, blink and
// reverse are only ever turned on. What it writes draws every cell in plain
// colours, which every kind of terminal draws alike.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen.h"

// The shortest colour keywords from `from` to `to`, with a reset where
// that is shorter or needed.
std::string ColourKeywords(const TextAttributes& from, const TextAttributes& to);

// A colour keyword that changes nothing of `attributes`, which keeps a
// bracket of text from reading as a keyword with what is next to it.
std::string_view UnchangedColour(const TextAttributes& attributes);

class WrittenColours {
 public:
  explicit WrittenColours(bool ice) : ice_(ice) {}

  const TextAttributes& attributes() const { return attributes_; }

  // Whether an erase in the colours written leaves a cell looking as `cell`.
  bool ErasesAs(const Cell& cell) const { return LookAlike(ErasedCell(attributes_, ice_), cell); }

  // The keywords that take the colours written to ones that draw `target`,
  // none when they draw it already, and those colours in *attributes.
  // Without iCE colours a bright background is drawn dark: then
  // *bright_lost is set.
  std::string To(const Cell& target, TextAttributes* attributes, bool* bright_lost) const;

  // What is written is now drawn in `attributes`.
  void Changed(const TextAttributes& attributes) { attributes_ = attributes; }

 private:
  bool ice_;
  TextAttributes attributes_;
};
