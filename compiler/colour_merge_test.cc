/*
 * Checks how neighbouring ANSI colour sequences are joined into one, comparing results through
 * Hex. A table runs MergeColourSequences alone on hand-written lines. The next tests reach the
 * merge through the compiler, from an include file and from keywords beside typed sequences. The
 * last builds each line twice, with MergingLine and with plain appends merged afterwards, the
 * second being the reference for the first.
 */
#include "compiler/colour_merge.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

TEST(ColourMerge, Results) {
  struct Case {
    std::string before, after;
  };
  // Sequences pair off from the left, and a merged one takes no third: 1, 31, 44 gives 1;31 and
  // 44, and a 5 after them joins the 44. Both partners must hold exactly one number and touch, so
  // a space, an empty ESC [m or a ready 1;44 keeps them apart.
  const Case cases[] = {
      {"Hi " ESC "[5m" ESC "[31m!", "Hi " ESC "[5;31m!"},
      {ESC "[31m" ESC "[44m", ESC "[31;44m"},
      {ESC "[1m" ESC "[31m" ESC "[44m", ESC "[1;31m" ESC "[44m"},
      {ESC "[1m" ESC "[31m" ESC "[44m" ESC "[5m", ESC "[1;31m" ESC "[44;5m"},
      {ESC "[0m" ESC "[31m", ESC "[0;31m"},
      {ESC "[m" ESC "[31m", ESC "[m" ESC "[31m"},
      {ESC "[31m " ESC "[44m", ESC "[31m " ESC "[44m"},
      {ESC "[31m" ESC "[1;44m", ESC "[31m" ESC "[1;44m"},
      {ESC "[2J" ESC "[31m", ESC "[2J" ESC "[31m"},
      {ESC "[31m" ESC "[2J", ESC "[31m" ESC "[2J"},
      {ESC "[5;10H" ESC "[31m" ESC "[44m", ESC "[5;10H" ESC "[31;44m"},
      {"A" ESC "[31m" ESC "[44mB" ESC "[32m" ESC "[40mC", "A" ESC "[31;44mB" ESC "[32;40mC"},
      {"", ""},
      {ESC, ESC},
      {"x" ESC "[31m", "x" ESC "[31m"},
      {ESC "[31m" ESC "[4", ESC "[31m" ESC "[4"},  // partner cut off
      // Digits are needed between "[" and "m": the text's "m" stays.
      {ESC "[s"
           "m" ESC "[31m",
       ESC "[s"
           "m" ESC "[31m"},
      {ESC "[K"
           "m" ESC "[31m",
       ESC "[K"
           "m" ESC "[31m"},
      {ESC "[2J"
           "m" ESC "[31m",
       ESC "[2J"
           "m" ESC "[31m"},
      {ESC "[5A"
           "m" ESC "[31m",
       ESC "[5A"
           "m" ESC "[31m"},
  };
  for (const Case& c : cases) {
    Line line(c.before);
    MergeColourSequences(&line);
    EXPECT_EQ(Hex(line), Hex(c.after)) << Hex(c.before);
    MergeColourSequences(&line);
    EXPECT_EQ(Hex(line), Hex(c.after)) << "second run over " << Hex(c.before);
  }
}

TEST(ColourMerge, APartnerCutOffAt255BytesStaysApart) {
  // Only joined include lines grow a display line past its source line.
  for (size_t text_size : {247, 245}) {
    std::string text(text_size, 'x');
    MemoryFileSystem files;
    // The "y" after the keyword keeps the main line open, so both lines of the file join. From
    // 247, RED ends at 252 and leaves 3 bytes for BLUEBK; from 245 the two end at 255, merge down
    // to 253, and "y" fits again.
    files.Add("parts", text + CRLF "[RED][BLUEBK]");
    std::string display = CompileInMemory("[INCLUDE parts]y", true, &files).display;
    // 247: only "ESC [4" of BLUEBK fits; 245: both fit and merge.
    std::string want = text_size == 247 ? text + ESC "[31m" ESC "[4" : text + ESC "[31;44my";
    EXPECT_EQ(Hex(display), Hex(want + CRLF)) << text_size;
  }
}

TEST(ColourMerge, KeywordsAndTypedSequencesMergeAlike) {
  EXPECT_EQ(Hex(CompileOneLine("[SAVECSR]m[RED]", true)), Hex(ESC "[sm" ESC "[31m"));
  EXPECT_EQ(Hex(CompileOneLine("[HIGH]" ESC "[31m[BLUEBK]", true)), Hex(ESC "[1;31m" ESC "[44m"));
  // With ANSI off the merge is skipped, even for sequences typed in the source.
  EXPECT_EQ(Hex(CompileOneLine(ESC "[31m" ESC "[44m", false)), Hex(ESC "[31m" ESC "[44m"));
}

// MergingLine cuts its appends at 255 bytes itself: near the maximum, text
// and codes, merged or not, give what Line::Append and MergeColourSequences
// after it give.
TEST(ColourMerge, MergingAsWrittenAtTheMaximum) {
  struct Piece {
    std::string bytes;
    bool code, short_colour;
  };
  const Piece kRed{ESC "[31m", true, true}, kBlueBk{ESC "[44m", true, true},
      kCls{ESC "[2J", true, false}, kText{"ab", false, false};
  const std::vector<Piece> tails[] = {
      {kRed, kBlueBk},
      {kRed, kBlueBk, kText},
      {kText, kRed, kCls, kBlueBk},
      {kRed, kBlueBk, kRed},
  };
  // The tails are 10 to 16 bytes long, so at 240 only the longest is cut, by one byte.
  for (size_t lead = 240; lead <= Line::kMax; ++lead) {
    for (const std::vector<Piece>& tail : tails) {
      Line merged, plain;
      const std::string text(lead, 'x');
      // The pieces are copied with slack past their ends, as the line pass has them.
      char slack[Line::kMax + kSlack] = {};
      MergingLine out(LineBuilder(&merged), true);
      memcpy(slack, text.data(), text.size());
      out.AppendText(slack, text.size());
      plain.Append(text);
      for (const Piece& piece : tail) {
        memcpy(slack, piece.bytes.data(), piece.bytes.size());
        if (piece.code)
          out.AppendCode(std::string_view(slack, piece.bytes.size()), piece.short_colour);
        else
          out.AppendText(slack, piece.bytes.size());
        // Cutting comes before merging here: after 246 bytes of text, kRed ends at 251 and kBlueBk
        // loses its "m", so the two stay apart although their merged 8 bytes would have fitted.
        plain.Append(piece.bytes);
      }
      out.Finish();
      MergeColourSequences(&plain);
      ASSERT_EQ(Hex(merged), Hex(plain)) << lead;
    }
  }
}
