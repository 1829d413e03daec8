// For the unit tests of images: the installed PC fonts. Unlike
// test_helpers.h this needs GoogleTest.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "viewer/pc_font.h"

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
