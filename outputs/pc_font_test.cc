#include "outputs/pc_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "outputs/image_test_helpers.h"
#include "test_helpers.h"

namespace {

// The glyph as text, '#' for a pixel, one line a row: what a failure shows.
std::string Picture(const PcFont& font, unsigned char byte) {
  std::string picture;
  for (int y = 0; y < font.height(); ++y) {
    for (int x = 0; x < font.width(); ++x) picture += font.On(byte, x, y) ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

uint32_t Columns(int from, int to) {
  return ((uint32_t{1} << to) - 1) & ~((uint32_t{1} << from) - 1);
}

}  // namespace

TEST(PcFont, GlyphsSitInTheirCellsAsOnThePc) {
  const struct {
    PcFontKind kind;
    int width, height;
    const char* family;
  } kinds[] = {
      {PcFontKind::kVga8x16, 8, 16, "Px IBM VGA8"},
      {PcFontKind::kVga9x16, 9, 16, "Px IBM VGA9"},
      {PcFontKind::kEga8x14, 8, 14, "Px IBM EGA8"},
      {PcFontKind::kCga8x8, 8, 8, "Px IBM CGA"},
  };
  for (const auto& k : kinds) {
    PcFont font;
    LOAD_INSTALLED_FONT_OR_SKIP(k.kind, false, &font);
    SCOPED_TRACE(k.family);
    ASSERT_EQ(font.width(), k.width);
    ASSERT_EQ(font.height(), k.height);
    EXPECT_EQ(font.credit(), std::string("Font: ") + k.family +
                                 " from The Ultimate Oldschool PC Font Pack by VileR "
                                 "(int10h.org), CC BY-SA 4.0");
    const uint32_t all = Columns(0, k.width);
    const int middle = k.height / 2;
    // The blocks fill exactly the cell or their part of it: a glyph placed a
    // row too high or too low, or cut at an edge, shows here. The VGA's upper
    // half block is a row shorter than its lower one, so each row is in one
    // of the two, and the first and the last in their own.
    EXPECT_EQ(font.Row(0xDF, 0), all) << Picture(font, 0xDF);
    EXPECT_EQ(font.Row(0xDC, k.height - 1), all) << Picture(font, 0xDC);
    for (int y = 0; y < k.height; ++y) {
      EXPECT_EQ(font.Row(0xDB, y), all) << "full block, row " << y << "\n" << Picture(font, 0xDB);
      EXPECT_EQ(font.Row(0xDF, y) | font.Row(0xDC, y), all) << "half blocks, row " << y;
      EXPECT_EQ(font.Row(0xDF, y) & font.Row(0xDC, y), 0u) << "half blocks, row " << y;
      EXPECT_EQ(font.Row(0xDD, y), Columns(0, 4)) << "left half, row " << y;
      EXPECT_EQ(font.Row(0xDE, y), Columns(4, k.width)) << "right half, row " << y;
      for (unsigned char blank : {' ', '\0', '\xFF'})
        EXPECT_EQ(font.Row(blank, y), 0u) << "byte " << int{blank} << ", row " << y;
    }
    // The underscore lies on the bottom rows, and nothing of it above the
    // middle.
    int lowest = -1;
    for (int y = 0; y < k.height; ++y)
      if (font.Row('_', y) != 0) {
        EXPECT_GE(y, middle) << Picture(font, '_');
        lowest = y;
      }
    EXPECT_GE(lowest, k.height * 3 / 4) << Picture(font, '_');
    // The cross of lines reaches all four edges, so that lines join.
    uint32_t columns = 0;
    for (int y = 0; y < k.height; ++y) columns |= font.Row(0xC5, y);
    EXPECT_EQ(columns, all) << Picture(font, 0xC5);
    EXPECT_NE(font.Row(0xC5, 0), 0u) << Picture(font, 0xC5);
    EXPECT_NE(font.Row(0xC5, k.height - 1), 0u) << Picture(font, 0xC5);
  }
}

// The VGA makes a ninth column from the eighth for the line characters C0 to
// DF alone.
TEST(PcFont, NineColumnsRepeatTheEighthForLineCharactersOnly) {
  PcFont eight, nine;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, false, &eight);
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, true, &nine);
  ASSERT_EQ(nine.width(), 9);
  for (int byte = 0; byte < 256; ++byte)
    for (int y = 0; y < 16; ++y) {
      unsigned char b = static_cast<unsigned char>(byte);
      bool line = byte >= 0xC0 && byte <= 0xDF;
      uint32_t expected = eight.Row(b, y) | (line && eight.On(b, 7, y) ? 1u << 8 : 0);
      ASSERT_EQ(nine.Row(b, y), expected) << "byte " << byte << ", row " << y << "\n"
                                          << Picture(nine, b);
    }
  // Not by chance: ─ is a line across all nine columns, and ▒ has pixels in
  // the eighth column but none in the ninth, nor has A.
  uint32_t line = 0, shade = 0, a = 0;
  for (int y = 0; y < 16; ++y) {
    line = std::max(line, nine.Row(0xC4, y));
    shade |= nine.Row(0xB1, y);
    a |= nine.Row('A', y);
  }
  EXPECT_EQ(line, Columns(0, 9)) << Picture(nine, 0xC4);
  EXPECT_EQ(shade & Columns(7, 9), 1u << 7) << Picture(nine, 0xB1);
  EXPECT_EQ(a & (1u << 8), 0u) << Picture(nine, 'A');
}

// The 9-pixel ROM has its own ninth column, which for the line characters is
// what the VGA would have made from the 8-pixel one.
TEST(PcFont, TheNinePixelFontDrawsItsOwnNinthColumn) {
  PcFont own, widened;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga9x16, false, &own);
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, true, &widened);
  ASSERT_EQ(own.width(), 9);
  uint32_t line = 0;
  for (int y = 0; y < 16; ++y) line = std::max(line, own.Row(0xC4, y));
  EXPECT_EQ(line, Columns(0, 9)) << Picture(own, 0xC4);
  for (int byte = 0xC0; byte <= 0xDF; ++byte)
    for (int y = 0; y < 16; ++y) {
      unsigned char b = static_cast<unsigned char>(byte);
      ASSERT_EQ(own.Row(b, y), widened.Row(b, y)) << "byte " << byte << ", row " << y << "\n"
                                                  << Picture(own, b);
    }
  for (int y = 0; y < 16; ++y) EXPECT_FALSE(own.On('A', 8, y)) << Picture(own, 'A');
}

TEST(PcFont, FilesThatAreNoUsableFontAreRefusedWithTheReason) {
  TempDir dir;
  dir.Write("notes.txt", "Fonts are in /usr/share/fonts/pc.\n");
  dir.Write("empty.ttf", "");
  const struct {
    std::string path, reason;
  } cases[] = {
      {dir / "missing.ttf", "not found, or no regular file"},
      {dir.path(), "not found, or no regular file"},
      {dir / "notes.txt", "not a font file that FreeType can read"},
      {dir / "empty.ttf", "not a font file that FreeType can read"},
      // An outline font of fine detail, whose cells would be hundreds of
      // pixels, and one of glyphs of many widths; skipped where not installed.
      {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
       "not drawn on a grid of PC text cells"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "not a font of fixed width"},
  };
  for (const auto& c : cases) {
    if (c.path.find("dejavu") != std::string::npos && ReadFileBytes(c.path).empty()) continue;
    PcFont font;
    std::string error;
    EXPECT_FALSE(font.Load(c.path, false, &error)) << c.path;
    EXPECT_EQ(error.substr(0, c.reason.size()), c.reason) << c.path << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(PcFont, AMissingFontNamesThePackageThatHasIt) {
  TempDir dir;
  std::string path, error;
  EXPECT_FALSE(FindPcFont(PcFontKind::kEga8x14, {dir.path(), dir / "none"}, &path, &error));
  EXPECT_EQ(error, "no PC font installed: no Px_IBM_EGA8.ttf in " + dir.path() + " or " +
                       (dir / "none") +
                       "; install the Debian package fonts-pc, or give a font "
                       "file with --font");
  // The first folder that has it wins.
  dir.Write("Px_IBM_EGA8.ttf", "");
  EXPECT_TRUE(FindPcFont(PcFontKind::kEga8x14, {dir / "none", dir.path()}, &path, &error));
  EXPECT_EQ(path, dir / "Px_IBM_EGA8.ttf");
}
