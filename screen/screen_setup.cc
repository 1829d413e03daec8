/*
 * Builds a setup in layers, the defaults first, then the SAUCE record, then the command line, so
 * that the later one wins. FontFileFor needs the finished setup, because a font width from the
 * command line can still change the cell width.
 */
#include "screen/screen_setup.h"

namespace {

// The font a SAUCE font name stands for. VGA50 and EGA43 are the 8-row
// fonts of 50- and 43-row modes; VGA25G's 19 rows are drawn in the VGA's 16.
PcFontKind FontOfFamily(FontFamily family) {
  switch (family) {
    case FontFamily::kEga: return PcFontKind::kEga8x14;
    case FontFamily::kVga50:
    case FontFamily::kEga43: return PcFontKind::kCga8x8;
    default: return PcFontKind::kVga8x16;
  }
}

}  // namespace

ScreenSetup SetupFor(const SetupChoices& choices, const SauceRecord* record) {
  ScreenSetup setup;
  FontInfo font;
  if (record) {
    font = FontOf(record->font, record->letter_spacing);
    setup.font = FontOfFamily(font.family);
    TextSize size = CharacterSize(*record);
    if (size.width > 0) setup.columns = size.width;
    if (font.screen_rows > 0) setup.rows = font.screen_rows;
    setup.ice = record->ice_colours;
    setup.nine_columns = record->letter_spacing == LetterSpacing::kNinePixels;
    setup.stretched = record->aspect_ratio == AspectRatio::kStretch;
  }
  if (choices.columns > 0) setup.columns = choices.columns;
  if (choices.rows > 0) setup.rows = choices.rows;
  // A width of 8 turns off the nine columns a record asked for; 0 keeps the record's answer.
  if (choices.font_width > 0) setup.nine_columns = choices.font_width == 9;
  if (choices.ice >= 0) setup.ice = choices.ice == 1;
  return setup;
}

std::string CodePageNotDrawn(const SauceRecord& record) {
  std::string code_page = FontOf(record.font, record.letter_spacing).code_page;
  return code_page == kDrawnCodePage ? std::string() : code_page;
}

PcFontKind FontFileFor(const ScreenSetup& setup) {
  // Only kVga8x16 is swapped; kEga8x14 with nine_columns set comes back as it is, so the flag
  // still matters to whoever draws.
  if (setup.font == PcFontKind::kVga8x16 && setup.nine_columns) return PcFontKind::kVga9x16;
  return setup.font;
}
