#include "checker/display_check.h"

#include <algorithm>

#include "base/ascii.h"
#include "checker/line_ends.h"
#include "checker/translate.h"
#include "decompiler/decompile_lines.h"
#include "decompiler/decompile_observer.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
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
    if (j == bytes.size() || bytes[j] != 'm') break;
    if (!joined.empty()) joined += ';';
    joined += bytes.substr(i + 2, j - i - 2);
    i = j + 1;
  }
  if (i != bytes.size()) return std::string(bytes);
  return "m" + joined;
}

class DisplayListener : public DecompileObserver {
 public:
  DisplayListener(const std::string& file, Reporter* reporter) : file_(file), reporter_(reporter) {}

  void StartLine(const Line& line, size_t dropped) {
    ++line_number_;
    line_ = &line;
    if (dropped != 0) Warn(Line::kMax, Warning::kLongLine, LongLineText(dropped));
  }

  void Code(size_t start, size_t end, std::string_view text) override {
    std::string_view bytes = line_->view().substr(start, end - start);
    if (text.empty()) {
      Warn(start, Warning::kDropped, Visible(bytes) + " is dropped: no keyword stands for it");
      return;
    }
    std::string back = WithoutLineEnd(Compiled(text, true));
    if (ColoursJoined(back) != ColoursJoined(bytes))
      Warn(start, Warning::kDropped,
           Visible(bytes) + " reads back as " + Visible(text) + ", which gives " + Visible(back));
  }

  void SourceCut(size_t at, size_t lost) override {
    Warn(at, Warning::kSourceCut,
         "the source line grows past 255 bytes: " + Bytes(lost) + " of its text lost");
  }

  void LineBroken(size_t at) override {
    Warn(at, Warning::kLineBreak,
         "the source line is broken after this byte; compiled again it gives two display "
         "lines");
  }

 private:
  void Warn(size_t column, Warning warning, const std::string& text) {
    reporter_->Warn(file_, line_number_, column + 1, warning, text);
  }

  const std::string& file_;
  Reporter* reporter_;
  size_t line_number_ = 0;
  const Line* line_ = nullptr;
};

// The first byte of the file that the round trip through UNKORVA and KORVA
// (with ANSI codes) does not give back.
void CheckFileComesBack(const std::string& path, std::string_view bytes, Reporter* reporter) {
  std::string back = Compiled(Decompiled(bytes), true);
  std::string_view original = bytes.substr(0, std::min(bytes.find(kCtrlZ), bytes.size()));
  size_t i = 0;
  while (i < original.size() && i < back.size() && original[i] == back[i]) ++i;
  if (i == original.size() && i == back.size()) return;
  // Line and column as the line reader counts them.
  size_t line = 1, column = 1;
  for (size_t k = 0; k < i; ++k) {
    if (original[k] == kCR) {
      if (k + 1 < i && original[k + 1] == kLF) ++k;
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  auto shown = [](std::string_view s, size_t at) {
    return at < s.size() ? Visible(s.substr(at, 12)) : std::string("the end of the file");
  };
  reporter->Warn(path, line, column, Warning::kRoundTrip,
                 "the file does not come back as it was through UNKORVA and KORVA /a: \"" +
                     shown(original, i) + "\" comes back as \"" + shown(back, i) + "\"");
}

}  // namespace

bool CheckDisplay(const std::string& path, bool roundtrip, Reporter* reporter, std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes, error)) return false;
  CheckLineEnds(path, bytes, /*display=*/true, reporter);
  DisplayListener listener(path, reporter);
  TextReader input;
  input.OpenMemory(bytes);
  std::string source;
  TextWriter output;
  output.OpenMemory(&source);
  Line line;
  while (!input.AtEnd()) {
    input.ReadLine(&line);
    listener.StartLine(line, input.dropped());
    DecompileLine(line, &output, &listener);
    source.clear();
  }
  if (roundtrip) CheckFileComesBack(path, bytes, reporter);
  return true;
}
