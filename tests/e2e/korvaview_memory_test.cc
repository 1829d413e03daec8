// korvaview's page and image of a source held in memory, as an editor holds
// its unsaved text: the same bytes as korvaview writes of that text saved
// to disk, with includes from the file system given, and within the same
// bounds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "screen/terminal_rules.h"
#include "test_helpers.h"
#include "viewer/text_preview.h"

namespace {

const std::string kView = KORVAVIEW_PATH;

// Serves as part.inc in each case that names no include of its own, and as the saved version that
// the second test then replaces.
const char kIncludeText[] = "[LIGHTGREEN]from the include" CRLF;

// One source with the same settings given twice, as korvaview's arguments and as a change to
// PreviewOptions. The two must stay in step: a setting in only one of them makes the outputs
// differ for a reason that has nothing to do with the preview.
struct Case {
  const char* what;
  std::string source;
  std::vector<std::string> args;             // korvaview's, before the file
  std::function<void(PreviewOptions*)> set;  // the same, for the preview in memory
  // Comes last and has a default, so that a case may leave it out of its braces.
  std::string include = kIncludeText;        // part.inc, on disk and in memory
};

std::vector<Case> Cases() {
  return {
      {"codes, colours and two screens",
       "[CLS][YELLOW]Hello [USERNAME][PAUSE]" CRLF "[CLS][RED]second" CRLF,
       {},
       [](PreviewOptions*) {}},
      {"an include",
       "before" CRLF "[INCLUDE part.inc]" CRLF "after" CRLF,
       {},
       [](PreviewOptions*) {}},
      {"an include not found", "[INCLUDE none.inc]" CRLF "after" CRLF, {}, [](PreviewOptions*) {}},
      {"a caller's value, the screen's size and the scale",
       "[USERNAME] on [CITY]" CRLF,
       {"--set", "USERNAME=Ann", "--columns=40", "--rows=10", "--scale=2"},
       [](PreviewOptions* o) {
         // CITY is left unset on both sides, so this case also compares what each shows for a
         // value the caller lacks.
         o->profile.Set("USERNAME", "Ann");
         o->setup.columns = 40;
         o->setup.rows = 10;
         o->scale = 2;
       }},
      {"ANSI codes off",
       "[RED]red[GOTOXY(5,5)]there" CRLF,
       {"--no-ansi"},
       [](PreviewOptions* o) { o->ansi = false; }},
      {"the vt100 kind",
       "[GOTOXY(80,1)]"
       "\x1b[38;5;200mX" CRLF,
       {"--terminal-kind=vt100"},
       [](PreviewOptions* o) { o->terminal = kVt100Terminal; }},
  };
}

// The case's own changes are applied last, on top of the defaults. `set` must hold a function,
// since calling an empty one throws; a case with nothing to change gives a lambda that does
// nothing.
PreviewOptions OptionsFor(const Case& c, const std::string& name) {
  PreviewOptions options;
  options.files = {name};
  c.set(&options);
  return options;
}

}  // namespace

TEST(KorvaviewInMemory, ThePageAndImageAreKorvaviewsOfTheTextSaved) {
  for (const Case& c : Cases()) {
    // A new directory for each case, so that no out.png from the case before can be compared by
    // mistake.
    TempDir dir;
    dir.Write("screen.src", c.source);
    dir.Write("part.inc", c.include);
    MemoryFileSystem files;
    files.Add("part.inc", c.include);
    PreviewOptions options = OptionsFor(c, "screen.src");

    std::vector<std::string> html_args = {"--source", "--html"};
    html_args.insert(html_args.end(), c.args.begin(), c.args.end());
    html_args.push_back("screen.src");
    RunResult html = RunProgram(kView, html_args, dir.path());
    ASSERT_EQ(html.status, 0) << c.what << "\n" << html.err;
    std::string page, error;
    ASSERT_TRUE(PreviewPage(c.source, options, &files, &page, &error)) << c.what << ": " << error;
    EXPECT_EQ(page, html.out) << c.what;

    std::vector<std::string> png_args = {"--source", "--png", "-o", "out.png"};
    png_args.insert(png_args.end(), c.args.begin(), c.args.end());
    png_args.push_back("screen.src");
    RunResult png = RunProgram(kView, png_args, dir.path());
    ASSERT_EQ(png.status, 0) << c.what << "\n" << png.err;
    std::string image;
    ASSERT_TRUE(PreviewImage(c.source, options, &files, &image, &error)) << c.what << ": " << error;
    // Compared inside EXPECT_TRUE, so that a mismatch prints the case's name and not two binary
    // images.
    EXPECT_TRUE(image == dir.Read("out.png")) << c.what;
  }
}

// The includes are the file system's, not the disk's: an editor's unsaved
// include shows, as korvaview shows it once it is saved.
TEST(KorvaviewInMemory, IncludesComeFromTheFileSystemGiven) {
  const std::string source = "[INCLUDE part.inc]" CRLF;
  const std::string unsaved = "[LIGHTRED]not saved yet" CRLF;
  TempDir dir;
  dir.Write("screen.src", source);
  dir.Write("part.inc", kIncludeText);
  RunResult saved = RunProgram(kView, {"--source", "--html", "screen.src"}, dir.path());
  ASSERT_EQ(saved.status, 0) << saved.err;
  dir.Write("part.inc", unsaved);
  RunResult changed = RunProgram(kView, {"--source", "--html", "screen.src"}, dir.path());
  ASSERT_EQ(changed.status, 0) << changed.err;
  // Shows that the include reaches the page at all. If both runs gave the same page, the
  // comparison below would hold even for a preview that ignored the include's text.
  ASSERT_NE(saved.out, changed.out);

  MemoryFileSystem files;
  files.Add("part.inc", unsaved);
  PreviewOptions options;
  options.files = {"screen.src"};
  std::string page, error;
  ASSERT_TRUE(PreviewPage(source, options, &files, &page, &error)) << error;
  EXPECT_EQ(page, changed.out);
  EXPECT_NE(page.find("not saved yet"), std::string::npos);
}

// Past a bound, nothing is given and the reason is korvaview's own words.
TEST(KorvaviewInMemory, TheBoundsAreKorvaviewsAndSayWhy) {
  std::string many_screens;
  // The source comes to just 3,290 bytes (10 lines of 15, 90 of 16 and 100 of 17), so it is the
  // page made of it that passes the 20,000 below, not the text read.
  for (int i = 0; i < 200; ++i) many_screens += "[CLS]screen " + std::to_string(i) + CRLF;
  TempDir dir;
  dir.Write("screen.src", many_screens);
  MemoryFileSystem files;
  PreviewOptions options;
  options.files = {"screen.src"};

  options.max_output = 20000;
  RunResult html =
      RunProgram(kView, {"--source", "--html", "--max-output=20000", "screen.src"}, dir.path());
  ASSERT_EQ(html.status, 2);
  // Starts out filled, so that the empty string expected below proves that a failed call clears
  // it.
  std::string page = "old", error;
  EXPECT_FALSE(PreviewPage(many_screens, options, &files, &page, &error));
  // The preview's error is the bare reason; the program's name before it and the line end after it
  // are added here to match what korvaview prints.
  EXPECT_EQ("korvaview: " + error + "\n", html.err);
  EXPECT_EQ(page, "");

  // A single screen of 640 by 400 is already 256,000 pixels. max_output keeps its 20,000 from
  // above, though this command line does not pass it, so the messages agree only if the preview
  // reports the pixel bound.
  options.max_pixels = 100000;
  RunResult png =
      RunProgram(kView, {"--source", "--png", "-o", "out.png", "--max-pixels=100000", "screen.src"},
                 dir.path());
  ASSERT_EQ(png.status, 2);
  std::string image = "old";
  // Emptied so that the page's message cannot stand in for one the image call failed to set.
  error.clear();
  EXPECT_FALSE(PreviewImage(many_screens, options, &files, &image, &error));
  EXPECT_EQ("korvaview: " + error + "\n", png.err);
  EXPECT_EQ(image, "");
}
