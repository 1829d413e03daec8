// korvaview end to end on colours beyond the 16: the kinds that show them
// give them to the page, the image and the terminal output as given; the
// others, and the text output, stay in the 16.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "outputs/image_test_helpers.h"
#include "test_helpers.h"
#include "vocab/colours.h"

namespace {

const std::string kView = KORVAVIEW_PATH;

// The colour type of a PNG, from its header: 2 RGB, 3 a palette.
int PngColourType(const std::string& png) {
  return png.size() > 25 ? static_cast<unsigned char>(png[25]) : -1;
}

struct Case {
  const char* kind;
  std::string bytes;  // a full block, then a blank, in the colours looked for
  Rgb ink, paper;     // of the block, and of the blank
  // What the page and the terminal output hold for them; empty for none.
  std::string page_style, terminal_sgr;
};

}  // namespace

TEST(KorvaviewColours, ColoursBeyondTheSixteenShowInThePageTheImageAndTheTerminalOutput) {
  PcFont font;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, false, &font);
  const std::string xterm = ESC "[38;5;196m\xdb" ESC "[48;2;1;2;3m " ESC "[0m";
  const std::string pablo = ESC "[1;255;0;0t\xdb" ESC "[0;1;2;3t " ESC "[0m";
  const Case cases[] = {
      {"vt100",
       xterm,
       {255, 0, 0},
       {1, 2, 3},
       "style=\"color:#ff0000;background:#010203\"",
       ESC "[38;5;196;48;2;1;2;3m "},
      {"canvas",
       pablo,
       {255, 0, 0},
       {1, 2, 3},
       "style=\"color:#ff0000;background:#010203\"",
       ESC "[38;2;255;0;0;48;2;1;2;3m "},
      // The nearest of the 16, in the kinds that know only those.
      {"dos", xterm, kPalette[kLightGrey], kPalette[kBlack], "", ""},
      {"vt100", pablo, kPalette[kLightGrey], kPalette[kBlack], "", ""},
  };
  for (const Case& c : cases) {
    std::string kind = std::string("--terminal-kind=") + c.kind;
    std::string what = kind + " " + Hex(c.bytes);
    TempDir dir;
    dir.Write("in.ans", c.bytes);
    RunResult page = RunProgram(kView, {"--html", kind, "in.ans"}, dir.path());
    ASSERT_EQ(page.status, 0) << what << ": " << page.err;
    RunResult terminal = RunProgram(kView, {"--terminal", kind, "in.ans"}, dir.path());
    ASSERT_EQ(terminal.status, 0) << what << ": " << terminal.err;
    RunResult image = RunProgram(kView, {"--png", "-o", "out.png", kind, "in.ans"}, dir.path());
    ASSERT_EQ(image.status, 0) << what << ": " << image.err;
    RunResult text = RunProgram(kView, {"--text", kind, "in.ans"}, dir.path());
    ASSERT_EQ(text.status, 0) << what << ": " << text.err;
    if (c.page_style.empty()) {
      EXPECT_EQ(page.out.find("style=\""), std::string::npos) << what;
      EXPECT_EQ(terminal.out.find(";38;"), std::string::npos) << what;
      EXPECT_EQ(terminal.out.find("[38;"), std::string::npos) << what;
    } else {
      EXPECT_NE(page.out.find(c.page_style), std::string::npos) << what;
      EXPECT_NE(terminal.out.find(c.terminal_sgr), std::string::npos) << Hex(terminal.out);
    }
    // The image is RGB only where a cell needs it, so that the others' are
    // as they were.
    std::string png = dir.Read("out.png");
    EXPECT_EQ(PngColourType(png), c.page_style.empty() ? 3 : 2) << what;
    DecodedImage decoded;
    std::string error;
    ASSERT_TRUE(DecodePng(png, &decoded, &error)) << what << ": " << error;
    EXPECT_EQ(ColourText(decoded.At(3, 7)), ColourText(c.ink)) << what;
    EXPECT_EQ(ColourText(decoded.At(font.width() + 3, 7)), ColourText(c.paper)) << what;
    // The text output has no colours at all.
    EXPECT_EQ(text.out, "\u2588\n") << what;
  }
}
