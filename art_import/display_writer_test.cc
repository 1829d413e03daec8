#include "art_import/display_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "art_import/display_checks.h"
#include "test_helpers.h"
#include "vocab/colours.h"
#include "vocab/keyword_table.h"

namespace {

struct Written {
  std::string display;
  DisplayLosses losses;
  int64_t copied = 0, anew = 0;
};

// The input read as DOS's console shows it, unless a test names another
// kind.
Written Write(std::string_view input, const ScreenSetup& setup = ScreenSetup(),
              const CallerProfile& profile = CallerProfile(),
              const TerminalRules& reading = kDosTerminal) {
  Written w;
  StringSink sink(&w.display);
  DisplayWriter writer(setup, &profile, &sink, reading);
  // In pieces, as a file is read.
  for (size_t i = 0; i < input.size(); i += 700) writer.Write(input.substr(i, 700));
  writer.Finish();
  w.losses = writer.losses();
  w.copied = writer.lines_copied();
  w.anew = writer.lines_written_anew();
  return w;
}

// A canvas as the bring-in reads one: scrolling at its bottom, as a
// caller's screen does.
const TerminalRules kScrollingCanvas = [] {
  TerminalRules rules = kCanvas;
  rules.bottom = TerminalRules::Bottom::kScrolls;
  return rules;
}();

// The kinds of terminal that every written file shows the same on.
const struct {
  const char* name;
  const TerminalRules* rules;
} kEveryKind[] = {
    {"dos", &kDosTerminal},
    {"vt100", &kVt100Terminal},
    {"the BBS's", &kAnsiBbsTerminal},
};

// What must hold for any input: it survives, shows the same as the input
// read (unless the writer said it cannot) on every kind of terminal, and
// keeps the BBS's codes in their order, for the sample caller, and on the
// kind read for callers whose values are all shorter or longer.
std::string Problems(std::string_view input, const ScreenSetup& setup = ScreenSetup(),
                     const TerminalRules& reading = kDosTerminal) {
  std::string problems;
  Written w = Write(input, setup, CallerProfile(), reading);
  std::string survival = SurvivalProblem(w.display);
  if (!survival.empty()) problems += "survives: " + survival + "\n";
  std::string full_row = FullRowProblem(w.display, setup.columns, setup.rows);
  if (!full_row.empty() && !w.losses.pause_wraps)
    problems += "after a full row, " + full_row + "\n";
  const CallerProfile profiles[] = {CallerProfile(), EveryValue(1), EveryValue(30)};
  // What the notice said is lost is not looked for.
  auto as_written = [&](ShownScreens shown) {
    return AsWritten(std::move(shown), w.losses.nearest_colours, w.losses.pages_before_clear);
  };
  for (const CallerProfile& profile : profiles) {
    ShownScreens in = as_written(Shown(input, setup, profile, false, reading));
    bool sample = &profile == &profiles[0];
    if (sample ? w.losses.picture_kept() : w.losses.same_for_every_caller()) {
      for (const auto& kind : kEveryKind) {
        bool other_kind = *kind.rules != reading;
        if (other_kind && (!sample || !w.losses.same_on_every_kind())) continue;
        std::string difference =
            PictureDifference(as_written(Shown(w.display, setup, profile, false, *kind.rules)), in);
        if (!difference.empty())
          problems += std::string("same picture on ") + kind.name + ": " + difference + "\n";
      }
    }
    std::vector<int> codes = in.codes;
    std::erase(codes, kFseditKeyword);  // it has no keyword that comes back
    if (Shown(w.display, setup, profile, false, reading).codes != codes)
      problems += "codes kept: they differ\n";
  }
  // The sample caller's MORE prompts, unless the writer said where they
  // differ.
  if (w.losses.picture_kept() && !w.losses.more_moved) {
    std::string difference =
        MoreDifference(as_written(Shown(w.display, setup, CallerProfile(), true, reading)),
                       as_written(Shown(input, setup, CallerProfile(), true, reading)));
    if (!difference.empty()) problems += "same MORE stops: " + difference + "\n";
  }
  return problems;
}

}  // namespace

TEST(DisplayWriter, RealArtSurvivesAndShowsTheSame) {
  // Read as a VT100, these two move the cursor up or left right after a
  // full row, which the VT100 counts from past the last column; the writer
  // does not yet write such a move so that every kind shows it alike.
  const std::set<std::string> kVt100ReadingFails = {
      "SynchronetBBS__sbbs__battle2.ans",
      "iniquitybbs__iniquity__zv_iniq.ans",
  };
  REAL_ART_FILES_OR_SKIP(files);
  for (const std::string& path : files) {
    std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(Problems(bytes), "") << path;
    // Read as the other kinds, it shows the same on every kind too.
    std::string name = path.substr(path.rfind('/') + 1);
    if (kVt100ReadingFails.count(name))
      EXPECT_NE(Problems(bytes, ScreenSetup(), kVt100Terminal), "") << name << " now passes";
    else
      EXPECT_EQ(Problems(bytes, ScreenSetup(), kVt100Terminal), "") << path << " read on vt100";
    EXPECT_EQ(Problems(bytes, ScreenSetup(), kScrollingCanvas), "") << path << " read on a canvas";
  }
}

namespace {

// `count` lines of `text`.
std::string Lines(int count, const std::string& text) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += text + CRLF;
  return lines;
}

// A row of `columns` cells, each in colours of its own.
std::string DenseRow(int columns) {
  std::string row;
  for (int c = 0; c < columns; ++c)
    row += ESC "[" + std::to_string(c % 2) + ";" + std::to_string(kSgrForeground + c % 8) + ";" +
           std::to_string(kSgrBackground + (c / 8) % 8) + "m" + static_cast<char>(0xB0 + c % 3);
  return row + ESC "[0m";
}

}  // namespace

TEST(DisplayWriter, EachWayALineFailsToSurvive) {
  std::string dense_screen;
  for (int r = 0; r < 30; ++r) dense_screen += DenseRow(80) + CRLF;  // and scrolls
  std::string wrapping;
  for (int i = 0; i < 4000; ++i) wrapping += static_cast<char>('a' + i % 26);
  // Read as DOS's console shows it, which reads colours of 256 and RGB
  // past: none is lost.
  struct Case {
    Case(const char* w, std::string in, bool n = false, bool f = false,
         const TerminalRules* r = &kDosTerminal)
        : what(w), input(std::move(in)), nearest(n), fixed(f), reading(r) {}
    const char* what;
    std::string input;
    bool nearest;  // colours beyond the 16 are said to be lost
    bool fixed;    // after a letter code, written for the sample caller's place
    const TerminalRules* reading;
  };
  const std::string erase_after_code = "\x0c" + DenseRow(9) +
                                       "\x06"
                                       "A" +
                                       DenseRow(9) + "\nl" ESC "[1J" CRLF;
  const std::string erase_after_copied_code = ESC
      "[1;60H\x06"
      "A" CRLF ESC "[1J" CRLF;
  const Case cases[] = {
      {"a dense colour row", DenseRow(80) + CRLF, false, false},
      {"dense rows on a screen that scrolls", dense_screen, false, false},
      {"a 4,000-byte line that wraps at column 80", wrapping + CRLF + "next" CRLF, false, false},
      {"256 colours and RGB",
       ESC "[38;5;208mA" ESC "[48;5;21mB" ESC "[38;2;255;0;0;48;2;0;0;0mC" ESC "[0m" CRLF, false,
       false},
      {"erases of the line",
       "abcdef" ESC "[1;3H" ESC "[K" CRLF "ghijkl" ESC "[4D" ESC "[1K" CRLF "mnopqr" ESC "[3D" ESC
       "[2K"
       "x" CRLF,
       false},
      {"erases of the screen",
       "top" CRLF ESC "[44mmiddle" CRLF "bottom" ESC "[2;3H" ESC "[J" ESC "[1;2H" ESC "[1J" ESC
       "[5;5Hx" ESC "[2Jafter" CRLF,
       false},
      {"save and restore", "ab" ESC "[s" ESC "[5;5Hcd" ESC "[uef" ESC "7" ESC "[9;9H" ESC "8g" CRLF,
       false},
      {"a letter code in a long dense row",
       DenseRow(30) +
           "Hello \x06"
           "A, " +
           DenseRow(10) + CRLF "after" CRLF,
       false},
      {"a letter code then a bare LF",
       "Hi \x06"
       "A\nthere" CRLF,
       false},
      {"codes of every kind",
       "\x04\x05\x02\x03a\x07"
       "b\x01"
       "c\x0cd\x0bI \x06"
       "a \x06"
       "z\x0bW" CRLF,
       false},
      {"text that reads as keywords", "[CLS] [red] [USERNAME now] [Q] [INCLUDE x]" CRLF, false,
       false},
      {"CR without LF", "overwritten\rOVER" CRLF "line\r", false, false},
      {"LF line ends, a staircase", "one\ntwo\nthree\n", false, false},
      {"a last line on the last row with no line end", std::string("") + ESC "[25;1Hbottom", false,
       false},
      {"sequences the screen ignores",
       "a" ESC "[?25l"
       "b" ESC "[5n"
       "c" ESC "Zd" CRLF,
       false},
      {"tabs, backspaces and NULs", "a\tb\bc" + std::string(3, '\0') + "d" CRLF, false, false},
      // DOS's console reads the default colours past, which a VT100 sets.
      {"the default colours", ESC "[31;44mab" ESC "[39mcd" ESC "[49mef" ESC "[0m" CRLF},
      // What DOS's console reads of a parameter is a byte: 286 is 30.
      {"parameters past a byte", ESC "[286mab" ESC "[300Cc" ESC "[0m" CRLF},
      // And the parameters after 38 each alone: 5 blinks, 8 conceals.
      {"the parameters of 38 and 48, each alone",
       ESC "[38;5;1mab" ESC "[0;48;2;8;0;0mcd" ESC "[0m" CRLF},
      // Reverse video black on light grey, bold and blink ended, and
      // 27 read past.
      {"reverse video and its end", ESC "[1;5;31mab" ESC "[7mcd" ESC "[27mef" ESC "[0m" CRLF},
      // ESC 7 and ESC 8 do nothing there, and BEL draws nothing.
      {"ESC 7, ESC 8 and BEL", "ab" ESC "7" ESC "[5;5Hcd" ESC "8ef\x07g" CRLF},
      // Found by the fuzzer: a letter code takes the CR of the line end for
      // its letter, and the next line, which comes back as it is, begins
      // where the LF left the cursor.
      {"a letter code whose letter is a CR",
       "\x06"
       "A is \x06" CRLF "copied" CRLF,
       false, false},
      // A screen that blanks are written on shows as much as one they are
      // passed over on: nothing.
      {"blanks on a cleared screen", "x\x0c" ESC "[5;10H" + std::string(90, '\0') + "\x0cy" CRLF},
      // A blank passed over, then a LF after a caller's value that scrolls
      // the screen in the colours of then.
      {"a scroll after a letter code", "\n\n\n" ESC "[44m  Caller: \x06"
                                       "A " ESC "[m\n"},
      // And a long line after a letter code, with a drawn erase in it; on
      // DOS's console ESC [ 1 J clears the screen, which leaves no value
      // shown.
      {"an erase after a letter code", erase_after_code, false, true, &kAnsiBbsTerminal},
      {"an erase after a letter code, a clear on DOS's console", erase_after_code},
      // A line on the top row that the colours for the next line make too
      // long: it breaks where the line end was read, not where the screen
      // has gone on to.
      {"a line too long on the top row for its last colours",
       "\x0c" + DenseRow(33) + ESC "[m" CRLF CRLF "Z" CRLF},
      // A line with nothing to draw after a line end on the last row: its
      // colour for the scroll goes after that line end, not before.
      {"a scroll in a colour of its own",
       ESC "[25;1H" ESC "[38;5;9mbottom" CRLF ESC "[44m" CRLF "x" CRLF, false},
      // The line end the last line gets must not scroll the screen for a
      // caller whose value takes the cursor down to the last row.
      {"a letter code last, near the bottom", ESC "[24;60H\x06"
                                                  "A"},
      // Found by the fuzzer, written for callers whose values are shorter
      // and longer than the sample caller's too.
      {"an erase of the screen after a copied letter code", erase_after_copied_code, false, true,
       &kAnsiBbsTerminal},
      {"an erase of the screen after a copied letter code, a clear on DOS's console",
       erase_after_copied_code},
      {"a save where a wrap waits", DenseRow(80) + ESC "7" ESC "[1mx" CRLF},
      {"an escape sequence open at a line's end", ESC "\x0b\re" CRLF},
      {"a colour after a LF that scrolls, then a line that comes back",
       ESC "[25H" ESC "[44m\n" ESC "[m\r\r\n"},
      {"an escape that takes a line's CR, after a blank passed over",
       std::string(1, '\0') + ESC "\rm" CRLF},
      // A copied line whose last code takes its CR: the LF alone that
      // follows goes down from where the caller's value left the cursor.
      {"a letter code whose letter is a CR, then a LF alone",
       "\x06"
       "A\x06" CRLF "\nZ"},
      // A place saved after a letter code and restored after a clear: what
      // is written there stands where the caller's value put it, so an
      // erase over it is not trimmed to the sample caller's screen.
      {"a restore after a clear, to a place after a letter code",
       "\x06"
       "A" ESC "[s" ESC "[2J" ESC "[uJ" ESC "[H" ESC "[J"},
      // Blanks written over a caller's value, on a line after it: where
      // the sample caller's screen shows blanks, a longer value shows, so
      // they are written, not passed over.
      {"blanks over a caller's value on the next line",
       "\x06"
       "A" CRLF ESC "[A" +
           std::string(20, ' ') + ESC "[5n" CRLF},
      // A CR after a caller's value returns from wherever the value left
      // the cursor: as far left as the row is long.
      {"a CR after a caller's value",
       "Name: \x06"
       "A\rX" CRLF},
      // A caller's value that ends in the last column leaves a full row, as
      // a character there does; in the bottom-right cell DOS's console has
      // scrolled. Found by the fuzzer.
      {"a letter code that fills the bottom row",
       ESC "[25;73H\x06"
           "A\nx" CRLF,
       false, true},
      {"a letter code that fills a row, then a line end",
       ESC "[5;73H\x06"
           "A" CRLF "x" CRLF,
       false, true},
      // A TAB after a caller's value on DOS's console paints blanks to the
      // next stop, as many as the sample caller's place leaves; found by
      // the fuzzer.
      {"a tab after a letter code, on DOS's console",
       "\x06"
       "A\tC" CRLF,
       false, true},
      // A line broken where a full row waits to wrap, just as the colour
      // for the next row's first character comes (the lengths make it
      // break there): the row's last character is drawn again after the
      // move back, so that the next one wraps.
      {"a full row after a caller's value, then a colour for the next",
       "\x06"
       "A" +
           std::string(10, 'p') + DenseRow(62) + ESC "[1;33mZ" CRLF,
       false, true},
      // A CR alone on the second row, at the end of a nearly full line: the
      // move up that undoes its line end still fits, the colours for the
      // line copied next do not. They go on in the next line, which moves
      // back to where the move up took the cursor: the top row.
      {"a CR alone at the end of a full line, then a line that comes back",
       CRLF + DenseRow(13) + "\rnext" CRLF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Problems(c.input, ScreenSetup(), *c.reading), "") << c.what;
    Written w = Write(c.input, ScreenSetup(), CallerProfile(), *c.reading);
    EXPECT_EQ(w.losses.nearest_colours, c.nearest) << c.what;
    EXPECT_TRUE(w.losses.picture_kept()) << c.what;
    EXPECT_EQ(w.losses.fixed_place, c.fixed) << c.what;
  }
}

TEST(DisplayWriter, AFileThatSurvivesComesOutAsItWent) {
  // Colours in pairs, as KORVA merges them.
  const std::string screen = "\x0c" ESC "[1;37m" ESC
                             "[44m  Welcome, \x06"
                             "A  " ESC "[0m" CRLF "[Q] Quit  " ESC "[31m[M] Mail" ESC
                             "[0m" CRLF CRLF "Press a key\x01" CRLF;
  Written w = Write(screen);
  EXPECT_EQ(w.display, screen);
  EXPECT_EQ(w.anew, 0);
  // One line that does not survive is written anew; the others are copied.
  Written mixed = Write(screen + ESC "[38;5;9mX" ESC "[0m" CRLF + screen);
  EXPECT_EQ(mixed.anew, 1);
  EXPECT_EQ(mixed.display.substr(0, screen.size()), screen);
  EXPECT_EQ(mixed.display.substr(mixed.display.size() - screen.size()), screen);
}

TEST(DisplayWriter, LinesWrittenAnewAreSmall) {
  // Colours that art repeats before every character are written once, and
  // the blanks a cleared screen already shows are passed over.
  std::string input = "\x0c";
  for (int i = 0; i < 40; ++i) input += ESC "[0;1;33;44m#";
  input += ESC "[0m" + std::string(30, ' ') + ESC "[32mend" CRLF;
  Written w = Write(input);
  EXPECT_EQ(Problems(input), "");
  EXPECT_LT(w.display.size(), input.size() / 6) << Hex(w.display);
  EXPECT_EQ(w.display.find(ESC "[33;44m"), w.display.rfind(ESC "[33;44m")) << Hex(w.display);
  EXPECT_EQ(std::count(w.display.begin(), w.display.end(), '#'), 40);
  EXPECT_EQ(w.display.find("    "), std::string::npos) << "blanks are skipped, not written";
  // So are those after a clear, which leaves no caller's value shown.
  for (std::string clear : {"\x0c", ESC "[2J"}) {
    std::string after_value =
        "Hi \x06"
        "A" CRLF +
        clear + std::string(30, ' ') + ESC "[38;5;9mx" CRLF;
    Written cleared = Write(after_value);
    EXPECT_EQ(Problems(after_value), "") << Hex(after_value);
    EXPECT_EQ(cleared.display.find("    "), std::string::npos) << Hex(cleared.display);
  }
  // A dense row takes more than one line, each within UNKORVA's bound, the
  // next beginning with the move back to where the last stopped.
  Written dense = Write(DenseRow(80) + CRLF);
  std::string problem;
  std::vector<std::string_view> lines = WrittenLines(dense.display, &problem);
  EXPECT_GT(lines.size(), 2u);
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].substr(0, 5), ESC "[1A" ESC) << i << ": " << Hex(lines[i]);
}

TEST(DisplayWriter, WhatCannotBeKeptIsSaid) {
  const struct {
    const char* what;
    std::string input;
    bool DisplayLosses::*loss;
    const TerminalRules* reading = &kDosTerminal;
  } cases[] = {
      // DOS's console knows no bright colours of their own, nor colours of
      // 256 or RGB.
      {"a bright background without iCE", ESC "[104mx" CRLF, &DisplayLosses::bright_background,
       &kVt100Terminal},
      {"colours of 256 and RGB", ESC "[38;5;208mA" ESC "[38;2;255;0;0mB" CRLF,
       &DisplayLosses::nearest_colours, &kVt100Terminal},
      {"FSEDIT's code",
       "editor: \x06"
       "1" CRLF,
       &DisplayLosses::fsedit},
      {"a code inside a sequence",
       ESC "[3\x06"
           "Ax" CRLF,
       &DisplayLosses::code_in_sequence},
      // DOS's console loses a control byte inside a sequence; the BBS's
      // terminal draws it.
      {"ESC shown as a character", ESC "[" ESC "x" CRLF, &DisplayLosses::escape_cell,
       &kAnsiBbsTerminal},
      // A canvas draws the BBS's codes and backspace as glyphs.
      {"the BBS's codes drawn on a canvas",
       "a\x01"
       "b\x06"
       "Ac\x0c" CRLF,
       &DisplayLosses::code_glyph, &kScrollingCanvas},
      {"a backspace drawn on a canvas", "ab\bc" CRLF, &DisplayLosses::code_glyph,
       &kScrollingCanvas},
      // A canvas reads PabloDraw's RGB colours, which no keyword writes.
      {"PabloDraw's RGB colour on a canvas", ESC "[1;255;128;0tx" CRLF,
       &DisplayLosses::nearest_colours, &kScrollingCanvas},
      // A canvas shows the page after a clear alone.
      {"a clear on a canvas after a drawing", "ab" ESC "[2Jc" CRLF,
       &DisplayLosses::pages_before_clear, &kScrollingCanvas},
      {"MORE on and a row continued before a stop", DenseRow(80) + CRLF + Lines(30, "x"),
       &DisplayLosses::more_moved},
      // Where the terminal read waits after the bottom-right cell, DOS's
      // console has scrolled.
      {"the bottom-right cell, then a CR", ESC "[25;80Hx\r", &DisplayLosses::corner_scrolls,
       &kVt100Terminal},
      {"a line feed that scrolls a row in on blue", ESC "[25H" ESC "[44m\nx" ESC "[m" CRLF,
       &DisplayLosses::coloured_new_row, &kVt100Terminal},
      {"PAUSE near the last column", std::string(60, 'p') + "\x01" CRLF,
       &DisplayLosses::pause_wraps},
      {"control bytes drawn as glyphs", "\x10\x18\x7f" CRLF, &DisplayLosses::control_glyphs},
      // Found by the fuzzer.
      {"a caller's value past the bottom-right cell on blue",
       ESC "[25;75H" ESC "[44m\x06"
           "A" ESC "[0m" CRLF,
       &DisplayLosses::value_scrolls_coloured},
      // The left triangle among them, which stands for what cannot be
      // written.
      {"the left triangle, a control byte", "ab\x11" CRLF, &DisplayLosses::control_glyphs},
  };
  for (const auto& c : cases) {
    Written w = Write(c.input, ScreenSetup(), CallerProfile(), *c.reading);
    EXPECT_TRUE(w.losses.*c.loss) << c.what;
    EXPECT_EQ(w.losses.Texts().size(), 1u) << c.what;
    EXPECT_EQ(SurvivalProblem(w.display), "") << c.what;
  }
  // Written for a wider screen, a row of 80 that fits it fills one of the
  // 80 columns that the file is shown on without a SAUCE record, where the
  // kinds part; one shorter does not.
  ScreenSetup wide;
  wide.columns = 100;
  Written parted = Write(std::string(80, 'x') + CRLF "ab" CRLF, wide);
  EXPECT_TRUE(parted.losses.parts_on_default_screen);
  ASSERT_EQ(parted.losses.Texts().size(), 1u);
  EXPECT_TRUE(
      parted.losses.Texts()[0].starts_with("written for a screen of 100 columns and 25 rows"))
      << parted.losses.Texts()[0];
  EXPECT_TRUE(Write(std::string(79, 'x') + CRLF "ab" CRLF, wide).losses.Texts().empty());
  // On a screen one column wide every character fills the last column,
  // and in the bottom-right cell DOS's console scrolls at once, where no
  // byte scrolls the others alone; found by the fuzzer.
  ScreenSetup narrow;
  narrow.columns = 1;
  narrow.rows = 2;
  EXPECT_TRUE(Write("ab", narrow).losses.corner_scrolls);
  EXPECT_EQ(Problems("ab", narrow), "");
  // Bright backgrounds are there with iCE colours.
  ScreenSetup ice;
  ice.ice = true;
  EXPECT_FALSE(Write(ESC "[5;44mx" CRLF, ice).losses.bright_background);
  EXPECT_EQ(Problems(ESC "[5;44mx" ESC "[0;104my" CRLF, ice), "");
}

// The BBS's MORE prompt comes after a screenful of line feeds, before the
// next byte, and its backspaces leave blanks in the colours of the moment:
// the written file stops where the input does, or the notice names the rows
// where it does not.
TEST(DisplayWriter, MoreStopsWhereTheInputStopsOrTheRowsAreNamed) {
  std::string lfs_to_bottom = std::string(21, '\n') + ESC "[7mm\n\n\n";
  const struct {
    const char* what;
    std::string input;
  } kept[] = {
      // The last line feeds leave the cursor at a column: no move after
      // them, which would be a byte after the screenful.
      {"line feeds to the last row in reverse video", lfs_to_bottom},
      {"a colour after a screenful, before a character", Lines(24, "a") + ESC "[7m"
                                                                              "x" CRLF},
      {"a screenful and a half of short lines", Lines(40, ESC "[1;31mred" ESC "[0m")},
      {"a dense row after the last stop", Lines(30, "x") + DenseRow(80) + CRLF},
  };
  for (const auto& c : kept) {
    Written w = Write(c.input);
    EXPECT_FALSE(w.losses.more_moved) << c.what << ": " << w.losses.Texts()[0];
    EXPECT_EQ(Problems(c.input), "") << c.what;
  }

  // A dense row takes more lines than one, and the stop after it comes
  // that many rows earlier: the notice says which.
  std::string dense_first = DenseRow(80) + CRLF + Lines(30, "x");
  Written w = Write(dense_first);
  std::string problem;
  size_t extra = WrittenLines(Write(DenseRow(80) + CRLF).display, &problem).size() - 1;
  ASSERT_GT(extra, 0u);
  ASSERT_EQ(w.losses.Texts().size(), 1u);
  // Where the written file stops, and where the input did.
  // On DOS's console the full row leaves the row under it blank, and the
  // input stops a row further down.
  EXPECT_TRUE(w.losses.Texts()[0].ends_with(": rows " + std::to_string(26 - extra) + " and 26"))
      << w.losses.Texts()[0];
  // A caller who said No to MORE gets no prompt to move.
  CallerProfile no_more;
  no_more.Set("MORE", "No");
  EXPECT_FALSE(Write(dense_first, ScreenSetup(), no_more).losses.more_moved);
  // Stops moved on several screens are named with the screen's number, and
  // rows in a run as one.
  std::string two = dense_first + "\x0c" + dense_first;
  std::string text = Write(two).losses.Texts()[0];
  std::string rows = "rows " + std::to_string(26 - extra) + " and 26";
  EXPECT_TRUE(text.ends_with(": screen 1 " + rows + "; screen 2 " + rows)) << text;
  // A line feed alone is a line end and a move back to the column, which
  // comes after the stop: the prompt stands at the row's start.
  std::string lf_alone = lfs_to_bottom + "x";
  Written moved = Write(lf_alone);
  ASSERT_EQ(moved.losses.Texts().size(), 1u);
  EXPECT_TRUE(moved.losses.Texts()[0].ends_with(": row 25")) << moved.losses.Texts()[0];
  // Rows in a run are named as one.
  DisplayLosses run;
  run.more_moved = true;
  run.more_rows = {{1, 3}, {1, 5}, {1, 6}, {1, 7}, {1, 9}};
  EXPECT_TRUE(run.Texts()[0].ends_with(": rows 3, 5 to 7 and 9")) << run.Texts()[0];
  // A file of many screens names the first fifty rows, and counts the rest.
  run.more_rows.clear();
  for (int row = 1; row <= 80; ++row) run.more_rows.push_back({1, row * 2});
  EXPECT_TRUE(run.Texts()[0].ends_with(", 98 and 100; and 30 more after them")) << run.Texts()[0];
}

// A full row, and what follows it, written so that DOS's console (whose
// cursor goes to the next row at once) and a VT100 or the BBS's terminal
// (whose cursor waits on the last column) show the same: the next row's
// first character and colours as they come, anything else after a place
// given; in the bottom-right cell a blank on black first, which scrolls
// every kind. Tabs, NULs and clears are written as the kind read does them.
TEST(DisplayWriter, WritesWhatShowsTheSameOnEveryKind) {
  const std::string row(80, 'x');
  const std::string bottom = ESC "[25;1H" + row;
  const struct {
    const char* what;
    std::string input;
    const TerminalRules* reading;
    std::string written;
  } cases[] = {
      // The full row.
      {"a full row, then CR LF", row + CRLF "ab" CRLF, &kDosTerminal,
       row + ESC "[2;1H" CRLF "ab" CRLF},
      {"a full row, then the next row's first character", row + "ab" CRLF, &kDosTerminal,
       row + "ab" CRLF},
      {"a full row, then a colour and a character", row + ESC "[31mab" CRLF, &kDosTerminal,
       row + ESC "[31mab" CRLF},
      {"a full row, then a CR alone", row + "\rab" CRLF, &kDosTerminal,
       row + ESC "[2;1H" ESC "[1A" CRLF "ab" CRLF},
      {"a full row, then a LF alone", row + "\nab" CRLF, &kDosTerminal,
       row + ESC "[2;1H" CRLF "ab" CRLF},
      {"a full row, then a backspace", row + "\bab" CRLF, &kDosTerminal,
       row + ESC "[2;1H\bab" CRLF},
      {"a full row, then an erase of the line", row + ESC "[44m" ESC "[K" CRLF, &kDosTerminal,
       row + ESC "[44m" ESC "[2;1H" ESC "[K" CRLF},
      {"blanks passed over to the last column, then CR LF",
       "a" + std::string(79, ' ') + CRLF "b" CRLF, &kDosTerminal,
       "a" ESC "[78C " ESC "[2;1H" CRLF "b" CRLF},
      // The move after a full row.
      {"a full row, then a move right", row + ESC "[5Cab" CRLF, &kDosTerminal,
       row + ESC "[2;1H" ESC "[5Cab" CRLF},
      {"a full row, then a place given", row + ESC "[5;5Hab" CRLF, &kDosTerminal,
       row + ESC "[2;1H" ESC "[5;5Hab" CRLF},
      // A code of the BBS's that draws nothing leaves the wait as it is.
      {"a full row, then BELL",
       row + "\x07"
             "ab" CRLF,
       &kVt100Terminal,
       row + "\x07"
             "ab" CRLF},
      // Read as a VT100 shows it, the cursor waits on the last column.
      {"a full row read on a VT100, then CR LF", row + CRLF "ab" CRLF, &kVt100Terminal,
       row + ESC "[1;80H" CRLF "ab" CRLF},
      {"a full row read on a VT100, then a LF, which keeps the wrap waiting", row + "\nab" CRLF,
       &kVt100Terminal, row + ESC "[1;80H" CRLF ESC "[79C ab" CRLF},
      {"a full row read on a VT100, then a save, which keeps it waiting",
       row + ESC "7" ESC "[5;5Hz" ESC "8ab" CRLF, &kVt100Terminal,
       row + ESC "[1;80H" ESC "[sx" ESC "[1;80H" ESC "[5;5Hz" ESC "[uab" CRLF},
      // On a canvas, LF is a new line.
      {"LF line ends on a canvas", "one\ntwo\nthree\n", &kScrollingCanvas,
       "one" CRLF "two" CRLF "three" CRLF},
      {"a full row on a canvas, then LF", row + "\nab\n", &kScrollingCanvas,
       row + ESC "[2;1H" CRLF "ab" CRLF},
      // The bottom-right cell.
      {"the bottom-right cell, then CR LF", bottom + CRLF "ab" CRLF, &kDosTerminal,
       bottom + " " ESC "[25;1H" CRLF "ab" CRLF},
      {"the bottom-right cell, then a character on blue", bottom + ESC "[44mab" ESC "[m" CRLF,
       &kDosTerminal, bottom + " " ESC "[25;1H" ESC "[44mab" ESC "[0m" CRLF},
      {"the bottom-right cell, last", bottom, &kDosTerminal,
       bottom + " " ESC "[25;1H" ESC "[1A" CRLF},
      // Read on a VT100, the next character scrolls: the same blank first,
      // so that the BBS's terminal brings in a black row as the others do.
      {"the bottom-right cell read on a VT100, then a character on blue",
       bottom + ESC "[44mab" ESC "[m" CRLF, &kVt100Terminal,
       bottom + " " ESC "[25;1H" ESC "[44mab" ESC "[0m" CRLF},
      // Tabs.
      {"tabs on DOS's console, which paint blanks", "a\tb" ESC "[44m\tc" ESC "[m" CRLF,
       &kDosTerminal, "a" ESC "[7Cb" ESC "[44m       c" CRLF},
      {"tabs on a VT100, which move", "a\tb" ESC "[44m\tc" ESC "[m" CRLF, &kVt100Terminal,
       "a" ESC "[7Cb" ESC "[7C" ESC "[44mc" CRLF},
      {"a tab to the last stop on DOS's console, which wraps", std::string(75, 'x') + "\tyz" CRLF,
       &kDosTerminal, std::string(75, 'x') + "     yz" CRLF},
      {"a tab to the last stop on a VT100, which stops at the last column",
       std::string(75, 'x') + "\tyz" CRLF, &kVt100Terminal,
       std::string(75, 'x') + ESC "[4Cyz" CRLF},
      // Reverse video, which DOS's console draws black on grey and a VT100
      // brightens before it swaps, is written as the plain colours it shows.
      // DOS's console draws it black on light grey, and ends bold.
      {"reverse video", ESC "[1;31;44mab" ESC "[7mcd" ESC "[0m" CRLF, &kDosTerminal,
       ESC "[31;44m" ESC "[1mab" ESC "[0;30m" ESC "[47mcd" CRLF},
      // On a VT100 it swaps the colours.
      {"reverse video read on a VT100", ESC "[31;44mab" ESC "[7mcd" ESC "[0m" CRLF, &kVt100Terminal,
       ESC "[31;44mab" ESC "[34;41mcd" CRLF},
      // NUL, and a clear of the screen.
      {"NULs on DOS's console, drawn as blanks", std::string("a\0\0b" CRLF, 6), &kDosTerminal,
       "a  b" CRLF},
      {"NULs on a VT100, read past", std::string("a\0\0b" CRLF, 6), &kVt100Terminal, "ab" CRLF},
      {"a clear on DOS's console, which homes", "ab" ESC "[2Jc" CRLF, &kDosTerminal,
       "ab" ESC "[2J" ESC "[Hc" CRLF},
      {"a clear on a VT100, which leaves the cursor", "ab" ESC "[2Jc" CRLF, &kVt100Terminal,
       "ab" ESC "[2J" ESC "[1;3Hc" CRLF},
      // Erases as the kind read does them: DOS's console clears the whole
      // screen for every ESC [ J and erases to the row's end for every ESC
      // [ K; a canvas erases nothing.
      {"an erase of the screen's end on DOS's console, which clears and homes",
       "ab" CRLF "cd" ESC "[1;2H" ESC "[Je" CRLF, &kDosTerminal,
       "ab" CRLF "cd" ESC "[1;2H" ESC "[2J" ESC "[He" CRLF},
      {"an erase of the screen's start on DOS's console", "ab" ESC "[1Jc" CRLF, &kDosTerminal,
       "ab" ESC "[2J" ESC "[Hc" CRLF},
      {"an erase of the line's start on DOS's console, which erases its end",
       "abcd" ESC "[1;3H" ESC "[1Kx" CRLF, &kDosTerminal, "abcd" ESC "[1;3H" ESC "[Kx" CRLF},
      {"an erase of the whole line on DOS's console", "abcd" ESC "[1;3H" ESC "[2Kx" CRLF,
       &kDosTerminal, "abcd" ESC "[1;3H" ESC "[Kx" CRLF},
      {"erases on a canvas, which erase nothing",
       "abcd" ESC "[1;3H" ESC "[K" ESC "[1J" ESC "[2Kx" CRLF, &kScrollingCanvas,
       "abcd" ESC "[1;3Hx" CRLF},
      // A sequence that DOS's console ends at a byte it does not know: the
      // rest is text.
      {"a private mode on DOS's console, which shows its letters", "a" ESC "[?7hb" CRLF,
       &kDosTerminal, "a7hb" CRLF},
      // Concealed characters are the blanks they show.
      {"concealed text on a VT100", "ab" ESC "[8mcd" ESC "[0me" CRLF, &kVt100Terminal,
       "ab  e" CRLF},
      {"concealed text on a blue background", ESC "[44mab" ESC "[8mcd" ESC "[0me" CRLF,
       &kVt100Terminal, ESC "[44mab  " ESC "[0me" CRLF},
      // DOS's console reads 8 past.
      {"SGR 8 on DOS's console", "ab" ESC "[8mcd" ESC "[0me" CRLF, &kDosTerminal, "abcde" CRLF},
  };
  for (const auto& c : cases) {
    Written w = Write(c.input, ScreenSetup(), CallerProfile(), *c.reading);
    EXPECT_EQ(Hex(w.display), Hex(c.written)) << c.what;
    EXPECT_EQ(Problems(c.input, ScreenSetup(), *c.reading), "") << c.what;
    EXPECT_TRUE(w.losses.Texts().empty()) << c.what << ": " << w.losses.Texts()[0];
  }
}
