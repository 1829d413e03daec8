#include "checker/display_check.h"

#include "base/ascii.h"
#include "base/text_sink.h"
#include "checker/checked_files.h"
#include "checker/file_round_trip.h"
#include "checker/line_ends.h"
#include "checker/line_warnings.h"
#include "checker/source_bytes.h"
#include "checker/terminal_check.h"
#include "checker/translate.h"
#include "decompiler/decompile_lines.h"
#include "decompiler/decompile_observer.h"
#include "platform/text_file.h"
#include "vocab/control_bytes.h"

namespace {

// Colour sequences in a row as one list of parameters, so that ESC[0;1;31m
// and ESC[0;1m ESC[31m, which show the same, compare equal. Other bytes
// stay as they are.
std::string ColoursJoined(std::string_view bytes) {
  std::string joined;
  size_t i = 0;
  while (i + 1 < bytes.size() && bytes[i] == kEsc && bytes[i + 1] == '[') {
    size_t j = i + 2;
    while (j < bytes.size() && (IsDigit(bytes[j]) || bytes[j] == ';')) ++j;
    // An unfinished sequence, or one that ends in another letter, leaves i in front of it, so the
    // input comes back whole below.
    if (j == bytes.size() || bytes[j] != 'm') break;
    if (!joined.empty()) joined += ';';
    joined += bytes.substr(i + 2, j - i - 2);
    i = j + 1;
  }
  if (i != bytes.size()) return std::string(bytes);
  // ESC[0;1m ESC[31m gives "m0;1;31", and so does ESC[0;1;31m.
  return "m" + joined;
}

// Hears the decompiler and holds each warning in its line; see note [order
// of warnings].
class DisplayListener : public DecompileObserver {
 public:
  explicit DisplayListener(LineWarnings* warnings) : warnings_(warnings) {}

  void DisplayLine(std::string_view line, size_t dropped) override {
    warnings_->NextLine(line);
    line_ = line;
    if (dropped != 0) Hold(Line::kMax, Warning::kLongLine, LongLineText(dropped));
  }

  void Code(size_t start, size_t end, std::string_view text) override {
    std::string_view bytes = line_.substr(start, end - start);
    if (text.empty()) {
      Hold(start, Warning::kDropped, Visible(bytes) + " is dropped: no keyword stands for it");
      return;
    }
    std::string back = WithoutLineEnd(Compiled(text, true));
    if (ColoursJoined(back) != ColoursJoined(bytes))
      Hold(start, Warning::kDropped,
           Visible(bytes) + " reads back as " + Visible(text) + ", which gives " + Visible(back));
  }

  void SourceCut(size_t at, size_t lost) override {
    Hold(at, Warning::kSourceCut,
         "the source line grows past 255 bytes: " + Bytes(lost) + " of its text lost");
  }

  void LineBroken(size_t at) override {
    Hold(at, Warning::kLineBreak,
         "the source line is broken after this byte; compiled again it gives two display "
         "lines");
  }

 private:
  void Hold(size_t column, Warning warning, std::string text) {
    // Offsets count from 0 and warnings from 1: offset 0 is column 1.
    warnings_->Hold(column + 1, warning, std::move(text));
  }

  LineWarnings* warnings_;
  std::string_view line_;  // as the reader gave it, until the next
};

}  // namespace

bool CheckDisplay(const std::string& path, bool roundtrip, Reporter* reporter, std::string* error) {
  std::vector<Diagnostic> found;
  FileBytes bytes(path);
  if (!ScanLineEnds(&bytes, /*display=*/true, &found, error)) return false;
  if (roundtrip && !FindRoundTripDifference(path, &found, error)) return false;
  if (reporter->Enabled(Warning::kTerminal) && !FindTerminalParting(path, &found, error))
    return false;
  LineWarnings warnings(path, reporter);
  warnings.Expect(std::move(found));
  DisplayListener listener(&warnings);
  TextReader input;
  int failure = 0;
  if (!OpenLines(path, &input, &failure, error)) return false;
  // Only what the translation does counts, not the source it writes nor
  // its progress.
  TextWriter output;
  output.OpenMemory(nullptr);
  StringSink no_console(nullptr);
  DecompileLines(&input, &output, &no_console, &listener);
  warnings.Finish();
  input.Close();
  return ReadToTheEnd(failure, error);
}
