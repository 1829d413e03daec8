/*
 * Compiles small sources against files held in memory and compares the display bytes and the
 * console text, each case through Check. Text after an INCLUDE on its line, even a blank, joins
 * the included lines into one; an INCLUDE that ends its line keeps them apart. One met inside an
 * included file opens nothing.
 */
#include "compiler/include_file.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace {

struct Case {
  const char* what;
  std::string source;
  std::string display;
  std::string console;  // what follows "  Parsing the input file"
};

void Check(const Case& c, MemoryFileSystem* files, bool ansi = false) {
  CompileResult r = CompileInMemory(c.source, ansi, files);
  EXPECT_EQ(Hex(r.display), Hex(c.display)) << c.what << "\n" << r.display;
  // The console text is compared whole, so a dot too many or a misplaced message fails the case.
  EXPECT_EQ(r.console, "  Parsing the input file" + c.console + "Done!\n\n") << c.what;
}

}  // namespace

TEST(IncludeFile, JoinedSplitAndMissing) {
  MemoryFileSystem files;
  files.Add("parts.txt", "one" CRLF "two" CRLF "three" CRLF);
  files.Add("empty.txt", "");
  files.Add("single.txt", "only");
  // While an include is pending, a token that is no keyword counts as recognised with an empty
  // code, so [Q] vanishes here.
  files.Add("brackets.txt", "[Q]x[CLS][INCLUDE parts.txt]y");
  // The literal is broken after \x1a because "b" is a hex digit and would be read as part of the
  // escape.
  files.Add("stops.txt", "a" CRLF
                         "\x1a"
                         "b" CRLF);
  files.Add("long.txt", std::string(300, 'z'));
  const std::string eighty(80, 'e');
  files.Add(eighty, "80");
  const Case cases[] = {
      {"split", "A[INCLUDE parts.txt]", "Aone" CRLF "two" CRLF "three" CRLF, "..."},
      {"joined", "A[INCLUDE parts.txt]B", "AonetwothreeB" CRLF, "..."},
      {"joined by a blank", "A[INCLUDE parts.txt] ", "Aonetwothree " CRLF, "..."},
      {"missing", "A[INCLUDE missing.txt]B", "AB" CRLF, "  Include file not found.\n"},
      {"empty name", "A[INCLUDE   ]B", "AB" CRLF, "  Include file not found.\n"},
      {"a name of 80 bytes", "A[INCLUDE " + eighty + "]B", "A80B" CRLF, "."},
      // Cut at 80 bytes, it would name another file.
      {"a name longer than 80 bytes", "A[INCLUDE " + eighty + "e]B", "AB" CRLF,
       "  Include file not found.\n"},
      {"empty file", "A[INCLUDE empty.txt]B", "AB" CRLF, ""},
      {"one line", "A[INCLUDE single.txt]", "Aonly" CRLF, "."},
      {"inside an include, non-keywords vanish and INCLUDE does nothing", "[INCLUDE brackets.txt]",
       "x\x0cy" CRLF, "."},
      {"Ctrl-Z ends the include", "[INCLUDE stops.txt]B", "aB" CRLF, "."},
      {"long included line", "[INCLUDE long.txt]", std::string(255, 'z') + CRLF, "."},
      {"two includes on one line", "[INCLUDE parts.txt][INCLUDE parts.txt]",
       "onetwothreeone" CRLF "two" CRLF "three" CRLF, "......"},
      {"in the middle of a file", "x" CRLF "[INCLUDE parts.txt]" CRLF "y" CRLF,
       "x" CRLF "one" CRLF "two" CRLF "three" CRLF "y" CRLF, "..."},
  };
  for (const Case& c : cases) Check(c, &files);
}

TEST(IncludeFile, MessageEndsTheConsoleLineAndTheTrailGoesOn) {
  MemoryFileSystem files;
  files.Add("parts.txt", "one" CRLF "two" CRLF);
  std::string source;
  for (int i = 0; i < 5; ++i) source += "line" CRLF;
  source += "[INCLUDE nothere][INCLUDE parts.txt]" CRLF;
  // The five plain lines give the first dot, the two lines of parts.txt the last two.
  Check({"dots", source,
         "line" CRLF "line" CRLF "line" CRLF "line" CRLF "line" CRLF "one" CRLF "two" CRLF,
         ".  Include file not found.\n.."},
        &files);
}

// The main line gives "a" and the first spliced line another, its own INCLUDE leaving nothing:
// "aa". Then come the "b" of the include and the "b" of the source.
TEST(IncludeFile, ASourceThatIncludesItselfIsSplicedOnce) {
  MemoryFileSystem files;
  std::string self = "a[INCLUDE self.src]" CRLF "b" CRLF;
  files.Add("self.src", self);
  Check({"self", self, "aa" CRLF "b" CRLF "b" CRLF, ".."}, &files);
}

// Joining puts ESC[31m and ESC[44m side by side, and they merge into ESC[31;44m; when split, a
// line end stands between them and both stay.
TEST(IncludeFile, ColoursMergeAcrossJoinedLines) {
  MemoryFileSystem files;
  files.Add("red.txt", "[RED]" CRLF "[BLUEBK]x" CRLF);
  Check({"merged", "[INCLUDE red.txt] ", ESC "[31;44mx " CRLF, ".."}, &files, true);
  Check({"split", "[INCLUDE red.txt]", ESC "[31m" CRLF ESC "[44mx" CRLF, ".."}, &files, true);
}
