/*
 * Converts colours beyond the 16 between an xterm index, RGB, a packed seven-byte pair and SGR
 * text. An indexed colour is packed as its index alone, and unpacking goes back through Indexed,
 * which works the RGB out again with XtermRgb. AppendExactSgr writes from the kind, so an indexed
 * colour goes out by index and its RGB is never sent.
 */
#include "vocab/exact_colour.h"

#include <string>

namespace {

// The levels of each primary on the six steps of xterm's cube.
constexpr uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

constexpr int kCubeFirst = 16;
constexpr int kGreyFirst = 232;

}  // namespace

ExactColour ExactColour::Indexed(int index) {
  ExactColour colour;
  colour.kind = Kind::kIndexed;
  colour.index = static_cast<uint8_t>(index);
  colour.rgb = XtermRgb(index);
  return colour;
}

ExactColour ExactColour::OfRgb(Rgb rgb) {
  ExactColour colour;
  colour.kind = Kind::kRgb;
  colour.rgb = rgb;
  return colour;
}

namespace {

// Bytes that the kind doesn't use stay as the caller zeroed them, which the defaulted comparison
// of ExactColours relies on.
void Pack(const ExactColour& colour, uint8_t (&value)[3]) {
  if (colour.kind == ExactColour::Kind::kIndexed) {
    value[0] = colour.index;
    return;
  }
  value[0] = colour.rgb.r;
  value[1] = colour.rgb.g;
  value[2] = colour.rgb.b;
}

}  // namespace

ExactColours::ExactColours(const ExactColour& foreground, const ExactColour& background)
    : kinds_(static_cast<uint8_t>(static_cast<int>(foreground.kind) |
                                  static_cast<int>(background.kind) << 2)) {
  Pack(foreground, foreground_);
  Pack(background, background_);
}

ExactColour ExactColours::Unpacked(int kind, const uint8_t (&value)[3]) {
  switch (static_cast<ExactColour::Kind>(kind)) {
    case ExactColour::Kind::kNone: return ExactColour();
    case ExactColour::Kind::kIndexed: return ExactColour::Indexed(value[0]);
    case ExactColour::Kind::kRgb: return ExactColour::OfRgb({value[0], value[1], value[2]});
  }
  return ExactColour();
}

Rgb XtermRgb(int index) {
  if (index < kCubeFirst) return kPalette[index & 15];
  if (index >= kGreyFirst) {
    // Runs from 8 at index 232 to 8 + 23 * 10 = 238 at index 255, so it fits a byte.
    auto level = static_cast<uint8_t>(8 + (index - kGreyFirst) * 10);
    return {level, level, level};
  }
  int n = index - kCubeFirst;
  // The index less 16 is a three-digit number in base 6, red highest: 67 gives 51, digits 1, 2, 3,
  // so {95, 135, 175}.
  return {kCubeLevels[n / 36], kCubeLevels[n / 6 % 6], kCubeLevels[n % 6]};
}

Colour NearestOfSixteen(Rgb rgb) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = rgb.r - kPalette[i].r, dg = rgb.g - kPalette[i].g, db = rgb.b - kPalette[i].b;
    long distance = dr * dr + dg * dg + db * db;
    // The negative start lets the first entry in; after that only a strictly smaller distance
    // wins, so a tie keeps the lower number.
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return static_cast<Colour>(best);
}

namespace {

// ";38;5;n" or ";38;2;r;g;b", or with 48 for a `background`.
void AppendParameters(const ExactColour& colour, bool background, std::string* out) {
  auto parameter = [out](int p) {
    *out += ';';
    *out += std::to_string(p);
  };
  parameter(background ? kSgrExtendedBackground : kSgrExtendedForeground);
  if (colour.kind == ExactColour::Kind::kIndexed) {
    parameter(kSgrIndexed);
    parameter(colour.index);
    return;
  }
  parameter(kSgrRgb);
  for (int part : {colour.rgb.r, colour.rgb.g, colour.rgb.b}) parameter(part);
}

}  // namespace

void AppendExactSgr(const ExactColour& foreground, const ExactColour& background,
                    std::string* out) {
  if (!foreground.given() && !background.given()) return;
  // Collected apart because each parameter brings its own leading ';': ";38;5;196" is appended
  // from its second byte, as "38;5;196".
  std::string parameters;
  if (foreground.given()) AppendParameters(foreground, false, &parameters);
  if (background.given()) AppendParameters(background, true, &parameters);
  // The first parameter's separator opens the sequence instead.
  *out += "\x1b[";
  out->append(parameters, 1);
  *out += 'm';
}
