#include "art_import/written_colours.h"

#include "vocab/colours.h"
#include "vocab/display_texts.h"

namespace {

// The keywords that take attributes `from` to `to` without a reset, or
// false when one is needed: bold, blink and reverse are only ever turned on.
bool DirectColours(const TextAttributes& from, const TextAttributes& to, std::string* out) {
  if ((from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse))
    return false;
  out->clear();
  if (from.foreground != to.foreground) *out += ColourText(kSgrForeground + to.foreground);
  if (from.background != to.background) *out += ColourText(kSgrBackground + to.background);
  if (to.bold && !from.bold) *out += ColourText(kSgrBold);
  if (to.blink && !from.blink) *out += ColourText(kSgrBlink);
  if (to.reverse && !from.reverse) *out += ColourText(kSgrReverse);
  return true;
}

}  // namespace

std::string ColourKeywords(const TextAttributes& from, const TextAttributes& to) {
  std::string direct, reset;
  DirectColours(TextAttributes(), to, &reset);
  reset = std::string(ColourText(kSgrReset)) + reset;
  if (DirectColours(from, to, &direct) && direct.size() <= reset.size()) return direct;
  return reset;
}

std::string_view UnchangedColour(const TextAttributes& attributes) {
  return ColourText(kSgrForeground + attributes.foreground);
}

std::string WrittenColours::To(const Cell& target, TextAttributes* attributes,
                               bool* bright_lost) const {
  const bool blank = IsBlankByte(target.byte);
  auto gives = [&](const TextAttributes& a) {
    Cell cell = blank ? ErasedCell(a, ice_) : DrawnCell(a, ice_, target.byte);
    cell.byte = target.byte;
    return LookAlike(cell, target);
  };
  *attributes = attributes_;
  if (gives(attributes_)) return {};
  int background = target.background;
  if (background > 7 && !ice_) {
    *bright_lost = true;
    background &= 7;
  }
  // Both ways of drawing it, plain and reversed. For a blank only its
  // background counts, and the rest stays as it is.
  TextAttributes plain = blank ? attributes_ : TextAttributes();
  plain.reverse = false;
  TextAttributes reversed = plain;
  reversed.reverse = true;
  plain.background = background & 7;
  reversed.foreground = background & 7;
  if (!blank) {
    plain.foreground = reversed.background = target.foreground & 7;
    plain.bold = reversed.bold = target.foreground > 7;
  }
  bool blink = ice_ ? background > 7 : (blank ? attributes_.blink : target.blink);
  plain.blink = reversed.blink = blink;
  std::string a = ColourKeywords(attributes_, plain), b = ColourKeywords(attributes_, reversed);
  bool take_plain = a.size() <= b.size();
  *attributes = take_plain ? plain : reversed;
  return take_plain ? a : b;
}
