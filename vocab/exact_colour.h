// A colour beyond the PC's 16, as SGR 38 and 48 or PabloDraw's sequence give
// it: one of xterm's 256 colours or an RGB one. A cell keeps it beside the
// nearest of the 16, so that what knows only those shows the cell as before.
#pragma once

#include <cstdint>
#include <string>

#include "vocab/colours.h"

struct ExactColour {
  enum class Kind : uint8_t {
    kNone,     // the cell's colour is one of the 16
    kIndexed,  // xterm's colour `index`, 16..255
    kRgb,      // `rgb`
  };
  Kind kind = Kind::kNone;
  uint8_t index = 0;
  Rgb rgb = {0, 0, 0};  // the colour shown, for kIndexed xterm's value of it

  static ExactColour Indexed(int index);
  static ExactColour OfRgb(Rgb rgb);

  bool given() const { return kind != Kind::kNone; }

  bool operator==(const ExactColour&) const = default;
};

// A cell's two exact colours in seven bytes, not ten: a screen of a million
// cells holds them in little more memory than its 16 colours.
class ExactColours {
 public:
  ExactColours() = default;
  ExactColours(const ExactColour& foreground, const ExactColour& background);

  ExactColour foreground() const { return Unpacked(kinds_ & 3, foreground_); }
  ExactColour background() const { return Unpacked(kinds_ >> 2, background_); }
  bool any() const { return kinds_ != 0; }

  bool operator==(const ExactColours&) const = default;

 private:
  static ExactColour Unpacked(int kind, const uint8_t (&value)[3]);

  uint8_t kinds_ = 0;  // the foreground's Kind in bits 0-1, the background's in 2-3
  // The RGB parts, or the index alone.
  uint8_t foreground_[3] = {};
  uint8_t background_[3] = {};
};

// xterm's colour `index` (0..255): 0-15 the 16 (here in the VGA's values),
// 16-231 a 6 x 6 x 6 cube, 232-255 greys.
Rgb XtermRgb(int index);

// The one of the 16 that looks nearest to `rgb`.
Colour NearestOfSixteen(Rgb rgb);

// Appends ESC "[38;5;n" or "[38;2;r;g;b" for a given `foreground`, the
// same with 48 for a given `background`, in one sequence, after the SGR of
// the nearest of the 16 that AppendSgr wrote; nothing when neither is given.
void AppendExactSgr(const ExactColour& foreground, const ExactColour& background, std::string* out);
