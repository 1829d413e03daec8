#include "vocab/colours.h"

namespace {

// The same eight hues in the two orders: ANSI's red is the PC's 4.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

Colour ColourFromPcNumber(int pc_number) {
  int bright = pc_number & 8;
  return static_cast<Colour>(bright | kAnsiOfPc[pc_number & 7]);
}

// The table is its own inverse: swapping 1 and 4, and 3 and 6, twice is none.
int PcNumber(Colour colour) { return (colour & 8) | kAnsiOfPc[colour & 7]; }

void AppendSgr(const TextColours& colours, bool reset, std::string* out) {
  int f = colours.foreground, b = colours.background;
  *out += reset ? "\x1b[0;" : "\x1b[";
  *out += std::to_string(f < 8 ? kSgrForeground + f : kSgrBrightForeground + f - 8);
  *out += ';';
  *out += std::to_string(b < 8 ? kSgrBackground + b : kSgrBrightBackground + b - 8);
  auto parameter = [out](int p) {
    *out += ';';
    *out += std::to_string(p);
  };
  if (colours.blink) parameter(kSgrBlink);
  if (colours.reverse) parameter(kSgrReverse);
  *out += 'm';
}
