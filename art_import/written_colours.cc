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
  // Drawn in plain colours, never reversed: DOS's console draws reverse
  // video black on grey whatever the colours, and a VT100 brightens a bold
  // colour before it swaps the two. For a blank only its background counts,
  // and the rest stays as it is.
  TextAttributes plain = blank ? attributes_ : TextAttributes();
  plain.reverse = false;
  plain.background = background & 7;
  if (!blank) {
    plain.foreground = target.foreground & 7;
    plain.bold = target.foreground > 7;
  }
  plain.blink = ice_ ? background > 7 : (blank ? attributes_.blink : target.blink);
  *attributes = plain;
  return ColourKeywords(attributes_, plain);
}
