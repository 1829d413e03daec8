// The fonts of the PC's display adapters, by their cells: what a screen is
// set up to be drawn in, apart from the files that draw them.
#pragma once

enum class PcFontKind { kVga8x16, kVga9x16, kEga8x14, kCga8x8 };
