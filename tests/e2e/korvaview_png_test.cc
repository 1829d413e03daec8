// korvaview --png end to end: the image the program writes, decoded with
// libpng, checked pixel by pixel against the cells of the caller's screen,
// the palette and the installed font's own glyphs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "outputs/image_test_helpers.h"
#include "screen/screen.h"
#include "test_helpers.h"
#include "vocab/colours.h"

namespace {

// Each image test writes a small .ans file to a temporary directory, runs the program on it,
// decodes the PNG and compares pixels. The main test feeds the same bytes to a Screen in the test
// process, so Difference can work out the wanted colour of every pixel from cells and font. Two
// further image tests name their expected colours directly. The rest check exit codes, messages
// and the SAUCE byline as text, partly through a terminal session.
const std::string kView = KORVAVIEW_PATH;

// Every pixel of `image` from its top, for the rows of `screen` down to
// `rows`: the cell's foreground where the glyph has a pixel, its background
// elsewhere, each pixel `scale` by `scale`. The first difference, or empty.
std::string Difference(const DecodedImage& image, const Screen& screen, int rows,
                       const PcFont& font, int scale) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < screen.columns(); ++c) {
      // The cell's colours are taken as they stand, so bold, blink and iCE must already be settled
      // by the Screen the caller built.
      const Cell& cell = screen.At(r, c);
      for (int y = 0; y < font.height() * scale; ++y)
        for (int x = 0; x < font.width() * scale; ++x) {
          // Dividing by the scale maps a block of image pixels back to one glyph pixel. At scale 2
          // in an 8-pixel font, x = 5 in the second column reads glyph pixel 2 and image pixel 1 *
          // 8 * 2 + 5 = 21.
          bool on = font.On(cell.byte, x / scale, y / scale);
          Rgb want = kPalette[on ? cell.foreground : cell.background];
          Rgb seen = image.At(c * font.width() * scale + x, r * font.height() * scale + y);
          if (!(seen == want))
            return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                   ", pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                   ColourText(seen) + " instead of " + ColourText(want);
        }
    }
  return {};
}

// One input with two descriptions that must agree: `options` is what the program is told, while
// font, nine_columns, ice and scale tell the test how to build its own expectation. Changing one
// side alone makes the case fail.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<std::string> options;
  PcFontKind font;
  bool nine_columns;
  bool ice;
  int scale;
  // The image ends at the last row written, wherever the cursor stops: the first case homes the
  // cursor and still has 25 rows. Spaces on a coloured background count as well, as in the last
  // case.
  int rows;  // of text in the image
};

}  // namespace

TEST(KorvaviewPng, TheImageIsTheCallersScreenInThePcsFont) {
  const Case cases[] = {
      {"colours in both corners",
       ESC "[41;33mA" ESC "[25;80H" ESC "[44;1;37mZ" ESC "[1;1H",
       {},
       PcFontKind::kVga8x16,
       false,
       false,
       1,
       25},
      {"bright backgrounds with iCE colours",
       ESC "[5;44;31mice" ESC "[0;5;40m!" ESC "[0m",
       {"--ice"},
       PcFontKind::kVga8x16,
       false,
       true,
       1,
       1},
      {"blink without iCE shows its visible phase",
       ESC "[5;32mblink",
       {},
       PcFontKind::kVga8x16,
       false,
       false,
       1,
       1},
      {"box drawing in 9-pixel cells",
       "\xda\xc4\xc4\xc2\xc4\xbf\r\n\xb3 a \xb3\xb3\r\n\xc0\xc4\xc4\xc1\xc4\xd9\xdb\xdb",
       {"--font-width", "9"},
       PcFontKind::kVga9x16,
       true,
       false,
       1,
       3},
      {"an underscore above a coloured row",
       "under_score\r\n" ESC "[44m" + std::string(20, ' ') + ESC "[0m",
       {"--scale", "2"},
       PcFontKind::kVga8x16,
       false,
       false,
       2,
       2},
  };
  for (const Case& c : cases) {
    PcFont font;
    LOAD_INSTALLED_FONT_OR_SKIP(c.font, c.nine_columns, &font);
    TempDir dir;
    dir.Write("in.ans", c.bytes);
    std::vector<std::string> args = {"--png", "-o", "out.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.ans");
    RunResult r = RunProgram(kView, args, dir.path());
    // An assertion here ends the whole test, later cases included, while the EXPECT checks below
    // let the loop go on.
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodePng(dir.Read("out.png"), &image, &error)) << c.what << ": " << error;
    EXPECT_EQ(image.width, 80 * font.width() * c.scale) << c.what;
    EXPECT_EQ(image.height, c.rows * font.height() * c.scale) << c.what;
    // With ice set, the blink attribute selects a bright background instead: "5;44" gives light
    // blue, not blinking blue.
    Screen screen(80, 25, c.ice);
    screen.Write(c.bytes);
    // Difference walks c.rows rows without looking at the image's height, so a wrong height is
    // reported above and the pixels are not read.
    if (image.height == c.rows * font.height() * c.scale) {
      EXPECT_EQ(Difference(image, screen, c.rows, font, c.scale), "") << c.what;
    }
  }
}

// No Screen takes part in the expectation here, so the colours are checked independently of how
// Screen reads the sequences.
TEST(KorvaviewPng, TheCornersHoldThePalettesColours) {
  PcFont font;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga8x16, false, &font);
  TempDir dir;
  // Full blocks, so that a whole cell is one colour.
  dir.Write("in.ans", ESC "[31m\xdb" ESC "[25;80H" ESC "[1;34m\xdb" ESC "[H");
  RunResult r = RunProgram(kView, {"--png", "-o", "out.png", "in.ans"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodePng(dir.Read("out.png"), &image, &error)) << error;
  // 80 columns of 8 pixels and 25 rows of 16. These are assertions because the fixed coordinates
  // below lie inside only an image of this size.
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(ColourText(image.At(0, 0)), ColourText(kPalette[kRed]));
  EXPECT_EQ(ColourText(image.At(639, 399)), ColourText(kPalette[kLightBlue]));
  // Pixel (320, 200) is the top left of column 41, row 13, a cell the input never touches.
  EXPECT_EQ(ColourText(image.At(320, 200)), ColourText(kPalette[kBlack]));
}

TEST(KorvaviewPng, SauceSetsTheWidthTheFontAndIceColours) {
  PcFont font;
  LOAD_INSTALLED_FONT_OR_SKIP(PcFontKind::kVga9x16, true, &font);
  // A record: 132 columns, iCE colours, 9-pixel letter spacing, IBM VGA.
  SauceFields fields;
  fields.width = 132;
  // 5 is 1 for iCE colours plus 4, which is the letter spacing value 2 (9 pixels) shifted left by
  // one bit.
  fields.flags = 5;
  fields.font = "IBM VGA";
  std::string record = SauceRecordBytes(fields);
  ASSERT_EQ(record.size(), 128u);
  TempDir dir;
  // The 132 x's exactly fill the first row, so the "!" lands in the second. The \x1a ends the art,
  // and the record follows it.
  dir.Write("in.ans", std::string(132, 'x') +
                          ESC
                          "[5;41m!"
                          "\x1a" +
                          record);
  RunResult r = RunProgram(kView, {"--png", "-o", "out.png", "in.ans"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodePng(dir.Read("out.png"), &image, &error)) << error;
  EXPECT_EQ(image.width, 132 * 9);
  EXPECT_EQ(image.height, 2 * 16);  // no wrap of the 132 x's, then the "!"
  // This is pixel (1, 1) of the "!" cell, near its corner where the glyph leaves the background
  // visible. Plain red would mean that the 5 was taken as blink.
  EXPECT_EQ(ColourText(image.At(1, 16 + 1)), ColourText(kPalette[kLightRed]));  // iCE
  // --no-sauce: 80 columns, 8 pixels, blink.
  r = RunProgram(kView, {"--png", "--no-sauce", "-o", "out.png", "in.ans"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(DecodePng(dir.Read("out.png"), &image, &error)) << error;
  // 640 is 80 * 8, so this one number shows that both the record's width and its letter spacing
  // were ignored: 80 * 9 would be 720 and 132 * 8 would be 1056.
  EXPECT_EQ(image.width, 640);
}

TEST(KorvaviewPng, BadFontsScalesAndOutputsEndWithAMessage) {
  TempDir dir;
  dir.Write("in.ans", "x");
  // This file can be opened but not parsed, a different failure from the missing font's.
  dir.Write("text.ttf", "not a font at all");
  const struct {
    std::vector<std::string> args;
    std::string err_start;
  } cases[] = {
      {{"--png", "--font", "missing.ttf", "-o", "out.png", "in.ans"}, "korvaview: missing.ttf: "},
      {{"--png", "--font", "text.ttf", "-o", "out.png", "in.ans"}, "korvaview: text.ttf: "},
      {{"--png", "--scale", "9", "-o", "out.png", "in.ans"},
       "korvaview: --scale wants a number from 1 to 8\n"},
      {{"--png", "--scale", "0", "-o", "out.png", "in.ans"},
       "korvaview: --scale wants a number from 1 to 8\n"},
      {{"--png", "--font-width", "10", "-o", "out.png", "in.ans"},
       "korvaview: --font-width wants 8 or 9\n"},
  };
  for (const auto& c : cases) {
    RunResult r = RunProgram(kView, c.args, dir.path());
    // args[2] is the rejected value in each case, which identifies it in the failure message.
    EXPECT_EQ(r.status, 2) << c.args[2];
    // Only the start is compared, because the reason after a font's name is left open. The option
    // messages are given up to their newline.
    EXPECT_EQ(r.err.substr(0, c.err_start.size()), c.err_start) << r.err;
    // The directory is shared by all cases, so a file left by one would also fail those after it.
    EXPECT_FALSE(dir.Exists("out.png")) << c.args[2];
  }
  // An image is no text for a terminal.
  TerminalSession t(kView, {"--png", "in.ans"}, dir.path());
  EXPECT_EQ(t.Wait(), 2);
  EXPECT_NE(t.screen().find("give -o FILE"), std::string::npos) << t.screen();
}

TEST(KorvaviewSauce, InfoListsTheRecordAndBrokenOnesAreIgnoredWithANotice) {
  TempDir dir;
  auto record = [](std::string_view title, std::string_view date, uint16_t width) {
    SauceFields fields;
    fields.title = title;
    fields.author = "Jane";
    fields.group = "Group";
    fields.date = date;
    fields.width = width;
    return SauceRecordBytes(fields);
  };
  // The title carries a real clear-screen sequence. Every output below must show it as the visible
  // text \x1B[2J and never pass the escape byte on.
  dir.Write("good.ans", "art\x1a" + record("A \x1b[2J title", "20261220", 80));
  // Month 13 and day 40 make the date impossible; the rest of the record is well formed.
  dir.Write("broken.ans", "art\x1a" + record("Broken", "20261340", 80));
  dir.Write("none.ans", "art");
  RunResult r = RunProgram(kView, {"--info", "good.ans", "broken.ans", "none.ans"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  // The comparison stops before "file size", so the lines from there on are not pinned.
  EXPECT_EQ(r.out.substr(0, r.out.find("file size")),
            "file: good.ans\ntitle: A \\x1B[2J title\nauthor: Jane\ngroup: Group\n"
            "date: 2026-12-20\n");
  EXPECT_NE(
      r.out.find("\nfile: broken.ans\nsauce: broken: SAUCE record: date 20261340 is no date\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nfile: none.ans\nsauce: none\n"), std::string::npos) << r.out;
  // Shown, a broken record is not used, and says so once.
  r = RunProgram(kView, {"--text", "broken.ans"}, dir.path());
  // The art is still shown, without the \x1a or the record, and gains a final newline. The notice
  // goes to stderr, so redirected output holds the art alone.
  EXPECT_EQ(r.out, "art\n");
  // Comparing the whole of stderr is what proves that the notice appears once.
  EXPECT_EQ(r.err,
            "korvaview: broken.ans: SAUCE record: date 20261340 is no date; the record is "
            "not used\n");
  // The byline heads the file in the page, printable.
  r = RunProgram(kView, {"--html", "good.ans"}, dir.path());
  EXPECT_NE(r.out.find("<p class=\"sauce\">A \\x1B[2J title, by Jane, Group, 2026-12-20</p>"),
            std::string::npos);
  // And a line in bold above the file's first row for a terminal, also
  // above its last screen when the view waits.
  const std::string heading = "\x1b[0;1mA \\x1B[2J title, by Jane, Group, 2026-12-20\x1b[0m\n";
  r = RunProgram(kView, {"--terminal", "good.ans"}, dir.path());
  // The 7 extra characters are the start of the first row's colour sequence, so nothing may stand
  // between the heading and the art.
  EXPECT_EQ(r.out.substr(0, heading.size() + 7), heading + "\x1b[0;37;") << r.out;
  TerminalSession t(kView, {"good.ans"}, dir.path());
  EXPECT_EQ(t.Wait(), 0);
  // The terminal turns the heading's newline into \r\n, hence the different ending from the piped
  // run above.
  EXPECT_NE(t.screen().find("A \\x1B[2J title, by Jane, Group, 2026-12-20\x1b[0m\r\n"),
            std::string::npos)
      << t.screen();
}

// Every screen is drawn in the PC's code page 437: a font name that asks for
// another says so once, whichever output; one that asks for 437 or for none
// says nothing, and neither does a record that is not used.
TEST(KorvaviewSauce, ACodePageOtherThanThePcsIsTold) {
  const struct {
    std::string_view font;
    std::string notice;
  } cases[] = {
      {"IBM VGA 866", "the SAUCE record asks for code page 866; drawn in code page 437"},
      {"IBM EGA43 850", "the SAUCE record asks for code page 850; drawn in code page 437"},
      {"IBM VGA50 865", "the SAUCE record asks for code page 865; drawn in code page 437"},
      // The record's bytes are printable in the notice.
      {"IBM VGA \x1b[2J", "the SAUCE record asks for code page \\x1B[2J; drawn in code page 437"},
      {"IBM VGA 437", ""},
      {"IBM VGA", ""},
      {"IBM VGA50", ""},  // a font of its own, no code page 50
      {"Amiga Topaz 2+", ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    SauceFields fields;
    fields.font = c.font;
    dir.Write("in.ans", "art\x1a" + SauceRecordBytes(fields));
    std::string err = c.notice.empty() ? "" : "korvaview: in.ans: " + c.notice + "\n";
    for (const char* format : {"--text", "--html", "--terminal"}) {
      RunResult r = RunProgram(kView, {format, "in.ans"}, dir.path());
      EXPECT_EQ(r.status, 0) << c.font << " " << format;
      EXPECT_EQ(r.err, err) << c.font << " " << format;
    }
    EXPECT_EQ(RunProgram(kView, {"--text", "--no-sauce", "in.ans"}, dir.path()).err, "") << c.font;
  }
  // Real art's font names ask for the PC's code page or none.
  REAL_ART_FILES_OR_SKIP(files);
  for (const std::string& file : files) {
    RunResult r = RunProgram(kView, {"--text", file}, "/tmp");
    EXPECT_EQ(r.err.find("code page"), std::string::npos) << file << "\n" << r.err;
  }
}
