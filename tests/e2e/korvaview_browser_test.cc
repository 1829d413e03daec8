// korvaview's page in a real browser: a fixture is rendered by headless
// Chromium, and the screenshot must show the palette's colours at the cells
// where the display file put them.
//
// Chromium is looked for as $KORVA_CHROMIUM, then as chromium or
// chromium-browser on the PATH. Without one the test is skipped, unless
// KORVA_REQUIRE_BROWSER is set (as CI sets it): then it fails.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "outputs/image_test_helpers.h"
#include "screen/screen.h"
#include "test_helpers.h"
#include "vocab/colours.h"

namespace {

std::string FindChromium() {
  if (const char* set = getenv("KORVA_CHROMIUM")) return set;
  const char* path = getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    for (const char* name : {"chromium", "chromium-browser"}) {
      std::string candidate = dir + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
  return "";
}

bool Near(Rgb a, Rgb b) {
  auto close = [](int x, int y) { return x - y <= 8 && y - x <= 8; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// The page at `page` in headless Chromium, as a screenshot.
void Screenshot(const std::string& chromium, const TempDir& dir, const std::string& page,
                DecodedImage* image) {
  std::vector<std::string> args = {"--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--hide-scrollbars",
                                   "--force-device-scale-factor=1",
                                   "--user-data-dir=" + dir / "profile",
                                   "--window-size=1000,800",
                                   "--screenshot=" + dir / "shot.png",
                                   "file://" + dir / page};
  // Chromium will not start as root without it; as any other user its
  // sandbox stays on.
  if (geteuid() == 0) args.insert(args.begin(), "--no-sandbox");
  RunResult shot = RunProgram(chromium, args, dir.path(), "", {.seconds = 90});
  ASSERT_EQ(shot.status, 0) << shot.err;
  std::string error;
  ASSERT_TRUE(DecodePng(dir.Read("shot.png"), image, &error)) << error << "\n" << shot.err;
}

struct Box {
  int left, right, top, bottom;
};

// The screen is the box of pure black: its 8-pixel padding is black
// whatever the cells hold, and the page around it is not.
Box BlackBox(const DecodedImage& image) {
  Box box{image.width, -1, image.height, -1};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      Rgb p = image.At(x, y);
      if (p.r == 0 && p.g == 0 && p.b == 0) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
  return box;
}

}  // namespace

TEST(KorvaviewBrowser, TheScreenshotShowsTheColoursInTheirCells) {
  std::string chromium = FindChromium();
  if (chromium.empty()) {
    if (getenv("KORVA_REQUIRE_BROWSER")) FAIL() << "no chromium found";
    GTEST_SKIP() << "no chromium found; set KORVA_CHROMIUM";
  }
  TempDir dir;
  // Cells of solid colour: spaces on a background, and full blocks (219) in
  // a foreground, at the corners, the middle and the edges of the screen, on
  // a VT100-style terminal, which knows every colour here and scrolls at no
  // last column.
  const struct {
    int row, column;  // from 1
    std::string sequence;
    unsigned char byte;
    Rgb colour;
  } cells[] = {
      {1, 1, ESC "[41m", ' ', kPalette[1]},                       // red behind
      {1, 80, ESC "[44m", ' ', kPalette[4]},                      // blue behind, in the last column
      {3, 10, ESC "[1;33m", 0xDB, kPalette[11]},                  // bold brown is yellow
      {5, 40, ESC "[0;32m", 0xDB, kPalette[2]},                   // green
      {8, 20, ESC "[0;7;36m", ' ', kPalette[6]},                  // reversed: cyan behind
      {12, 41, ESC "[0;105m", ' ', kPalette[13]},                 // bright magenta behind
      {13, 60, ESC "[0;38;5;208m", 0xDB, Rgb{0xFF, 0x87, 0x00}},  // xterm's orange, as given
      {20, 5, ESC "[0;47m", ' ', kPalette[7]},                    // light grey behind
      {25, 1, ESC "[0;1;37m", 0xDB, kPalette[15]},                // white, in the last row
      {25, 79, ESC "[0;46m", ' ', kPalette[6]},                   // cyan behind
  };
  std::string display;
  for (const auto& c : cells) {
    // Three cells wide, so that a cell's centre lies well inside.
    display += ESC "[" + std::to_string(c.row) + ";" + std::to_string(c.column) + "H" + c.sequence;
    display += std::string(c.column == 80 ? 1 : 2, static_cast<char>(c.byte)) + ESC "[0m";
  }
  dir.Write("cells.ans", display);
  RunResult r =
      RunProgram(KORVAVIEW_PATH,
                 {"--terminal-kind=vt100", "--html", "-o", "cells.html", "cells.ans"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;

  DecodedImage image;
  Screenshot(chromium, dir, "cells.html", &image);
  if (HasFatalFailure()) return;
  Box box = BlackBox(image);
  ASSERT_GE(box.right, 0) << "no screen in the screenshot";
  const int kPadding = 8;
  double cell_width = (box.right + 1 - box.left - 2 * kPadding) / 80.0;
  double cell_height = (box.bottom + 1 - box.top - 2 * kPadding) / 25.0;
  ASSERT_GT(cell_width, 4);
  ASSERT_GT(cell_height, 8);
  for (const auto& c : cells) {
    int x = static_cast<int>(box.left + kPadding + (c.column - 0.5) * cell_width);
    int y = static_cast<int>(box.top + kPadding + (c.row - 0.5) * cell_height);
    Rgb seen = image.At(x, y);
    EXPECT_TRUE(Near(seen, c.colour)) << "row " << c.row << ", column " << c.column << ": "
                                      << ColourText(seen) << " instead of " << ColourText(c.colour);
  }
  // And black where nothing was drawn.
  EXPECT_TRUE(Near(image.At(static_cast<int>(box.left + kPadding + 30.5 * cell_width),
                            static_cast<int>(box.top + kPadding + 17.5 * cell_height)),
                   kPalette[0]));
}

// With the PC's font in the page, each cell is 8 by 16 CSS pixels and each
// pixel of it as the font draws it: an underscore stays visible above a
// coloured row, and full blocks side by side meet without a seam.
TEST(KorvaviewBrowser, EachCellIsTheFontsCellPixelForPixel) {
  std::string chromium = FindChromium();
  if (chromium.empty()) {
    if (getenv("KORVA_REQUIRE_BROWSER")) FAIL() << "no chromium found";
    GTEST_SKIP() << "no chromium found; set KORVA_CHROMIUM";
  }
  PcFont font;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, false, &font);
  const std::string display = "under_score [ok]\r\n" ESC "[44m" + std::string(16, ' ') +
                              ESC "[0m\r\n\r\n" ESC "[31m" + std::string(10, '\xdb') +
                              ESC "[0m \xc4\xc4\xc5\xc4 \xb0\xb1\xb2" ESC "[1;33mAbgjy" ESC "[0m";
  TempDir dir;
  dir.Write("cells.ans", display);
  RunResult r =
      RunProgram(KORVAVIEW_PATH,
                 {"--terminal-kind=vt100", "--html", "-o", "cells.html", "cells.ans"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  DecodedImage image;
  Screenshot(chromium, dir, "cells.html", &image);
  if (HasFatalFailure()) return;
  Box box = BlackBox(image);
  const int kPadding = 8;
  ASSERT_EQ(box.right + 1 - box.left, 80 * 8 + 2 * kPadding);
  ASSERT_EQ(box.bottom + 1 - box.top, 25 * 16 + 2 * kPadding);
  Screen screen;
  screen.Write(display);
  int wrong = 0;
  std::string first;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 40; ++column) {
      const Cell& cell = screen.At(row, column);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
          Rgb want = kPalette[font.On(cell.byte, x, y) ? cell.foreground : cell.background];
          Rgb seen =
              image.At(box.left + kPadding + column * 8 + x, box.top + kPadding + row * 16 + y);
          if (Near(seen, want)) continue;
          if (wrong++ == 0)
            first = "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                    ", pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                    ColourText(seen) + " instead of " + ColourText(want);
        }
    }
  EXPECT_EQ(wrong, 0) << first;
}
