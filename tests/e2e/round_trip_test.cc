// Through both programs: a source compiled by `korva /a` and decompiled by
// `unkorva` comes back as written, but for the differences the file formats
// make.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_program.h"
#include "test_helpers.h"
#include "vocab/keyword_table.h"

namespace {

const std::string kKorva = KORVA_PATH;
const std::string kUnkorva = UNKORVA_PATH;

// The source line that keyword `n` reads back as, written with or without
// arguments.
std::string ReadBack(int n, bool with_arguments) {
  std::string_view keyword = KeywordSpelling(n);
  if (keyword == "FSEDIT") return "[FSED]";  // "FSED" is no keyword: text next time
  if (IsCursorMove(n)) return with_arguments ? Bracketed(keyword, "(12)") : "";
  // ESC "[;H" drops its ";" and leaves the "H"; ESC "[12;H" at the end of a
  // line is cut off.
  if (n == kGotoXY) return with_arguments ? Bracketed(keyword, "(12,345)") : "H";
  // Arguments of any other keyword are dropped by the compiler.
  return Bracketed(keyword);
}

std::string Arguments(int n) {
  if (IsCursorMove(n)) return "(12)";
  if (n == kGotoXY) return "(12,345)";
  return "(7)";
}

}  // namespace

TEST(RoundTrip, EveryKeyword) {
  std::string source, expected;
  for (int n = 1; n < kInclude; ++n) {
    std::string_view keyword = KeywordSpelling(n);
    source += Bracketed(keyword) + CRLF + Bracketed(keyword, Arguments(n)) + CRLF;
    expected += ReadBack(n, false) + CRLF + ReadBack(n, true) + CRLF;
  }
  const std::string mixed =
      "Hi [USERNAME], [RED][BLUEBK]alert[RESET] at [TIME24].[GOTOXY(005,010)]"
      "[HIGH][YELLOW][PAUSE][NORMAL][RESET][CLREOL]";
  source += mixed + CRLF + "[GOTOXY]" + CRLF + "[INCLUDE part.src]" + CRLF;
  expected += mixed + CRLF + "H" CRLF + "[CLS]from the include" CRLF;

  TempDir dir;
  dir.Write("all.src", source);
  dir.Write("part.src", "[CLS]from the include" CRLF);
  ASSERT_EQ(RunProgram(kKorva, {"all.src", "all.ans", "/a"}, dir.path()).status, 0);
  RunResult r = RunProgram(kUnkorva, {"all.ans", "back.src"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(dir.Read("BACK.SRC"), expected);
}

TEST(RoundTrip, WithoutAnsiOnlyTheDisplayCodesStay) {
  TempDir dir;
  dir.Write("in.src", "[CLS][RED]Hi [USERNAME][GOTOXY(1,2)]!" CRLF);
  ASSERT_EQ(RunProgram(kKorva, {"in.src", "in.ans"}, dir.path()).status, 0);
  ASSERT_EQ(RunProgram(kUnkorva, {"in.ans", "back.src"}, dir.path()).status, 0);
  EXPECT_EQ(dir.Read("BACK.SRC"), "[CLS]Hi [USERNAME]!" CRLF);
}
