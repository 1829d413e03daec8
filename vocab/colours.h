// The 16 colours of the PC's text screen, one vocabulary for every program:
// their numbers in ANSI's order (1 red, 4 blue), which SGR sequences and the
// screen model use; the PC's attribute numbers (1 blue, 4 red), by which DOS
// programs name the console's colours; the VGA's RGB values; and the one
// writer of SGR colour sequences.
#pragma once

#include <cstdint>
#include <string>

// In ANSI's order: 0-7 as SGR 30-37 give them, 8-15 their bright forms.
enum Colour : uint8_t {
  kBlack,
  kRed,
  kGreen,
  kBrown,
  kBlue,
  kMagenta,
  kCyan,
  kLightGrey,
  kDarkGrey,
  kLightRed,
  kLightGreen,
  kYellow,
  kLightBlue,
  kLightMagenta,
  kLightCyan,
  kWhite,
};

// A colour by the PC's attribute number 0..15 (1 blue, 4 red), and back.
Colour ColourFromPcNumber(int pc_number);
int PcNumber(Colour colour);

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The colours as the VGA shows them, by Colour.
inline constexpr Rgb kPalette[16] = {
    {0, 0, 0},     {170, 0, 0},     {0, 170, 0},    {170, 85, 0},    {0, 0, 170},   {170, 0, 170},
    {0, 170, 170}, {170, 170, 170}, {85, 85, 85},   {255, 85, 85},   {85, 255, 85}, {255, 255, 85},
    {85, 85, 255}, {255, 85, 255},  {85, 255, 255}, {255, 255, 255},
};

// The parameters of ANSI's colour sequence (ESC "[" ... "m") that the
// programs read or write.
enum SgrParameter : int {
  kSgrReset = 0,
  kSgrBold = 1,
  kSgrFaint = 2,
  kSgrBlink = 5,
  kSgrFastBlink = 6,
  kSgrReverse = 7,
  kSgrConceal = 8,
  kSgrNormalIntensity = 22,
  kSgrNoBlink = 25,
  kSgrNoReverse = 27,
  kSgrForeground = 30,          // 30..37: colours 0..7
  kSgrExtendedForeground = 38,  // then kSgrIndexed n, or kSgrRgb r g b
  kSgrDefaultForeground = 39,
  kSgrBackground = 40,  // 40..47
  kSgrExtendedBackground = 48,
  kSgrDefaultBackground = 49,
  kSgrBrightForeground = 90,   // 90..97: colours 8..15
  kSgrBrightBackground = 100,  // 100..107
};
// The second parameter of an extended colour: one of xterm's 256, or RGB.
constexpr int kSgrIndexed = 5;
constexpr int kSgrRgb = 2;

struct TextColours {
  int foreground = kLightGrey;  // a Colour
  int background = kBlack;
  bool blink = false;
  bool reverse = false;
};

// Appends ESC "[", "0;" when `reset`, the foreground (30-37 or 90-97), ";",
// the background (40-47 or 100-107), ";5" for blink, ";7" for reverse, "m".
void AppendSgr(const TextColours& colours, bool reset, std::string* out);
