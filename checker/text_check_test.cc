#include "checker/text_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_sink.h"
#include "checker/checked_files.h"
#include "checker/source_check.h"
#include "test_helpers.h"

namespace {

// The include every case may read; its bracketed text and its INCLUDE are
// warned of in it.
const char kInclude[] = "inc.src";
const char kIncludeBytes[] = "[RED]inc[NOWAY] line" CRLF "[INCLUDE other.src]" CRLF;

// A source, with what korvacheck's options would be for it.
struct Case {
  const char* what;
  std::string source;
  CheckOptions options = CheckOptions();
};

const Case kCases[] = {
    {"an unknown keyword, an argument and an include that warns",
     "[CLS][USRNAME]" CRLF "[RED(5)]x[INCLUDE inc.src]y[GOTOXY(1)]" CRLF},
    {"an include not found, and one read twice",
     "[INCLUDE gone.src][INCLUDE inc.src]" CRLF "[INCLUDE inc.src]" CRLF},
    {"a long line, a bare LF and text after a Ctrl-Z", std::string(300, 'x') + CRLF
                                                           "a\nb" CRLF "end" CRLF "\x1a"
                                                           "after"},
    {"a display line cut by what its include puts in",
     std::string(250, 'y') + "[INCLUDE inc.src]" + std::string(10, 'z') + CRLF},
    {"a full row ended by a line end, which the two terminals show differently",
     std::string(80, '-') + CRLF "next" CRLF},
    {"ANSI keywords without /a", "[RED]a[BLUE]b[INCLUDE inc.src]" CRLF, {.ansi = false}},
    {"a round trip", "[GOTOXY(5,010)]x[red]" CRLF "[INCLUDE inc.src]" CRLF, {.roundtrip = true}},
};

// What korvacheck writes for one source, its default limit on each kind
// and no colour.
Reporter KorvacheckReporter(TextSink* out) {
  Reporter reporter(out, false);
  reporter.LimitPerKind(100);
  return reporter;
}

// Hears each warning in full.
class HeardWarnings : public DiagnosticListener {
 public:
  void Heard(std::string_view file, const Diagnostic& d, bool error) override {
    heard += std::string(file) + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) +
             (error ? " error " : " ") + std::string(WarningName(d.warning)) + ": " + d.text + "\n";
  }
  std::string heard;
};

}  // namespace

// The text of an editor, its include in memory too, is warned of as
// korvacheck warns of the same files on disk, by the same words.
TEST(TextCheck, WarnsOfTextInMemoryAsKorvacheckOfTheFilesOnDisk) {
  for (const Case& c : kCases) {
    TempDir dir;
    WorkingDirectory in_dir(dir);
    ASSERT_TRUE(in_dir.moved());
    dir.Write("main.src", c.source);
    dir.Write(kInclude, kIncludeBytes);
    std::string on_disk;
    StringSink disk_out(&on_disk);
    Reporter disk = KorvacheckReporter(&disk_out);
    CheckedFiles disk_files;
    SourceChecked checked;
    std::string error;
    ASSERT_TRUE(CheckSource("main.src", c.options, &disk_files, &disk, &checked, &error))
        << c.what << ": " << error;
    disk.EndFile("main.src");
    disk.Summary(1);

    // Nothing on disk is read: the source's bytes there are no longer the
    // editor's.
    dir.Write("main.src", "[NOTHING]" CRLF);
    unlink(kInclude);
    MemoryFileSystem memory;
    memory.Add(kInclude, kIncludeBytes);
    std::string in_memory;
    StringSink memory_out(&in_memory);
    Reporter reporter = KorvacheckReporter(&memory_out);
    ASSERT_TRUE(CheckSourceText("main.src", c.source, c.options, &memory, &reporter, &error))
        << c.what << ": " << error;
    reporter.EndFile("main.src");
    reporter.Summary(1);
    EXPECT_EQ(in_memory, on_disk) << c.what;
    EXPECT_NE(on_disk.find("warning"), std::string::npos) << c.what << "\n" << on_disk;
  }
}

// A listener hears every warning that is taken, in full: those beyond the
// limit of their kind that are not written, and as errors those that are.
// With no sink, nothing is written, and the listener still hears all.
TEST(TextCheck, AListenerHearsEveryWarningTaken) {
  const std::string source = "[USRNAME][USRNAME]" CRLF "[USRNAME][RED(1)]" CRLF;
  MemoryFileSystem no_files;
  for (bool written : {true, false}) {
    std::string text, error;
    StringSink out(&text);
    Reporter reporter(written ? &out : nullptr, false);
    reporter.LimitPerKind(1);
    reporter.SetError(Warning::kArgument, true);
    HeardWarnings listener;
    reporter.Listen(&listener);
    ASSERT_TRUE(CheckSourceText("s.src", source, CheckOptions(), &no_files, &reporter, &error));
    reporter.EndFile("s.src");
    reporter.Summary(1);
    EXPECT_EQ(listener.heard,
              "s.src:1:1 unknown-keyword: [USRNAME] is no keyword and stays as text; did you "
              "mean [USERNAME]?\n"
              "s.src:1:10 unknown-keyword: [USRNAME] is no keyword and stays as text; did you "
              "mean [USERNAME]?\n"
              "s.src:2:1 unknown-keyword: [USRNAME] is no keyword and stays as text; did you "
              "mean [USERNAME]?\n"
              "s.src:2:10 error argument: [RED(1)]: RED takes no arguments; (1) is dropped\n")
        << "written: " << written;
    EXPECT_EQ(reporter.warnings(), 4u);
    if (!written) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_EQ(Occurrences(text, "[-Wunknown-keyword]"), 1u) << text;
    EXPECT_NE(text.find("s.src: note: and 2 more warnings of kind unknown-keyword\n"),
              std::string::npos)
        << text;
  }
}

// With the files of a run, includes are found as KORVA finds them on disk,
// in any letter case, and one not there is warned of at its INCLUDE.
TEST(TextCheck, IncludesFoundOnDiskAsKorvaFindsThem) {
  TempDir dir;
  WorkingDirectory in_dir(dir);
  ASSERT_TRUE(in_dir.moved());
  dir.Write("Inc.Src", kIncludeBytes);
  CheckedFiles files;
  std::string text, error;
  StringSink out(&text);
  Reporter reporter(&out, false);
  reporter.ShowCarets(false);
  EXPECT_TRUE(CheckSourceText("s.src", "[INCLUDE INC.SRC]after[INCLUDE gone.src]" CRLF,
                              CheckOptions(), &files, &reporter, &error))
      << error;
  EXPECT_EQ(text,
            "INC.SRC:1:9: warning: [NOWAY] in an include file is no keyword and leaves nothing: "
            "while an include runs, bracketed text vanishes [-Winclude-text]\n"
            "INC.SRC:2:1: warning: INCLUDE inside an include file is ignored: includes do not "
            "nest [-Winclude]\n"
            "s.src:1:23: warning: include file \"gone.src\" not found; nothing is included "
            "[-Winclude]\n");
}

// What is worked out once for each spelling of a token is still warned of
// each time the token comes, and a token without a fault stays without one
// beside those with one.
TEST(TextCheck, ARepeatedTokenIsWarnedOfEachTime) {
  const struct {
    const char* token;
    Warning warning;
  } kTokens[] = {
      {"[CLS(2)]", Warning::kArgument},
      {"[GOTOXY(5 ,1)]", Warning::kArgument},
      {"[FSEDIT]", Warning::kRoundTrip},
      {"[USRNAME]", Warning::kUnknownKeyword},
  };
  for (const auto& t : kTokens) {
    // Each spelling first without its fault, so that a kept "no fault"
    // must not stand for it.
    std::string source;
    for (int line = 0; line < 3; ++line)
      source += std::string("[CLS]x") + t.token + "[GOTOXY(5,1)]" + t.token + CRLF;
    std::string error;
    MemoryFileSystem no_files;
    Reporter reporter(nullptr, false);
    reporter.Disable(Warning::kTerminal);
    HeardWarnings listener;
    reporter.Listen(&listener);
    ASSERT_TRUE(CheckSourceText("s.src", source, CheckOptions(), &no_files, &reporter, &error))
        << error;
    // The warnings of the token itself, whose text begins with it.
    EXPECT_EQ(Occurrences(listener.heard, std::string(WarningName(t.warning)) + ": " + t.token), 6u)
        << t.token << "\n"
        << listener.heard;
  }
}
