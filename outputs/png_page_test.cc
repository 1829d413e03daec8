/*
 * Renders byte streams to PNG images in memory, decodes them again and checks the pixels. The same
 * bytes are played twice, first to a PngRowCounter and then to a PngPage begun with what it
 * counted. The decoded image is compared either with cells listed by hand or with an unstretched
 * image of the same bytes. Expected glyphs come from the same PcFont that drew the image, so the
 * checks cover placement, colour, scale and row counts, not the shapes of the letters. The refusal
 * cases go round the counter, to give Begin sizes that are wrong on purpose.
 */
#include "outputs/png_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outputs/image_test_helpers.h"
#include "screen/caller_profile.h"
#include "screen/player.h"
#include "test_helpers.h"

namespace {

const int kColumns = 80, kRows = 25;

// Plays `bytes` as one file to `presenter`, as the program does.
void PlayFile(const std::string& bytes, Presenter* presenter) {
  // A new profile and player for each play, so that the drawing play starts from the same state as
  // the counting one and nothing carries over between them.
  CallerProfile profile;
  Player player(&profile, kColumns, kRows, presenter);
  presenter->FileBegins("test.ans");
  player.Play(bytes);
  player.Finish();
  presenter->FileEnds();
}

struct Rendered {
  int64_t counted_rows = 0;
  std::string png;
  std::string error;  // of the page, empty when it was written
};

// Counts, then draws: the two plays of the program.
Rendered Render(const std::string& bytes, const PcFont& font, int scale, bool stretched = false) {
  Rendered r;
  PngRowCounter counter;
  PlayFile(bytes, &counter);
  r.counted_rows = counter.rows();
  // Declared before the page, so it is destroyed after it; the page needs its sink to outlive it.
  StringPngSink sink(&r.png);
  PngPage page(&font, scale, "korvaview test", &sink);
  page.set_stretched(stretched);
  // When Begin refuses, the reason is already in r.error and nothing is drawn.
  if (page.Begin(counter.columns(), counter.rows(), counter.exact_colours(), &r.error)) {
    PlayFile(bytes, &page);
    page.End(&r.error);
  }
  return r;
}

// Cells that show something, from `column` on in one row; all others of the
// image must be black.
struct Shown {
  int row, column;
  std::string text;
  // Indices into kPalette, with the bright colours from 8 up: ESC[1;37;42m gives 15 on 2.
  int foreground, background;
};

struct Case {
  const char* name;
  std::string bytes;
  int scale;
  bool nine_columns;
  int rows;  // text rows of the image
  std::vector<Shown> shown;
};

// Compares every pixel of the image with the cells it should show, drawn
// from the font's own glyphs; the first wrong pixel fails the case.
void ExpectCells(const Case& c, const PcFont& font, const DecodedImage& image) {
  // Cells not listed in `shown` keep the default Cell, the same blank that the page draws past the
  // end of a row.
  std::vector<Cell> cells(static_cast<size_t>(c.rows) * kColumns);
  for (const Shown& s : c.shown)
    for (size_t i = 0; i < s.text.size(); ++i)
      cells[s.row * kColumns + s.column + i] = {static_cast<unsigned char>(s.text[i]),
                                                static_cast<uint8_t>(s.foreground),
                                                static_cast<uint8_t>(s.background)};
  const int cell_width = font.width() * c.scale, cell_height = font.height() * c.scale;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Undoes the scale by whole-number division. At scale 3 with 9-pixel cells a cell is 27
      // wide, so x = 30 falls in column 1, and 30 % 27 / 3 makes it pixel 1 of the glyph.
      int row = y / cell_height, column = x / cell_width;
      const Cell& cell = cells[row * kColumns + column];
      int gx = x % cell_width / c.scale, gy = y % cell_height / c.scale;
      Rgb expected = kPalette[font.On(cell.byte, gx, gy) ? cell.foreground : cell.background];
      if (!(image.At(x, y) == expected)) {
        ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " of the cell at row " << row
                      << ", column " << column << " (byte " << Hex(std::string(1, cell.byte))
                      << ", its pixel " << gx << "," << gy << ") is " << ColourText(image.At(x, y))
                      << " instead of " << ColourText(expected);
        return;
      }
    }
}

// L01 to L27, each on a line of its own: three rows scroll off a screen of
// 25, and the cursor ends on an empty row.
std::string NumberedLines(int count, std::vector<Shown>* shown) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    std::string line = (i < 10 ? "L0" : "L") + std::to_string(i);
    bytes += line + CRLF;
    // Text row i - 1 even for lines that have scrolled off, since the image puts those above the
    // rows still on the screen.
    shown->push_back({i - 1, 0, line, 7, 0});
  }
  return bytes;
}

}  // namespace

TEST(PngPage, EachCellIsItsGlyphInItsColours) {
  PcFont eight, nine;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, false, &eight);
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, true, &nine);
  std::vector<Shown> scrolled;
  // Must run before the table below, which copies both `lines` and `scrolled`.
  std::string lines = NumberedLines(27, &scrolled);
  // clang-format off
  const Case cases[] = {
      {"the first cell and the last", ESC "[31;44mA" ESC "[25;80H" ESC "[1;37;42mZ", 1, false, 25,
       {{0, 0, "A", 1, 4}, {24, 79, "Z", 15, 2}}},
      {"bright background; blink shows its character", ESC "[0;93;105mX" ESC "[0;5;32mB", 1,
       false, 1, {{0, 0, "X", 11, 13}, {0, 1, "B", 2, 0}}},
      {"box drawing 9 wide", "\xDA\xC4\xC4\xBF" CRLF "\xC0\xC4\xC4\xD9", 1, true, 2,
       {{0, 0, "\xDA\xC4\xC4\xBF", 7, 0}, {1, 0, "\xC0\xC4\xC4\xD9", 7, 0}}},
      {"an underscore above a coloured row", "_" CRLF ESC "[44m   ", 1, false, 2,
       {{0, 0, "_", 7, 0}, {1, 0, "   ", 7, 4}}},
      {"two screens, without their blank rows at the bottom",
       "one" CRLF CRLF CRLF "\x0c" "two" CRLF CRLF, 1, false, 2,
       {{0, 0, "one", 7, 0}, {1, 0, "two", 7, 0}}},
      {"rows scrolled off the top come first", lines, 1, false, 27, scrolled},
      {"scale 2", ESC "[31;44mA", 2, false, 1, {{0, 0, "A", 1, 4}}},
      {"scale 3, 9 wide", ESC "[33m\xC4", 3, true, 1, {{0, 0, "\xC4", 3, 0}}},
      {"a file that shows nothing is one black row", "", 1, false, 1, {}},
      {"a bell and a prompt leave nothing", "a\x07" "b\x01" "c", 1, false, 1,
       {{0, 0, "abc", 7, 0}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Both come from the same 8x16 file; they differ only in the ninth column that Load adds.
    const PcFont& font = c.nine_columns ? nine : eight;
    Rendered r = Render(c.bytes, font, c.scale);
    ASSERT_EQ(r.error, "") << c.name;
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodePng(r.png, &image, &error)) << c.name << ": " << error;
    EXPECT_EQ(image.width, kColumns * font.width() * c.scale) << c.name;
    EXPECT_EQ(image.height, c.rows * font.height() * c.scale) << c.name;
    // Begin got its height from the counter, so a failure here means that the count and the
    // image's header disagree.
    EXPECT_EQ(r.counted_rows * font.height() * c.scale, image.height) << c.name;
    // ExpectCells finds its cell from the pixel's position, and a taller image would index past
    // the end of its cells.
    if (image.height == c.rows * font.height() * c.scale) ExpectCells(c, font, image);
  }
}

TEST(PngPage, TheImageNamesTheSoftwareAndTheFont) {
  PcFont font;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, false, &font);
  Rendered r = Render("Hi", font, 1);
  ASSERT_EQ(r.error, "");
  // The length is given because a plain C string would end at the NUL between keyword and text: 12
  // + 1 + 14 = 27 bytes.
  EXPECT_NE(r.png.find(std::string("tEXtSoftware\0korvaview test", 27)), std::string::npos);
  EXPECT_NE(r.png.find("tEXtComment" + std::string(1, '\0') + font.credit()), std::string::npos);
}

// Stretched, the image is 1.35 times as high, rounded down, and each of its
// rows of pixels is the row of the square image at 400/540 of its height,
// rounded down: rows repeated, no colour but the cells' own.
TEST(PngPage, AStretchedImageRepeatsRowsOfPixelsAndSmoothsNone) {
  PcFont vga, cga;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, false, &vga);
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kCga8x8, false, &cga);
  // NumberedLines needs somewhere to put its cells; here the square image serves as the
  // expectation instead.
  std::vector<Shown> unused;
  const struct {
    const char* name;
    std::string bytes;
    const PcFont* font;
    int scale;
    // Rounded down before the scale is applied: 24 font rows make 32.4, so 32, and at scale 3 that
    // is 96, where rounding last would give 97.
    int height;
  } cases[] = {
      {"a screen of 25 rows", NumberedLines(25, &unused), &vga, 1, 540},
      {"at scale 2", NumberedLines(25, &unused), &vga, 2, 1080},
      {"one row, 21.6 pixels", ESC "[31;44m\xDF\xDC" ESC "[0m-", &vga, 1, 21},
      {"three rows of 8, 32.4", "\xB0\xB1" CRLF "\xB2\xDB" CRLF "x", &cga, 3, 96},
  };
  for (const auto& c : cases) {
    Rendered square = Render(c.bytes, *c.font, c.scale);
    Rendered stretched = Render(c.bytes, *c.font, c.scale, true);
    ASSERT_EQ(stretched.error, "") << c.name;
    DecodedImage from, to;
    std::string error;
    ASSERT_TRUE(DecodePng(square.png, &from, &error)) << c.name << ": " << error;
    ASSERT_TRUE(DecodePng(stretched.png, &to, &error)) << c.name << ": " << error;
    EXPECT_EQ(to.width, from.width) << c.name;
    ASSERT_EQ(to.height, c.height) << c.name;
    for (int y = 0; y < to.height; ++y) {
      int unscaled = y / c.scale;
      // For y = 95 at scale 3, unscaled row 31 shows font row 31 * 400 / 540 = 22, so the source
      // is 22 * 3 + 2 = 68. The page gets there from the other side, by repeating rows: font rows
      // 0, 1 and 2 are written 2, 1 and 2 times.
      int source = (unscaled * 400 / 540) * c.scale + y % c.scale;
      for (int x = 0; x < to.width; ++x)
        if (!(to.At(x, y) == from.At(x, source))) {
          ADD_FAILURE() << c.name << ": pixel " << x << "," << y << " is "
                        << ColourText(to.At(x, y)) << ", not that of row " << source << ", "
                        << ColourText(from.At(x, source));
          // Ends the outer loop too, which `break` alone would not, so a case reports only its
          // first wrong pixel.
          y = to.height;
          break;
        }
    }
  }
}

TEST(PngPage, BeginAndEndRefuseWhatDoesNotFit) {
  PcFont font;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, false, &font);
  const struct {
    const char* name;
    int scale, columns;
    // Given to Begin in place of a real count. At 16 rows a cell and scale 8, 1 << 24 text rows
    // make 2^31 pixels, one more than the largest height Begin accepts.
    int64_t counted;
    std::string bytes;  // played after Begin
    std::string error;
  } cases[] = {
      {"scale 0", 0, 80, 1, "", "the scale must be 1 to 8"},
      {"scale 9", 9, 80, 1, "", "the scale must be 1 to 8"},
      {"no rows", 1, 80, 0, "", "an image of 80 by 0 cells cannot be a PNG"},
      {"taller than PNG", 8, 80, int64_t{1} << 24, "",
       "an image of 80 by 16777216 cells cannot be a PNG"},
      {"more rows than counted", 1, 80, 1, "a" CRLF "b", "more text rows drawn than the 1 counted"},
      {"fewer rows than counted", 1, 80, 3, "a" CRLF "b",
       "only 2 of the 3 text rows counted were drawn"},
  };
  for (const auto& c : cases) {
    std::string png, error;
    StringPngSink sink(&png);
    PngPage page(&font, c.scale, "korvaview test", &sink);
    // A wrong size is refused here. A wrong row count shows only in End, because ShowRow returns
    // nothing and can only keep its error for later.
    if (page.Begin(c.columns, c.counted, false, &error)) {
      PlayFile(c.bytes, &page);
      EXPECT_FALSE(page.End(&error)) << c.name;
    }
    // One check serves both paths, as Begin and End write to the same string.
    EXPECT_EQ(error, c.error) << c.name;
  }
}
