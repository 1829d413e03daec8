// The PC's ROM fonts, as the TrueType files of Debian's fonts-pc draw them:
// a glyph of exactly one cell for each byte of code page 437, every pixel on
// or off, placed in the cell as the PC's character generator places it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/pc_font_kind.h"

// Where installed fonts are looked for, in order.
std::vector<std::string> PcFontFolders();

// The file of the installed font of `kind`, the first found in `folders`;
// false with the reason in *error.
bool FindPcFont(PcFontKind kind, const std::vector<std::string>& folders, std::string* path,
                std::string* error);

class PcFont {
 public:
  // Loads the font file at `path`. With `nine_columns`, an 8-pixel font is
  // drawn in cells 9 wide, as the VGA draws it; a 9-pixel font has its ninth
  // column already. False, with a one-line reason in *error, when the file
  // cannot be read or is no font drawn on a grid of usable cells.
  bool Load(const std::string& path, bool nine_columns, std::string* error);

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel rows from the top of the cell down to the baseline.
  int ascent() const { return ascent_; }
  // The size in pixels at which the file draws one pixel a pixel, which a
  // browser is given as the font's size.
  int pixel_size() const { return pixel_size_; }
  // The font file, and whether its cells were widened to nine columns.
  const std::string& path() const { return path_; }
  bool widened() const { return widened_; }

  // Row `y` of the glyph for `byte`: bit x is on where column x (from the
  // left, from 0) has a pixel.
  uint32_t Row(unsigned char byte, int y) const { return rows_[byte * height_ + y]; }
  bool On(unsigned char byte, int x, int y) const { return (Row(byte, y) >> x) & 1; }

  // One line that credits the font, to go with what is drawn in it.
  const std::string& credit() const { return credit_; }

 private:
  int width_ = 0, height_ = 0, ascent_ = 0, pixel_size_ = 0;
  std::string path_;
  bool widened_ = false;
  std::vector<uint32_t> rows_;  // height_ rows for each of the 256 bytes
  std::string credit_;
};
