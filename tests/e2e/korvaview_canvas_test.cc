// korvaview --terminal-kind=canvas end to end: the page that grows where a
// terminal scrolls, its cursor moves counted from its top, ESC [2J starting
// it anew, its bound, the terminal view of a tall page, and the image
// stretched as a 4:3 display showed it when the SAUCE record asks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "outputs/image_test_helpers.h"
#include "screen/screen.h"
#include "test_helpers.h"

namespace {

const std::string kView = KORVAVIEW_PATH;
const std::string kCanvasKind = "--terminal-kind=canvas";

// "row 1" to "row `count`", each with a line end.
std::string Rows(int count) {
  std::string rows;
  for (int i = 1; i <= count; ++i) rows += "row " + std::to_string(i) + CRLF;
  return rows;
}

// The text korvaview shows of `bytes` with `options`.
std::string TextOf(const TempDir& dir, const std::string& bytes,
                   const std::vector<std::string>& options) {
  dir.Write("in.ans", bytes);
  std::vector<std::string> args = options;
  args.insert(args.end(), {"--text", "in.ans"});
  RunResult r = RunProgram(kView, args, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

}  // namespace

// The page grows a row where a screen would scroll, and a move to a place
// counts from the page's top, as ansilove draws it; on the DOS console the
// same bytes scroll and the move lands on the screen.
TEST(KorvaviewCanvas, ThePageGrowsAndItsPlacesCountFromItsTop) {
  TempDir dir;
  const std::string file = Rows(30) + ESC "[2;5HX" ESC "[33;3HY";
  std::string page;
  for (int i = 1; i <= 30; ++i) page += (i == 2 ? "row X" : "row " + std::to_string(i)) + "\n";
  page += "\n\n  Y\n";
  EXPECT_EQ(TextOf(dir, file, {kCanvasKind}), page);
  std::string screen = TextOf(dir, file, {"--terminal-kind=dos"});
  EXPECT_NE(screen.find("row 1\n"), std::string::npos);
  EXPECT_NE(screen.find("row 7\nrow X\n"), std::string::npos) << screen;
  // One page in the HTML, as tall as the art: nothing scrolled off its top.
  dir.Write("in.ans", file);
  RunResult r = RunProgram(kView, {kCanvasKind, "--html", "in.ans"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Occurrences(r.out, "<div class=\"screen\">"), 1u);
  EXPECT_EQ(r.out.find("scrolled off"), std::string::npos);
}

// ESC [2J starts the page anew: only the page drawn after the last clear
// shows, in every output, and a clear before anything is drawn shows
// nothing of its own.
TEST(KorvaviewCanvas, AClearStartsThePageAnew) {
  TempDir dir;
  const std::string file = Rows(40) + ESC "[44mgone" ESC "[2Jnew" CRLF "page" ESC "[2J" ESC
                                          "[2J"
                                          "last";
  EXPECT_EQ(TextOf(dir, file, {kCanvasKind}), "last\n");
  EXPECT_EQ(TextOf(dir, ESC "[2Jonly", {kCanvasKind}), "only\n");
  dir.Write("in.ans", file);
  RunResult r = RunProgram(kView, {kCanvasKind, "--html", "in.ans"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Occurrences(r.out, "<div class=\"screen\">"), 1u);
  EXPECT_EQ(r.out.find("gone"), std::string::npos);
  // A terminal shows each screen that a clear ends and something was drawn
  // on.
  r = RunProgram(kView, {"--terminal-kind=dos", "--html", "in.ans"}, dir.path());
  EXPECT_EQ(Occurrences(r.out, "<div class=\"screen\">"), 3u);
}

// A move far down grows the page no further than its bound, and past the
// bound the page scrolls: the text shows the bound's rows, the last where
// the move ended.
TEST(KorvaviewCanvas, ThePageStopsAtItsBound) {
  TempDir dir;
  const int64_t kRows = kMaxPageCells / 80;
  std::string text = TextOf(dir, "top" ESC "[99999;1Hz", {kCanvasKind});
  EXPECT_EQ(static_cast<int64_t>(Occurrences(text, "\n")), kRows);
  EXPECT_EQ(text.substr(0, 4), "top\n");
  EXPECT_EQ(text.substr(text.size() - 3), "\nz\n");
  // Two more rows past it: the top and the row under it leave.
  text = TextOf(dir, "top" ESC "[99999;1Hz" CRLF "a" CRLF "b", {kCanvasKind});
  EXPECT_EQ(static_cast<int64_t>(Occurrences(text, "\n")), kRows + 2);
  EXPECT_EQ(text.substr(text.size() - 8), "\n\nz\na\nb\n");
}

// On the terminal, a page taller than the screen is left as a long file's
// last screen is: its last rows, down to the one the cursor ends on.
TEST(KorvaviewCanvas, TheTerminalViewShowsThePagesLastScreenful) {
  TempDir dir;
  dir.Write("tall.ans", Rows(40) + ESC "[3;1HX");
  TerminalSession t(kView, {kCanvasKind, "tall.ans"}, dir.path(), {80, 25});
  EXPECT_EQ(t.Wait(), 0);
  EXPECT_TRUE(t.TerminalRestored());
  const std::string& s = t.screen();
  EXPECT_EQ(s.find("row 16" ESC), std::string::npos) << Hex(s);
  EXPECT_EQ(Occurrences(s, "row 17" ESC), 1u) << Hex(s);
  EXPECT_EQ(Occurrences(s, "row 40" ESC), 1u) << Hex(s);
  EXPECT_EQ(s.find("the caller's screen"), std::string::npos) << s;
}

// The image of a file whose record asks for the display's aspect ratio is
// 1.35 times as high, in the canvas alone, and only when the record is read.
TEST(KorvaviewCanvas, TheImageIsStretchedWhereTheRecordAsks) {
  const int kStretch = 1 << 3, kSquare = 2 << 3, kNinePixels = 2 << 1;
  const struct {
    const char* what;
    uint8_t flags;
    std::vector<std::string> options;
    int width, height;
  } cases[] = {
      {"stretched", kStretch, {kCanvasKind}, 640, 540},
      {"stretched, 9 pixels wide", kStretch | kNinePixels, {kCanvasKind}, 720, 540},
      {"stretched at scale 2", kStretch, {kCanvasKind, "--scale=2"}, 1280, 1080},
      {"square pixels asked", kSquare, {kCanvasKind}, 640, 400},
      {"no preference", 0, {kCanvasKind}, 640, 400},
      {"the record not read", kStretch, {kCanvasKind, "--no-sauce"}, 640, 400},
      {"a terminal's screen", kStretch, {"--terminal-kind=dos"}, 640, 400},
  };
  TempDir dir;
  SauceFields fields;
  fields.font = "IBM VGA";
  for (const auto& c : cases) {
    fields.flags = c.flags;
    dir.Write("in.ans", ESC "[25;1Hlast"
                            "\x1a" +
                            SauceRecordBytes(fields));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--png", "-o", "out.png", "in.ans"});
    RunResult r = RunProgram(kView, args, dir.path());
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodePng(dir.Read("out.png"), &image, &error)) << c.what << ": " << error;
    EXPECT_EQ(image.width, c.width) << c.what;
    EXPECT_EQ(image.height, c.height) << c.what;
  }
}

// Every real file is one page on the canvas, as ansilove draws one image of
// it, however long it is, wherever it moves the cursor and however often it
// clears.
TEST(KorvaviewCanvas, EveryRealFileIsOnePage) {
  REAL_ART_FILES_OR_SKIP(files);
  TempDir dir;
  for (const std::string& file : files) {
    RunResult r = RunProgram(kView, {kCanvasKind, "--html", "-n", "--no-sauce", file}, dir.path());
    ASSERT_EQ(r.status, 0) << file << ": " << r.err;
    EXPECT_EQ(Occurrences(r.out, "<div class=\"screen\">"), 1u) << file;
  }
}

// Real art whose record asks for the display's aspect ratio: its image in
// the canvas is its rows of 16 pixels, 1.35 times as high, rounded down, as
// ansilove draws it.
TEST(KorvaviewCanvas, RealArtThatAsksToBeStretchedIs) {
  REAL_ART_FILES_OR_SKIP(files);
  TempDir dir;
  int stretched = 0;
  for (const std::string& file : files) {
    RunResult info = RunProgram(kView, {"--info", file}, dir.path());
    if (info.out.find("aspect ratio: stretch\n") == std::string::npos ||
        info.out.find("font: IBM VGA\n") == std::string::npos)
      continue;
    ++stretched;
    RunResult text = RunProgram(kView, {kCanvasKind, "--text", file}, dir.path());
    RunResult r = RunProgram(kView, {kCanvasKind, "--png", "-o", "out.png", file}, dir.path());
    ASSERT_EQ(r.status, 0) << file << ": " << r.err;
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodePng(dir.Read("out.png"), &image, &error)) << file << ": " << error;
    int64_t rows = static_cast<int64_t>(Occurrences(text.out, "\n"));
    EXPECT_EQ(image.height, rows * 16 * 135 / 100) << file;
  }
  EXPECT_GE(stretched, 1);
}
