// korvaview's output end to end: what a run may write, and where. A failed
// run leaves the old output as it was; no output is a file that the run
// reads (an input, an include, the font, by any name, also as standard
// output); an image or raw display bytes never go to a terminal, and what
// may go there holds nothing that talks to it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "test_helpers.h"

namespace {

const std::string kView = KORVAVIEW_PATH;
constexpr size_t npos = std::string::npos;
const char* const kAllFormats[] = {"--html", "--text", "--terminal", "--png", "--ans", "--src"};

// A small display file with what only a display file holds: colours, a
// CSI byte, SO and SI, a bell.
const std::string kArt = ESC "[1;31mHello" ESC
                             "[0m \x9b"
                             "32mgreen\x0e\x0f\x07" CRLF "bye" CRLF;

// Runs `command` with /bin/sh in `dir`, the built korvaview as $V. A run
// that reads what it writes would grow its file without end: the files stop
// at 4 MiB.
RunResult Shell(const std::string& command, const std::string& dir) {
  RunLimits limits;
  limits.file_size = 4 << 20;
  return RunProgram("/bin/sh", {"-c", "V='" + kView + "'; " + command}, dir, "", limits);
}

}  // namespace

// The old output stays unless the whole run succeeded, in every format: a
// file that cannot be read among the inputs, or that fails to be read half
// way, leaves the old file as it was, and a new output is not made at all.
TEST(KorvaviewOutputs, AFailedRunLeavesTheOldOutputAndMakesNoNewOne) {
  REAL_ART_FILES_OR_SKIP(files);
  const std::string art = files[0];
  std::vector<std::pair<std::string, std::vector<std::string>>> cases;
  for (const char* format : {"--html", "--text", "--terminal", "--png"})
    cases.push_back({format, {art, "missing.ans"}});
  for (const char* format : {"--html", "--text", "--png", "--ans", "--src"}) {
    // A file that opens and cannot be read, and a source whose include
    // cannot be read.
    cases.push_back({format, {"/proc/self/mem"}});
    cases.push_back({format, {"-s", "bad.src"}});
  }
  for (const auto& [format, inputs] : cases) {
    for (bool old : {true, false}) {
      TempDir dir;
      dir.Write("bad.src", "before" CRLF "[INCLUDE /proc/self/mem]" CRLF);
      if (old) dir.Write("out", "OLD\n");
      std::vector<std::string> args = {format, "-o", "out"};
      args.insert(args.end(), inputs.begin(), inputs.end());
      RunResult r = RunProgram(kView, args, dir.path());
      std::string what = format + " " + inputs.back() + (old ? ", old output" : ", new output");
      EXPECT_EQ(r.status, 2) << what << "\n" << r.err;
      EXPECT_EQ(dir.List(), old ? (std::vector<std::string>{"bad.src", "out"})
                                : std::vector<std::string>{"bad.src"})
          << what;
      if (old) {
        EXPECT_TRUE(dir.Read("out") == "OLD\n") << what;
      }
    }
  }
  // The same runs without the failing file replace the output.
  for (const char* format : {"--html", "--text", "--terminal", "--png"}) {
    TempDir dir;
    dir.Write("out", "OLD\n");
    RunResult r = RunProgram(kView, {format, "-o", "out", art}, dir.path());
    EXPECT_EQ(r.status, 0) << format << "\n" << r.err;
    EXPECT_NE(dir.Read("out"), "OLD\n") << format;
    EXPECT_EQ(dir.List(), std::vector<std::string>{"out"}) << format;
  }
}

// An include that is the output, found in any letter case as KORVA finds
// it, by another name, or through /dev/stdout when standard output is the
// file, is not read: the run ends there with status 2 and the include
// stays as it was.
TEST(KorvaviewOutputs, AnIncludeThatIsTheOutputIsNotRead) {
  const std::string refused =
      "korvaview: main.src: include file 'inc.src' is the output; it is "
      "not read\n";
  const struct {
    const char* command;
    std::string err;
  } cases[] = {
      {"$V -s FORMAT -o inc.src main.src", refused},
      {"$V -s FORMAT -o INC.SRC main.src", refused},
      {"$V -s FORMAT -o ./Inc.Src main.src", refused},
      {"$V -s FORMAT -o link.src main.src", refused},
      {"$V -s FORMAT main.src >> inc.src", refused},
      {"$V -s FORMAT stdout.src >> inc.src",
       "korvaview: stdout.src: include file '/dev/stdout' is the output; it is not read\n"},
  };
  for (const auto& c : cases) {
    for (const char* format : kAllFormats) {
      // Raw bytes and images are not written to a terminal, and standard
      // output is none here.
      TempDir dir;
      dir.Write("main.src", "main [INCLUDE inc.src] end" CRLF);
      dir.Write("stdout.src", "[INCLUDE /dev/stdout]" CRLF);
      dir.Write("inc.src", "INCLUDED" CRLF);
      symlink("inc.src", (dir / "link.src").c_str());
      std::string command = c.command;
      command.replace(command.find("FORMAT"), 6, format);
      RunResult r = Shell(command, dir.path());
      std::string what = command;
      EXPECT_EQ(r.status, 2) << what;
      EXPECT_EQ(r.err, c.err) << what;
      EXPECT_TRUE(dir.Read("inc.src") == "INCLUDED" CRLF) << what;
      EXPECT_EQ(dir.List(),
                (std::vector<std::string>{"inc.src", "link.src", "main.src", "stdout.src"}))
          << what;
    }
  }
}

// Standard output is compared with every file the run reads, as cat
// compares it: a regular file that is an input, by any name, or the file
// that standard input reads, is refused before anything is written, also
// for the records of --info. Any other file takes the output.
TEST(KorvaviewOutputs, StandardOutputIsNoFileTheRunReads) {
  const struct {
    const char* command;
    int status;
    std::string err;
    bool several = false;  // files, which --ans and --src do not take
  } cases[] = {
      {"$V FORMAT art.ans >> art.ans", 2, "korvaview: art.ans: input file is output file\n"},
      {"$V FORMAT art.ans >> link.ans", 2, "korvaview: art.ans: input file is output file\n"},
      {"$V FORMAT - < art.ans >> art.ans", 2, "korvaview: -: input file is output file\n"},
      {"$V FORMAT other.ans art.ans >> art.ans", 2,
       "korvaview: art.ans: input file is output file\n", true},
      {"$V FORMAT --info art.ans >> art.ans", 2, "korvaview: art.ans: input file is output file\n"},
      {"$V FORMAT art.ans > other.ans", 0, ""},
  };
  for (const auto& c : cases) {
    for (const char* format : kAllFormats) {
      TempDir dir;
      dir.Write("art.ans", kArt);
      dir.Write("other.ans", "x" CRLF);
      symlink("art.ans", (dir / "link.ans").c_str());
      std::string command = c.command;
      command.replace(command.find("FORMAT"), 6, format);
      bool bring_in = command.find("--ans") != npos || command.find("--src") != npos;
      if (c.several && bring_in) continue;
      RunResult r = Shell(command, dir.path());
      EXPECT_EQ(r.status, c.status) << command << "\n" << r.err;
      // Bringing the art in tells that its control bytes show only on DOS's
      // console.
      std::string err = c.err;
      if (bring_in && c.status == 0)
        err =
            "korvaview: art.ans: control bytes drawn as the PC's glyphs (faces, arrows, notes) "
            "show on DOS's console, and as nothing on xterm or tmux\n";
      EXPECT_EQ(r.err, err) << command;
      EXPECT_TRUE(dir.Read("art.ans") == kArt) << command;
    }
  }
}

// The font that draws a page or an image is never its output, by the name
// given or another, nor as standard output.
TEST(KorvaviewOutputs, TheFontIsNeverTheOutput) {
  const std::string font = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
  if (access(font.c_str(), R_OK) != 0) GTEST_SKIP() << "no " << font;
  const struct {
    const char* command;
    std::string err;
  } cases[] = {
      {"$V --png --font f.ttf -o f.ttf art.ans",
       "korvaview: f.ttf: the output would replace the font file f.ttf\n"},
      {"$V --html --font f.ttf -o ./F.TTF art.ans",
       "korvaview: ./F.TTF: the output would replace the font file f.ttf\n"},
      {"$V --png --font f.ttf art.ans >> f.ttf", "korvaview: f.ttf: font file is output file\n"},
      {"$V --html --font ./f.ttf art.ans >> f.ttf",
       "korvaview: ./f.ttf: font file is output file\n"},
  };
  const std::string bytes = ReadFileBytes(font);
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("art.ans", kArt);
    dir.Write("f.ttf", bytes);
    RunResult r = Shell(c.command, dir.path());
    EXPECT_EQ(r.status, 2) << c.command;
    EXPECT_EQ(r.err, c.err) << c.command;
    EXPECT_TRUE(dir.Read("f.ttf") == bytes) << c.command;
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"art.ans", "f.ttf"})) << c.command;
  }
}

// An image and the raw bytes of a display file or a source are refused on a
// terminal, whether standard output is one or -o names one, before a byte
// is written; a page, text and the terminal's own output are written there.
TEST(KorvaviewOutputs, ImagesAndRawBytesNeverGoToATerminal) {
  const struct {
    const char* format;
    std::string refusal;
  } refused[] = {
      {"--png", "--png writes an image, not for a terminal: give -o FILE"},
      {"--ans",
       "--ans writes a display file's raw bytes, not for a terminal: give -o FILE, or --terminal "
       "to see it"},
      {"--src", "--src writes a source with raw control bytes, not for a terminal: give -o FILE"},
  };
  for (const auto& c : refused) {
    for (const char* output : {"", "/dev/tty", "/dev/stdout", "tty.link"}) {
      TempDir dir;
      dir.Write("art.ans", kArt);
      symlink("/dev/tty", (dir / "tty.link").c_str());
      std::vector<std::string> args = {c.format};
      if (*output) args.insert(args.end(), {"-o", output});
      args.push_back("art.ans");
      TerminalSession t(kView, args, dir.path());
      std::string what = std::string(c.format) + " -o " + output;
      EXPECT_EQ(t.Wait(), 2) << what;
      std::string expected =
          std::string("korvaview: ") + (*output ? std::string(output) + ": " : "") + c.refusal;
      EXPECT_EQ(t.screen(), expected + CRLF) << what;
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"art.ans", "tty.link"})) << what;
    }
  }
  for (const char* format : {"--html", "--text", "--terminal"}) {
    for (const char* output : {"", "/dev/tty"}) {
      TempDir dir;
      dir.Write("art.ans", kArt);
      std::vector<std::string> args = {format, "-n"};
      if (*output) args.insert(args.end(), {"-o", output});
      args.push_back("art.ans");
      TerminalSession t(kView, args, dir.path());
      EXPECT_EQ(t.Wait(), 0) << format << " " << output << "\n" << Hex(t.screen());
      EXPECT_NE(t.screen().find("Hello"), std::string::npos) << format << " " << output;
    }
  }
}

namespace {

// Where `out` holds a byte that could talk to a terminal: a control byte
// but line feed and those in `allowed`, DEL, a C1 control, or a byte of no
// UTF-8; empty when there is none.
std::string TalkingByte(const std::string& out, std::string_view allowed) {
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    bool valid = length > 0 && i + length <= out.size();
    for (size_t k = 1; valid && k < length; ++k)
      valid = (static_cast<unsigned char>(out[i + k]) & 0xC0) == 0x80;
    bool control =
        (c < 0x20 && c != '\n' && allowed.find(static_cast<char>(c)) == allowed.npos) ||
        c == 0x7F ||
        (length == 2 && valid && c == 0xC2 && static_cast<unsigned char>(out[i + 1]) < 0xA0);
    if (!valid || control) return "byte " + std::to_string(i) + ": " + Hex(out.substr(i, 8));
    i += length - 1;
  }
  return "";
}

}  // namespace

// What --html and --text write may go to a terminal: every byte of a file,
// a name with control bytes and a SAUCE record with them come out as
// printable text, as does all real art.
TEST(KorvaviewOutputs, PagesAndTextHoldNothingThatTalksToATerminal) {
  std::string every;
  for (int i = 0; i < 256; ++i) every += static_cast<char>(i);
  const std::string name = "n" ESC
                           "]0;x\x07\x9b"
                           "2J.ans";
  TempDir dir;
  dir.Write("every.ans", every + every);
  SauceFields sauce;
  sauce.title = "t" ESC "[2J\x9b";
  sauce.author = "a\x07\x0e";
  sauce.group = "\x7f\x1b";
  dir.Write(name, "x" CRLF "\x1a" + SauceRecordBytes(sauce));
  std::vector<std::string> inputs = {dir / "every.ans", dir / name};
  for (const std::string& path : RealArtFiles()) inputs.push_back(path);
  for (const std::string& input : inputs) {
    RunResult html = RunProgram(kView, {"--html", input}, dir.path());
    EXPECT_EQ(html.status, 0) << input;
    EXPECT_EQ(TalkingByte(html.out, ""), "") << input;
    RunResult text = RunProgram(kView, {"--text", input}, dir.path());
    EXPECT_EQ(text.status, 0) << input;
    // A form feed comes between two screens.
    EXPECT_EQ(TalkingByte(text.out, "\f"), "") << input;
  }
}

// An output that cannot be made says what is wrong, as the system says it.
TEST(KorvaviewOutputs, AnOutputThatCannotBeMadeSaysWhy) {
  const struct {
    const char* output;
    const char* reason;
  } cases[] = {
      {"art.ans/", "Not a directory"},
      {"art.ans/page", "Not a directory"},
      {"sub/", "Is a directory"},
      {"dangling", "File exists"},
  };
  for (const auto& c : cases) {
    for (const char* format : {"--text", "--src"}) {
      TempDir dir;
      dir.Write("art.ans", kArt);
      mkdir((dir / "sub").c_str(), 0755);
      symlink("sub/planted", (dir / "dangling").c_str());
      RunResult r = RunProgram(kView, {format, "-o", c.output, "art.ans"}, dir.path());
      EXPECT_EQ(r.status, 2) << format << " -o " << c.output;
      EXPECT_EQ(r.err, std::string("korvaview: ") + c.output + ": cannot write: " + c.reason + "\n")
          << format << " -o " << c.output;
      EXPECT_EQ(dir.List("sub"), std::vector<std::string>{}) << format << " -o " << c.output;
    }
  }
}
