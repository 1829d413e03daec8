#include "decompiler/line_pass.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "decompiler/decompile_lines.h"
#include "decompiler/decompile_observer.h"
#include "decompiler/escape_reader.h"
#include "platform/text_file.h"
#include "test_helpers.h"
#include "vocab/control_bytes.h"

// Every sequence of up to four parameters of the forms that matter, and a
// few of five, and of none, with each final byte, alone, cut off by the end of the line
// or followed by more: where the one straight pass reads a sequence, the
// grammar reads the same texts and stops on the same byte.
TEST(DecompilerLinePass, CommonSequencesReadAsTheGrammarReadsThem) {
  const std::string parameters[] = {"", "0", "5", "12", "47", "123", "x", " 1", "$1"};
  const std::string finals[] = {"", "m", "M", "H", "h", "A", "b", "C", "d", "J", "K", ";", "x"};
  std::vector<std::string> bodies = {"1;2;3;4;5", "0;1;5;33;44"};
  std::vector<std::string> shorter = {""};
  for (int count = 1; count <= 4; ++count) {
    std::vector<std::string> longer;
    for (const std::string& body : shorter)
      for (const std::string& parameter : parameters)
        longer.push_back(count == 1 ? parameter : body + ";" + parameter);
    bodies.insert(bodies.end(), longer.begin(), longer.end());
    shorter = longer;
  }
  size_t read = 0;
  for (const std::string& body : bodies) {
    for (const std::string& final : finals) {
      for (const std::string& after : {std::string(), std::string("x"), std::string("[1m")}) {
        Line line(ESC "[" + body + final + after);
        Line fast, plain;
        size_t fast_pos = 0, plain_pos = 0;
        LineBuilder out(&fast);
        bool common = ReadCommonSequence(line, &out, &fast_pos);
        out.Finish();
        ReadEscapeSequence(line, &plain, &plain_pos);
        if (!common) {
          EXPECT_TRUE(fast.empty() && fast_pos == 0) << Hex(line);
          continue;
        }
        ++read;
        EXPECT_EQ(fast.view(), plain.view()) << Hex(line);
        EXPECT_EQ(fast_pos, plain_pos) << Hex(line);
      }
    }
  }
  // Colours of one to four parameters, GOTOXY, the four moves and the
  // clear of the screen, in each of their spellings, times the three tails;
  // and the sequences without parameters: each body that opens with "x", " "
  // or "$", with every final and tail, and the empty body with each final
  // but ";" and with none before the tails that go on.
  const size_t kBare =
      3 * (1 + 9 + 81 + 729) * std::size(finals) * 3 + (std::size(finals) - 2) * 3 + 2;
  EXPECT_EQ(read, 3u * (2 * (4 + 16 + 64 + 256) + 2 * 16 + 5 * 4) + kBare);
}

// Each number of one or two digits, "7" also as "07", in each place of
// colour sequences of one to four parameters, of GOTOXY, of the four moves
// and of the clear of the screen: the one pass reads it as the grammar
// does.
TEST(DecompilerLinePass, EveryNumberInEveryPlaceReadsAsTheGrammarReadsIt) {
  const struct {
    const char* before;
    const char* after;
    std::vector<const char*> finals;
  } kPlaces[] = {
      {"", "", {"m", "M", "A", "B", "C", "D", "a", "b", "c", "d", "J", "j"}},
      {"1;", "", {"m", "M", "H", "h"}},
      {"", ";0;1", {"m", "M"}},
      {"0;44;", ";30", {"m", "M"}},
      {"5;1;37;", "", {"m", "M"}},
      {"", ";80", {"H", "h"}},
  };
  std::vector<std::string> numbers;
  for (int n = 0; n < 100; ++n) numbers.push_back(std::to_string(n));
  for (char digit = '0'; digit <= '9'; ++digit) numbers.push_back(std::string("0") + digit);
  for (const std::string& number : numbers) {
    for (const auto& place : kPlaces) {
      for (const char* final : place.finals) {
        Line line(std::string(ESC "[") + place.before + number + place.after + final);
        Line fast, plain;
        size_t fast_pos = 0, plain_pos = 0;
        LineBuilder out(&fast);
        ASSERT_TRUE(ReadCommonSequence(line, &out, &fast_pos)) << Hex(line);
        out.Finish();
        ReadEscapeSequence(line, &plain, &plain_pos);
        EXPECT_EQ(fast.view(), plain.view()) << Hex(line);
        EXPECT_EQ(fast_pos, plain_pos) << Hex(line);
      }
    }
  }
}

namespace {

// A whole text through the line loop, each line found in one pass with its
// code bytes or read with ReadLine and decompiled by the plain loop: the
// source and the position each line reached.
struct WholeRun {
  std::string source;
  std::vector<size_t> reached;
};

WholeRun DecompileWhole(TextReader* input, bool one_pass) {
  WholeRun run;
  TextWriter output;
  output.OpenMemory(&run.source);
  while (!input->AtEnd()) {
    run.reached.push_back(one_pass ? DecompileNextLineInOnePass(input, &output)
                                   : DecompileLine(input->ReadLine(), &output));
  }
  output.Close();
  return run;
}

// The same for a text in memory.
WholeRun DecompileWhole(std::string_view text, bool one_pass) {
  TextReader input;
  input.OpenMemory(text);
  return DecompileWhole(&input, one_pass);
}

// Display lines made of what the one pass treats each in its own way:
// sequences common and not, cut off by the end of the line or holding code
// bytes, letter codes, codes of one byte, ordinary bytes below 28 (which
// the one pass finds with the codes and steps over), and long
// runs that bring a source line past its long mark and to its 255 bytes.
std::string RandomDisplayLine(std::mt19937* random) {
  static const char* const kPieces[] = {
      ESC "[0m",
      ESC "[1;31m",
      ESC "[0;1;33;44m",
      ESC "[5;10H",
      ESC "[12A",
      ESC "[3d",
      ESC "[2J",
      ESC "[K",
      ESC "[s",
      ESC "[u",
      ESC "[123m",
      ESC "[1;2;3;4;5m",
      ESC "[1;m",
      ESC "[;5H",
      ESC "[6;" ESC "H",
      ESC "[1; 5m",
      ESC "[",
      ESC,
      "\x06"
      "A",
      "\x06"
      "1",
      "\x0b"
      "W",
      "\x0b"
      "i",
      "\x06",
      "\x0b",
      "\x01",
      "\x07",
      "\x0c",
      "\x00",
      "\t",
      "\n",
      "\x19",
      "\x1c",
      "\x08",
      "text",
      "[",
      "]",
      ";",
      "m",
      "5",
  };
  return RandomPieces(random, kPieces, 70, 30, 200).substr(0, Line::kMax);
}

}  // namespace

// The one pass gives the source lines and the position that the plain loop
// gives.
TEST(DecompilerLinePass, GivesWhatThePlainLoopGives) {
  std::mt19937 random(20261220);
  for (int i = 0; i < 20000; ++i) {
    const std::string line = RandomDisplayLine(&random);
    WholeRun fast = DecompileWhole(line, true), plain = DecompileWhole(line, false);
    ASSERT_EQ(Hex(fast.source), Hex(plain.source)) << Hex(line);
    ASSERT_EQ(fast.reached, plain.reached) << Hex(line);
  }
}

// Each byte after Ctrl-F and Ctrl-K, the one pass's letter texts among
// them, as the plain loop reads it; a CR or a Ctrl-Z there ends the line
// before it, and the code stays as it is.
TEST(DecompilerLinePass, EveryByteAfterALetterCodeAsThePlainLoop) {
  for (char code : {kCtrlF, kCtrlK}) {
    for (int letter = 0; letter < 256; ++letter) {
      const std::string line{'x', code, static_cast<char>(letter), 'y'};
      WholeRun fast = DecompileWhole(line, true), plain = DecompileWhole(line, false);
      EXPECT_EQ(Hex(fast.source), Hex(plain.source)) << Hex(line);
      EXPECT_EQ(fast.reached, plain.reached) << Hex(line);
    }
  }
}

TEST(DecompilerLinePass, RealArtLineByLine) {
  REAL_ART_FILES_OR_SKIP(files);
  for (const std::string& path : files) {
    std::string art = ReadFileBytes(path);
    WholeRun fast = DecompileWhole(art, true), plain = DecompileWhole(art, false);
    ASSERT_TRUE(fast.source == plain.source) << path;
    ASSERT_EQ(fast.reached, plain.reached) << path;
  }
}

// Lines of every length about the sixteen-byte steps and the line's maximum,
// ended by CR, CR LF or the end of the data, with LFs in them and a Ctrl-Z
// after the last CR or none, from memory and from a file of several
// buffers: a line found in one pass with its code bytes is the one that
// ReadLine gives, and is decompiled alike.
TEST(DecompilerLinePass, ALineFoundInOnePassIsTheLineReadLineGives) {
  std::mt19937 random(1220);
  const size_t kLengths[] = {0, 1, 15, 16, 17, 63, 64, 65, 240, 254, 255, 256, 257, 300};
  for (const char* tail : {"", "\r",
                           "\r\x1a"
                           "after",
                           "\r\n\x1a"}) {
    std::string text;
    while (text.size() < 3 * kTextBufferSize) {
      size_t length = random() % 3 == 0 ? random() % 320 : kLengths[random() % std::size(kLengths)];
      std::string line = RandomDisplayLine(&random);
      while (line.size() < length) line += random() % 2 ? "x" : ESC "[1;31m";
      text += line.substr(0, length);
      text += random() % 4 == 0 ? "\r" : "\r\n";
    }
    text += std::string(random() % 40, 'x') + tail;
    TextReader plain, memory, file;
    plain.OpenMemory(text);
    // Held in a block of its own size, so that a read past it shows under
    // AddressSanitizer.
    std::unique_ptr<char[]> exact(new char[text.size()]);
    memcpy(exact.get(), text.data(), text.size());
    memory.OpenMemory(std::string_view(exact.get(), text.size()));
    TempDir dir;
    dir.Write("art.ans", text);
    file.OpenDescriptor(open((dir / "art.ans").c_str(), O_RDONLY), "art.ans");
    WholeRun expected = DecompileWhole(&plain, false);
    ASSERT_GT(expected.reached.size(), 1000u);
    for (TextReader* input : {&memory, &file}) {
      WholeRun run = DecompileWhole(input, true);
      EXPECT_TRUE(run.source == expected.source) << Hex(tail);
      EXPECT_EQ(run.reached, expected.reached) << Hex(tail);
    }
  }
}
