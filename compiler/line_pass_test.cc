#include "compiler/line_pass.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "compiler/compile_lines.h"
#include "platform/text_file.h"
#include "test_helpers.h"
#include "vocab/keyword_table.h"

namespace {

// Sources made of the pieces that the line pass treats each in its own way:
// keywords with and without arguments, text in brackets, stray brackets,
// names cut at a space, raw ESC bytes, includes, and long runs that bring a
// line to its 255 bytes.
std::string RandomSource(std::mt19937* random) {
  static const char* const kPieces[] = {
      "[RED]",
      "[BLUEBK]",
      "[HIGH]",
      "[reset]",
      "[BLINK]",
      "[NORMAL]",
      "[CLREOL]",
      "[CLS]",
      "[USERNAME]",
      "[username now]",
      "[USERNAMES]",
      "[ USERNAME]",
      "[CLS ]",
      "[CLS clears]",
      "[GOTOXY(5,10)]",
      "[GOTOXY(1,2,3)]",
      "[gotoxy( 5, 10)]",
      "[UP(3)]",
      "[up(1234)]",
      "[RIGHT]",
      "[RED(5)]",
      "[(5)RED]",
      "[UP(5)X]",
      "[LEFT(x9y)]",
      "[CLS ) here(1]",
      "[Note (see below)]",
      "[GOTOXY(5)]",
      "[UP(3,4)]",
      "[down(007)]",
      "[GOTOXY(1,2345)]",
      "[UP X(3)]",
      "[CLS(1,2)]",
      "[UP()]",
      "[GOTOXY(,5)]",
      "[GOTOXY(12,3)",
      "[RIGHT(9))]",
      "[Q]",
      "[]",
      "[[CLS]]",
      "[",
      "]",
      "(",
      ")",
      ",",
      " ",
      "m",
      "5",
      "\x1b",
      "\x1b[31m",
      "\x1b[1;44m",
      "[INCLUDE a]",
      "[include b more]",
      "[INCLUDE]",
      "[INCLUDE a(1)]",
      "\r\n",
      "\r\n",
      "text",
      "0123456789abcdefghijklmnopqrstuvwxyz",
      "[TIME24][DATE]",
      "[RED][BLUEBK][HIGH][WHITE]",
  };
  return RandomPieces(random, kPieces, 80, 40, 120);
}

}  // namespace

// The line pass replaces the ConsumePiece loop: the whole compile, includes
// and colour merging with them, gives the same bytes either way.
TEST(LinePass, GivesWhatConsumePieceGives) {
  std::mt19937 random(20261220);
  for (int i = 0; i < 3000; ++i) {
    MemoryFileSystem files;
    files.Add("a", RandomSource(&random));
    files.Add("b", RandomSource(&random));
    std::string source = RandomSource(&random);
    for (bool ansi : {false, true}) {
      CompileResult fast = CompileInMemory(source, ansi, &files);
      CompileResult plain = CompilePieceByPiece(source, ansi, &files);
      ASSERT_EQ(Hex(fast.display), Hex(plain.display)) << Hex(source) << (ansi ? " /a" : "");
      ASSERT_EQ(fast.console, plain.console) << Hex(source);
    }
  }
}

TEST(LinePass, LinesAtTheEdges) {
  const std::string x60(60, 'x'), x250(250, 'x');
  const std::string lines[] = {
      // A token across the 64th byte, and one that starts on it.
      x60 + "[USERNAME]" + x60 + "[CLS]",
      std::string(63, 'x') + "[RED]",
      std::string(64, 'x') + "]" + "[RED]",
      // Stray brackets far from their partners.
      "]" + x250,
      x60 + "[" + x60 + "]",
      // Codes cut at 255 bytes, merged or not.
      std::string(249, 'x') + "[RED][BLUEBK]",
      std::string(247, 'x') + "[RED][BLUEBK]y",
      std::string(245, 'x') + "[RED][BLUEBK]y",
      std::string(244, 'x') + "[HIGH][RED][BLUEBK]",
      x250 + "[GOTOXY(10,20)]",
      std::string(255, '['),
      std::string(255, ']'),
  };
  for (const std::string& line : lines) {
    for (bool ansi : {false, true}) {
      EXPECT_EQ(Hex(CompileInMemory(line, ansi).display),
                Hex(CompilePieceByPiece(line, ansi).display))
          << line << (ansi ? " /a" : "");
    }
  }
}

// Each keyword is found in either case, and not when any one of its bytes
// differs from its spelling by 0x20 elsewhere than in a letter's case.
TEST(LinePass, FindsEachKeywordInEitherCaseOnly) {
  for (int n = 1; n <= kKeywordCount; ++n) {
    const std::string spelling(KeywordSpelling(n));
    std::vector<std::string> names = {spelling};
    for (size_t i = 0; i < spelling.size(); ++i) {
      std::string name = spelling;
      name[i] = static_cast<char>(name[i] ^ 0x20);
      names.push_back(name);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      names.push_back(name);
    }
    for (const std::string& name : names) {
      const std::string line = "a[" + name + "]b[" + name + "(2,3)]";
      for (bool ansi : {false, true}) {
        ASSERT_EQ(Hex(CompileInMemory(line, ansi).display),
                  Hex(CompilePieceByPiece(line, ansi).display))
            << Hex(line) << (ansi ? " /a" : "");
      }
    }
  }
}

// Arguments of every form up to eight bytes, plain or not, give what the
// plain translation gives.
TEST(LinePass, ArgumentsOfEveryForm) {
  const char kBytes[] = {'7', ',', ')', 'x'};
  std::vector<std::string> forms = {""};
  for (size_t begin = 0, length = 0; length < 8; ++length) {
    size_t end = forms.size();
    for (size_t i = begin; i < end; ++i)
      for (char c : kBytes) forms.push_back(forms[i] + c);
    begin = end;
  }
  for (const std::string& form : forms) {
    const std::string line = "[GOTOXY(" + form + "][up(" + form + "][RED(" + form + "]";
    for (bool ansi : {false, true}) {
      ASSERT_EQ(Hex(CompileInMemory(line, ansi).display),
                Hex(CompilePieceByPiece(line, ansi).display))
          << line << (ansi ? " /a" : "");
    }
  }
}

// A main line is built in the writer's room uncut, as no token's code is
// longer than the token: so the display line is never longer than the
// source line, whatever its keywords and arguments.
TEST(LinePass, NoCodeIsLongerThanItsToken) {
  for (int n = 1; n <= kKeywordCount; ++n) {
    const std::string spelling(KeywordSpelling(n));
    for (const std::string& token :
         {"[" + spelling + "]", "[" + spelling + "(999)]", "[" + spelling + "(999,999)]"}) {
      for (bool ansi : {false, true}) {
        const std::string display = CompileInMemory(token, ansi).display;
        EXPECT_LE(display.size(), token.size() + 2) << token << (ansi ? " /a" : "");
      }
    }
  }
}

// Real art as a source: raw ESC bytes everywhere, so colours are merged in a
// pass over each line, and text in brackets here and there.
TEST(LinePass, RealArtAsSource) {
  REAL_ART_FILES_OR_SKIP(files);
  for (const std::string& path : files) {
    std::string art = ReadFileBytes(path);
    for (bool ansi : {false, true})
      EXPECT_EQ(CompileInMemory(art, ansi).display, CompilePieceByPiece(art, ansi).display) << path;
  }
}

// A main line with an include is left to the piece loop, so that the
// include comes between its pieces.
TEST(LinePass, LeavesAMainLineWithAnIncludeToThePieces) {
  CompileState state;
  state.ansi_enabled = true;
  Line line("a[RED][INCLUDE x]b");
  char room[TextWriter::kLineRoom];
  size_t size = 0;
  EXPECT_FALSE(CompileLineInOnePass(line, &state, room, &size));
  EXPECT_TRUE(state.include_pending);
  // Inside an include it is a token that leaves nothing.
  state.output_line.Assign("z");
  size = state.output_line.size();
  EXPECT_TRUE(CompileLineInOnePass(line, &state, state.output_line.data(), &size));
  EXPECT_EQ(Hex(std::string(state.output_line.data(), size)), Hex("za" ESC "[31mb"));
}

// A line of an include file is appended to what the display line holds:
// in one pass as by the piece loop, cut at 255 bytes and merged with the
// colours before it, whatever they are.
TEST(LinePass, AnIncludedLineAfterAnyTextAsThePieces) {
  const std::string prefixes[] = {
      "",
      "x",
      ESC "[31m",
      "a" ESC "[1",
      std::string(200, 'x') + ESC "[44m",
      std::string(250, 'y'),
      std::string(Line::kMax, 'z'),
  };
  std::mt19937 random(1712);
  for (int i = 0; i < 3000; ++i) {
    std::string source = RandomSource(&random);
    Line line(source.substr(0, source.find('\r')));  // with slack past its end, as the reader gives
    for (const std::string& prefix : prefixes) {
      for (bool ansi : {false, true}) {
        auto compiled = [&](LinePass pass) {
          CompileState state;
          state.ansi_enabled = ansi;
          state.pass = pass;
          state.include_pending = true;
          state.output_line.Assign(prefix);
          CompileIncludedLine(line, &state);
          return Hex(state.output_line);
        };
        ASSERT_EQ(compiled(LinePass::kOnePass), compiled(LinePass::kPieceByPiece))
            << Hex(prefix) << " then " << Hex(line) << (ansi ? " /a" : "");
      }
    }
  }
}
