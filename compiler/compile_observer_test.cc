/*
 * Compiles small sources with a listening observer and compares the events it heard, as text and
 * in order. Recorder turns each callback into one string, and EventsOf runs a source and hands
 * back the list. The expected lists therefore fix the wording, the order and the byte columns
 * together.
 */
#include "compiler/compile_observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

// Every event as one line of text, in order.
class Recorder : public CompileObserver {
 public:
  void MainLine(std::string_view line, size_t dropped) override {
    // Recorded only when bytes were lost, so ordinary main lines add nothing to the expected
    // lists.
    if (dropped != 0) events.push_back("main dropped " + std::to_string(dropped));
    (void)line;
  }
  void Token(size_t column, std::string_view token, bool recognised) override {
    events.push_back("token " + std::to_string(column) + " " + std::string(token) +
                     (recognised ? "" : " text"));
  }
  void OutputCut(size_t column, size_t lost) override {
    events.push_back("cut " + std::to_string(column) + " " + std::to_string(lost));
  }
  void IncludeBegins(std::string_view name, bool found) override {
    events.push_back("include " + std::string(name) + (found ? "" : " missing"));
  }
  void IncludedLine(std::string_view line, size_t dropped) override {
    events.push_back("line " + std::string(line) + " " + std::to_string(dropped));
  }
  void IncludeEnds() override { events.push_back("end"); }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

Events EventsOf(const std::string& source, MemoryFileSystem* files = nullptr) {
  Recorder recorder;
  CompileInMemory(source, true, files, &recorder);
  return recorder.events;
}

}  // namespace

// Columns count from 0 in each line: "ab" puts [RED] at 2, and the extra "[" at 11 is plain text,
// so [CLS] stands at 12. A bracket left open at the end of a line does not reach into the next.
TEST(CompileObserver, HearsEachTokenAtItsColumn) {
  EXPECT_EQ(EventsOf("ab[RED]c[Q][[CLS]]" CRLF "[x" CRLF "]y[HOME]"),
            (Events{"token 2 [RED]", "token 8 [Q] text", "token 12 [CLS]", "token 2 [HOME]"}));
}

// Tokens in an included line count from that line's own start, while those after the include count
// in the main line: "x[INCLUDE short]y" is 17 bytes, so [RED] is at 17. A missing file still gets
// its end event.
TEST(CompileObserver, HearsIncludesWithTheirLinesAndTheColumnsAfterThem) {
  MemoryFileSystem files;
  files.Add("inc", "[BLUE]i" CRLF + std::string(300, 'z'));
  files.Add("short", "s");
  EXPECT_EQ(
      EventsOf("a[INCLUDE inc]" CRLF "x[INCLUDE short]y[RED]" CRLF "[INCLUDE none][HOME]", &files),
      (Events{"token 1 [INCLUDE inc]", "include inc", "line [BLUE]i 0", "token 0 [BLUE]",
              "line " + std::string(255, 'z') + " 45", "end",  //
              "token 1 [INCLUDE short]", "include short", "line s 0", "end",
              "token 17 [RED]",  //
              "token 0 [INCLUDE none]", "include none missing", "end", "token 14 [HOME]"}));
}

// Only included text joined to the main line can make it longer than 255.
TEST(CompileObserver, HearsWhatTheOutputLineCannotHold) {
  MemoryFileSystem files;
  // The cut is reported at the token's source column, 17, and not at 254, where the output line
  // stood. Of the five bytes of the colour code one fits and four are lost.
  files.Add("inc", std::string(250, 'i'));
  // "ab", 250 bytes and "cd" leave room for one byte of the colour.
  EXPECT_EQ(EventsOf("ab[INCLUDE inc]cd[RED]", &files),
            (Events{"token 2 [INCLUDE inc]", "include inc", "line " + std::string(250, 'i') + " 0",
                    "end", "token 17 [RED]", "cut 17 4"}));
}
