// For the unit tests of images: the installed PC fonts, and PNGs decoded
// from memory. Unlike test_helpers.h this needs GoogleTest and libpng.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "outputs/pc_font.h"
#include "vocab/colours.h"

// Loads the installed font of `kind` into *font, or skips the test when it
// is not installed; with KORVA_REQUIRE_FONTS set, as CI sets it, a missing
// font fails the test instead.
#define LOAD_INSTALLED_FONT_OR_SKIP(kind, nine_columns, font)            \
  do {                                                                   \
    std::string font_path_, font_error_;                                 \
    if (!FindPcFont(kind, PcFontFolders(), &font_path_, &font_error_)) { \
      if (getenv("KORVA_REQUIRE_FONTS")) FAIL() << font_error_;          \
      GTEST_SKIP() << font_error_;                                       \
    }                                                                    \
    ASSERT_TRUE((font)->Load(font_path_, nine_columns, &font_error_))    \
        << font_path_ << ": " << font_error_;                            \
  } while (0)

// A PNG decoded to RGB.
struct DecodedImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// False, with libpng's message in *error, when `png` is no whole PNG.
inline bool DecodePng(const std::string& png, DecodedImage* image, std::string* error) {
  png_image decoder{};
  decoder.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&decoder, png.data(), png.size())) {
    decoder.format = PNG_FORMAT_RGB;
    image->width = static_cast<int>(decoder.width);
    image->height = static_cast<int>(decoder.height);
    image->rgb.resize(PNG_IMAGE_SIZE(decoder));
    if (png_image_finish_read(&decoder, nullptr, image->rgb.data(), 0, nullptr)) return true;
  }
  *error = decoder.message;
  png_image_free(&decoder);
  return false;
}

// "#aa0000": a colour as a failure shows it.
inline std::string ColourText(Rgb c) {
  char text[8];
  snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}
