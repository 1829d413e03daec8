// How a file is shown: the size of the caller's screen, iCE colours and the
// PC font to draw it in, from what the command line asks and, for what it
// leaves open, the file's SAUCE record.
#pragma once

#include <string>
#include <string_view>

#include "art/sauce.h"
#include "screen/pc_font_kind.h"

struct ScreenSetup {
  int columns = 80;
  int rows = 25;
  bool ice = false;           // blink selects a bright background
  bool nine_columns = false;  // cells 9 pixels wide, as the VGA's
  PcFontKind font = PcFontKind::kVga8x16;
  // The record asks for the display's pixels, taller than wide, not square.
  bool stretched = false;
};

// What the command line asked for; 0, or -1 for the flag, leaves it to the
// record, and without one to the default.
struct SetupChoices {
  int columns = 0;
  int rows = 0;
  int font_width = 0;  // 8 or 9
  int ice = -1;        // 0 or 1
};

// The setup for a file with `record` (none: nullptr).
ScreenSetup SetupFor(const SetupChoices& choices, const SauceRecord* record);

// The code page that every screen is drawn in, the PC's, whatever a SAUCE
// font name asks for.
constexpr std::string_view kDrawnCodePage = "437";

// The code page that `record`'s font name asks for ("866" of "IBM VGA
// 866") when it is not the one drawn in; empty when it asks for none.
std::string CodePageNotDrawn(const SauceRecord& record);

// The font file of the kind the setup names: the 9-pixel VGA font has its
// ninth column of its own; the others are widened as the VGA widens them.
PcFontKind FontFileFor(const ScreenSetup& setup);
