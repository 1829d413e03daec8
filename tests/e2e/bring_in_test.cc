// korvaview --ans and --src end to end: real art written again by the built
// program, then through the built UNKORVA and KORVA /a, must come back byte
// for byte and show what the art shows, cell by cell on korvaview's screen.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/sauce.h"
#include "art_import/display_checks.h"
#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kView = KORVAVIEW_PATH;

// The caller's screen korvaview plays a file on: its SAUCE record's.
ScreenSetup SetupOf(const std::string& bytes) {
  size_t tail = std::min(bytes.size(), kSauceTailSize);
  SauceRecord record;
  std::string reason;
  bool has = ReadSauce(std::string_view(bytes).substr(bytes.size() - tail), bytes.size(), &record,
                       &reason) == SauceStatus::kRecord;
  return SetupFor(SetupChoices(), has ? &record : nullptr);
}

}  // namespace

TEST(BringIn, RealArtComesBackThroughUnkorvaAndKorvaAndShowsTheSame) {
  REAL_ART_FILES_OR_SKIP(files);
  for (const std::string& path : files) {
    TempDir dir;
    std::string art = ReadFileBytes(path);
    dir.Write("art.ans", art);
    RunResult view = RunProgram(kView, {"--ans", "-o", "written.ans", "art.ans"}, dir.path());
    ASSERT_EQ(view.status, 0) << path << ": " << view.err;
    RunResult back = RunProgram(UNKORVA_PATH, {"written.ans", "art.src"}, dir.path());
    RunResult again = RunProgram(KORVA_PATH, {"art.src", "again.ans", "/a", "/o"}, dir.path());
    ASSERT_EQ(back.status, 0) << path;
    ASSERT_EQ(again.status, 0) << path;
    std::string written = dir.Read("written.ans");
    EXPECT_EQ(Hex(dir.Read("AGAIN.ANS")) == Hex(written), true) << path;
    EXPECT_EQ(SurvivalProblem(written), "") << path;
    // The picture of the art read as DOS's console shows it, with MORE
    // prompts left out, as each kind of terminal shows the written file;
    // but where korvaview said it cannot be kept: a bright background, with
    // iCE colours off, has no keyword. The BBS's PAUSE prompt at the last
    // column leaves what it leaves on each kind, and xterm and tmux draw no
    // control byte.
    if (view.err.find("a bright background needs iCE") != std::string::npos) continue;
    ScreenSetup setup = SetupOf(art);
    CallerProfile profile;
    ShownScreens read = Shown(art, setup, profile, false, kDosTerminal);
    bool dos_only = view.err.find("PAUSE's prompt reaches") != std::string::npos ||
                    view.err.find("control bytes drawn as the PC's glyphs") != std::string::npos;
    for (const TerminalRules* kind : {&kDosTerminal, &kVt100Terminal, &kAnsiBbsTerminal}) {
      if (dos_only && kind != &kDosTerminal) continue;
      EXPECT_EQ(PictureDifference(Shown(written, setup, profile, false, *kind), read), "")
          << path << " on "
          << (kind == &kDosTerminal     ? "dos"
              : kind == &kVt100Terminal ? "vt100"
                                        : "the BBS's")
          << "\n"
          << view.err;
    }
    // With the sample caller's MORE prompts, unless korvaview named the rows
    // where they differ.
    if (view.err.find("MORE stops at other places") == std::string::npos) {
      EXPECT_EQ(MoreDifference(Shown(written, setup, profile, true, kDosTerminal),
                               Shown(art, setup, profile, true, kDosTerminal)),
                "")
          << path;
    }
  }
}

// Each real file brought in is one that korvacheck -d finds no parting of
// DOS's console and a VT100 in, but where the notice says why the kinds
// show it otherwise: the BBS's PAUSE prompt at the last column, control
// bytes drawn as the PC's glyphs (which a VT100 does not draw), or a
// screen of another size than the 80 by 25 that a file without a SAUCE
// record is checked on. The files listed are those whose notice says so.
TEST(BringIn, RealArtWrittenHasNoTerminalWarningButWhereTheNoticeSaysWhy) {
  REAL_ART_FILES_OR_SKIP(files);
  const char* const kPause = "PAUSE's prompt reaches the last column";
  const char* const kGlyphs = "control bytes drawn as the PC's glyphs";
  const char* const kScreen = "written for a screen of 132 columns and 25 rows";
  const char* const kReasons[] = {kPause, kGlyphs, kScreen};
  const std::map<std::string, std::set<std::string>> told = {
      {"NuSkooler__enigma-bbs__FFILEDT.ANS", {kGlyphs}},
      {"SynchronetBBS__sbbs__brdm.asc", {kPause}},
      {"SynchronetBBS__sbbs__main.asc", {kPause}},
      {"SynchronetBBS__sbbs__main.msg", {kPause}},
      {"SynchronetBBS__sbbs__random_sync_rezfox.c80.msg", {kPause}},
      {"SynchronetBBS__sbbs__root.asc", {kPause}},
      {"SynchronetBBS__sbbs__spitfire_main.msg", {kPause}},
      {"SynchronetBBS__sbbs__wahoobd.ans", {kGlyphs}},
      {"ansilove__ansilove__bs-alove.ans", {kGlyphs}},
      {"iniquitybbs__iniquity__ave-cl14.ans", {kGlyphs}},
      {"iniquitybbs__iniquity__ep_welcome.ans", {kScreen}},
      {"iniquitybbs__iniquity__us-iniq.ans", {kGlyphs}},
      {"jquast__x84__bjasc192.ans", {kGlyphs}},
      {"jquast__x84__om-flag.ans", {kGlyphs}},
      {"jquast__x84__shd-proc.ans", {kGlyphs}},
      {"mkrueger__icy_tools__20fobmain.ans", {kGlyphs}},
      {"mkrueger__icy_tools__aeleus-usta1.ans", {kGlyphs}},
      {"mkrueger__icy_tools__blademaster_issue136.ans", {kGlyphs}},
      {"mkrueger__icy_tools__k1-bombq.ans", {kGlyphs}},
      {"mkrueger__icy_tools__parrot2.avt", {kPause, kGlyphs}},
  };
  for (const std::string& path : files) {
    const std::string name = path.substr(path.rfind('/') + 1);
    TempDir dir;
    RunResult view = RunProgram(kView, {"--ans", "-o", "written.ans", path}, dir.path());
    ASSERT_EQ(view.status, 0) << name << ": " << view.err;
    std::set<std::string> reasons;
    for (const char* reason : kReasons)
      if (view.err.find(reason) != std::string::npos) reasons.insert(reason);
    auto listed = told.find(name);
    EXPECT_EQ(reasons, listed == told.end() ? std::set<std::string>() : listed->second)
        << name << "\n"
        << view.err;
    RunResult check = RunProgram(KORVACHECK_PATH, {"-d", "written.ans"}, dir.path());
    if (reasons.empty()) {
      EXPECT_EQ(check.out.find("[-Wterminal]"), std::string::npos) << name << "\n" << check.out;
    }
  }
}

TEST(BringIn, SrcIsTheSourceUnkorvaMakes) {
  TempDir dir;
  const std::string art = "\x0c" ESC "[0;1;33;44mYellow on blue" ESC
                          "[0m \x06"
                          "A" ESC "[38;5;46m!" CRLF;
  dir.Write("art.ans", art);
  // Read as a VT100 shows it, which knows colours of 256.
  RunResult ans = RunProgram(kView, {"--terminal-kind=vt100", "--ans", "art.ans"}, dir.path());
  RunResult src =
      RunProgram(kView, {"--terminal-kind=vt100", "--src", "-o", "art.src", "art.ans"}, dir.path());
  ASSERT_EQ(src.status, 0) << src.err;
  EXPECT_EQ(dir.Read("art.src"), DecompileInMemory(ans.out).source);
  EXPECT_EQ(dir.Read("art.src").substr(0, 41), "[CLS][YELLOW][BLUEBK][HIGH]Yellow on blue")
      << dir.Read("art.src");
  EXPECT_NE(dir.Read("art.src").find("[USERNAME]"), std::string::npos);
  // What cannot be kept is said once, on standard error.
  EXPECT_EQ(src.err,
            "korvaview: art.ans: colours beyond the 16 (256 and RGB) are written as the nearest "
            "of the 16\n");
  // A source file, compiled as KORVA compiles it, and brought in again.
  dir.Write("menu.src", "[CLS][RED]Menu for [USERNAME]" CRLF "[GOTOXY(5,10)]x" CRLF);
  RunResult from_source = RunProgram(kView, {"--src", "-s", "menu.src"}, dir.path());
  EXPECT_EQ(from_source.out, "[CLS][RED]Menu for [USERNAME]" CRLF "[GOTOXY(5,10)]x" CRLF);
}

// The written file is for the screen the record sets, and holds no record,
// which UNKORVA would drop; a broken record is told and not used.
TEST(BringIn, ForTheScreenOfTheSauceRecordAndWithoutIt) {
  TempDir dir;
  SauceFields wide;
  wide.width = 100;
  const std::string art = std::string(90, 'x') + "y" CRLF;
  dir.Write("wide.ans", art + "\x1a" + SauceRecordBytes(wide));
  SauceFields broken;
  broken.date = "20261340";
  dir.Write("broken.ans", art + "\x1a" + SauceRecordBytes(broken));
  RunResult r = RunProgram(kView, {"--ans", "wide.ans"}, dir.path());
  EXPECT_EQ(r.out, art);  // 90 x's fit a row of 100: the line comes back as it is
  EXPECT_EQ(r.err, "");
  r = RunProgram(kView, {"--ans", "broken.ans"}, dir.path());
  EXPECT_EQ(r.err,
            "korvaview: broken.ans: SAUCE record: date 20261340 is no date; the record is not "
            "used\n");
  EXPECT_EQ(r.out.find("SAUCE00"), std::string::npos);
  // On 80 columns the y wraps, as it does in the input.
  ScreenSetup eighty;
  EXPECT_EQ(
      PictureDifference(Shown(r.out, eighty, CallerProfile()), Shown(art, eighty, CallerProfile())),
      "");
  // Without the EOF byte before it, the BBS sends the record to the caller
  // as text: it is drawn, on 80 columns, and its width is not used.
  for (const std::string& no_eof :
       {art + SauceRecordBytes(wide), "a\x1a" + art + SauceRecordBytes(wide)}) {
    dir.Write("no-eof.ans", no_eof);
    r = RunProgram(kView, {"--ans", "no-eof.ans"}, dir.path());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("SAUCE00") != std::string::npos, no_eof[0] != 'a') << Hex(r.out);
    EXPECT_EQ(PictureDifference(Shown(r.out, eighty, CallerProfile()),
                                Shown(no_eof, eighty, CallerProfile())),
              "");
    EXPECT_EQ(RunProgram(kView, {"--info", "no-eof.ans"}, dir.path()).out.find("width"),
              std::string::npos);
  }
}

// The BBS's MORE prompt, for the sample caller who has it on, stops the
// written file where it stops the input; where it cannot, the rows are
// named.
TEST(BringIn, MoreStopsWhereTheInputStopsOrTheNoticeSaysWhere) {
  TempDir dir;
  // Line feeds alone down to the last row, in reverse video.
  dir.Write("r.ans", std::string(21, '\n') + ESC "[7mm\n\n\n");
  RunResult r = RunProgram(kView, {"--ans", "-o", "r2.ans", "r.ans"}, dir.path());
  EXPECT_EQ(r.err, "");
  for (const char* more : {"MORE=Yes", "MORE=No"})
    EXPECT_EQ(RunProgram(kView, {"--set", more, "--text", "-n", "r2.ans"}, dir.path()).out,
              RunProgram(kView, {"--set", more, "--text", "-n", "r.ans"}, dir.path()).out)
        << more;
  // A row of 80 colours takes more than one line, and the stop after it
  // comes earlier.
  std::string dense;
  for (int c = 0; c < 80; ++c)
    dense += ESC "[3" + std::to_string(c % 8) + ";4" + std::to_string(c / 8 % 8) + "m#";
  std::string art = dense + ESC "[0m" CRLF;
  for (int i = 0; i < 30; ++i) art += "line" CRLF;
  dir.Write("dense.ans", art);
  r = RunProgram(kView, {"--ans", "-o", "dense2.ans", "dense.ans"}, dir.path());
  EXPECT_NE(r.err.find("korvaview: dense.ans: MORE stops at other places than in the input"),
            std::string::npos)
      << r.err;
  // Where the input stopped, after 24 lines (read as DOS's console shows
  // it, where the full row leaves the row under it blank), and where the
  // written file stops, three lines earlier.
  EXPECT_TRUE(r.err.ends_with("when it is taken away: rows 23 and 26\n")) << r.err;
  EXPECT_EQ(RunProgram(kView, {"--set", "MORE=No", "--ans", "dense.ans"}, dir.path()).err, "");
}

TEST(BringIn, OneFileAndNeverOverIt) {
  TempDir dir;
  dir.Write("a.ans", "a" CRLF);
  dir.Write("b.ans", "b" CRLF);
  RunResult r = RunProgram(kView, {"--ans", "a.ans", "b.ans"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvaview: --ans writes one file: give one FILE\n");
  r = RunProgram(kView, {"--src", "-o", "A.ANS", "a.ans"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(dir.Read("a.ans"), "a" CRLF);
  r = RunProgram(kView, {"--ans", "missing.ans"}, dir.path());
  EXPECT_EQ(r.status, 2);
}

// --terminal-kind names the kind the input is read as (DOS's console when
// none is given), and the file written shows that picture on DOS's console
// and on a VT100 alike. Art saved by an editor on Unix, with LF line ends,
// read as a canvas, shows no staircase.
TEST(BringIn, ReadsTheInputAsTheKindGivenAndShowsItAlikeOnEveryKind) {
  TempDir dir;
  const std::string row(80, 'x');
  dir.Write("full.ans", row + "\r\nab\ncd\r\n");
  dir.Write("unix.ans", "one\ntwo\n" + row + "\nthree\n");
  const struct {
    std::vector<std::string> kind;
    const char* file;
    std::string text;  // as korvaview --text shows the input, read in the kind
  } cases[] = {
      {{}, "full.ans", row + "\n\nab\n  cd\n"},
      {{"--terminal-kind=dos"}, "full.ans", row + "\n\nab\n  cd\n"},
      {{"--terminal-kind=vt100"}, "full.ans", row + "\nab\n  cd\n"},
      {{"--terminal-kind=canvas"}, "full.ans", row + "\n\nab\ncd\n"},
      // The staircase that a terminal shows, and a canvas does not.
      {{},
       "unix.ans",
       "one\n   two\n" + std::string(6, ' ') + row.substr(6) + "\nxxxxxx\n" + std::string(6, ' ') +
           "three\n"},
      {{"--terminal-kind=canvas"}, "unix.ans", "one\ntwo\n" + row + "\n\nthree\n"},
  };
  for (const auto& c : cases) {
    std::string what = (c.kind.empty() ? "no kind" : c.kind[0]) + " " + c.file;
    // The input as korvaview shows it in the kind (dos, where none is given
    // to --ans, is not korvaview's own default).
    std::vector<std::string> args =
        c.kind.empty() ? std::vector<std::string>{"--terminal-kind=dos"} : c.kind;
    args.insert(args.end(), {"--text", c.file});
    EXPECT_EQ(RunProgram(kView, args, dir.path()).out, c.text) << what;
    for (const char* format : {"--ans", "--src"}) {
      args = c.kind;
      args.insert(args.end(), {format, "-o", "written", c.file});
      RunResult r = RunProgram(kView, args, dir.path());
      ASSERT_EQ(r.status, 0) << what << " " << format << ": " << r.err;
      EXPECT_EQ(r.err, "") << what << " " << format;
      // A source is compiled as KORVA compiles it.
      std::vector<std::string> source;
      if (format == std::string("--src")) source = {"-s"};
      for (const char* shown_on : {"dos", "vt100"}) {
        args = source;
        args.insert(args.end(), {"--text", std::string("--terminal-kind=") + shown_on, "written"});
        EXPECT_EQ(RunProgram(kView, args, dir.path()).out, c.text)
            << what << " " << format << " on " << shown_on;
      }
    }
  }
  // The file written for a canvas has a CR LF at each line end.
  RunResult r = RunProgram(kView, {"--terminal-kind=canvas", "--ans", "unix.ans"}, dir.path());
  EXPECT_EQ(r.out.substr(0, 10), "one" CRLF "two" CRLF) << Hex(r.out);
}
