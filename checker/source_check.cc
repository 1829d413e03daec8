#include "checker/source_check.h"

#include <string.h>

#include <vector>

#include "base/printable.h"
#include "checker/checked_files.h"
#include "checker/line_ends.h"
#include "checker/near_keyword.h"
#include "checker/translate.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "compiler/keyword_translation.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"
#include "vocab/keyword_table.h"

namespace {

// Where diagnostics go: the main file or the include file being compiled.
struct Place {
  std::string file;
  size_t line = 0;
};

// What a bracketed token holds, taken apart by the compiler's own code.
struct TokenParts {
  int number = 0;
  std::string name;       // upper-cased, as looked up
  std::string arguments;  // "(" to ")" as written, or empty
  std::string first, second;
};

TokenParts PartsOf(std::string_view token) {
  TokenParts parts;
  std::string_view inner = token.substr(1, token.size() - 2);
  Line split(inner), name;
  Argument first, second;
  SplitToken(&split, &name, &first, &second);
  parts.number = FindKeyword(name);
  parts.name = std::string(name.view());
  parts.first = std::string(first.view());
  parts.second = std::string(second.view());
  // The argument part is what SplitToken cut out of the token.
  size_t cut = inner.size() - split.size();
  if (cut != 0) parts.arguments = std::string(inner.substr(inner.find('('), cut));
  return parts;
}

class SourceListener : public CompileObserver {
 public:
  SourceListener(const std::string& file, const CheckOptions& options, Reporter* reporter,
                 CheckedFiles* files, SourceChecked* checked)
      : options_(options), reporter_(reporter), files_(files), checked_(checked) {
    places_.push_back(Place{file, 0});
  }

  void MainLine(const Line&, size_t dropped) override {
    FlushCut();
    ++places_.front().line;
    LineRead(dropped);
  }

  void IncludedLine(const Line&, size_t dropped) override {
    ++places_.back().line;
    LineRead(dropped);
  }

  void Token(size_t column, std::string_view token, bool recognised) override {
    TokenParts parts = PartsOf(token);
    bool in_include = places_.size() > 1;
    if (in_include && parts.number == 0) {
      Warn(column, Warning::kIncludeText,
           Visible(token) +
               " in an include file is no keyword and leaves nothing: while an "
               "include runs, bracketed text vanishes");
      return;
    }
    if (in_include && parts.number == kInclude) {
      Warn(column, Warning::kInclude,
           "INCLUDE inside an include file is ignored: includes do not nest");
      return;
    }
    if (!recognised) {
      std::string suggestion = NearKeyword(token.substr(1, token.size() - 2));
      if (!suggestion.empty())
        Warn(column, Warning::kUnknownKeyword,
             Visible(token) + " is no keyword and stays as text; did you mean " + suggestion + "?");
      return;
    }
    if (parts.number == kInclude) {
      include_line_ = places_.back().line;
      include_column_ = column;
      return;
    }
    if (IsAnsiKeyword(parts.number) && !options_.ansi) {
      // One warning a file is enough: a file written for ANSI has many.
      if (ansi_keywords_++ == 0) {
        first_ansi_ = places_.back();
        first_ansi_column_ = column;
        first_ansi_token_ = Visible(token);
      }
      return;
    }
    if (!CheckArguments(column, token, parts)) CheckTokenComesBack(column, token, parts);
  }

  void OutputCut(size_t column, size_t lost) override {
    if (cut_lost_ == 0) {
      cut_place_ = places_.back();
      cut_column_ = column;
    }
    cut_lost_ += lost;
  }

  void IncludeBegins(std::string_view name, bool found) override {
    if (!found) {
      Place& here = places_.back();
      reporter_->Warn(here.file, include_line_, include_column_ + 1, Warning::kInclude,
                      "include file \"" + Printable(name) + "\" not found; nothing is included");
      places_.push_back(Place{std::string(name), 0});
      return;
    }
    places_.push_back(Place{std::string(name), 0});
    std::string read(name);
    for (const std::string& known : checked_->includes)
      if (known == read) return;
    checked_->includes.push_back(read);
  }

  void IncludeEnds() override {
    std::string name = places_.back().file;
    places_.pop_back();
    int failure = files_->TakeFailure();
    if (failure == 0) return;
    // KORVA ends the run at the failed read; the check goes on past it.
    std::string reason = strerror(failure);
    reporter_->Warn(places_.back().file, include_line_, include_column_ + 1, Warning::kInclude,
                    "include file \"" + Printable(name) + "\" cannot be read: " + reason +
                        "; KORVA stops here with a run-time error and writes no display file");
    if (checked_->unread_include.empty()) {
      checked_->unread_include = name;
      checked_->read_error = reason;
    }
  }

  void Finish() {
    FlushCut();
    if (ansi_keywords_ == 0) return;
    std::string more = ansi_keywords_ == 1
                           ? std::string()
                           : " (and " + std::to_string(ansi_keywords_ - 1) + " more in the file)";
    reporter_->Warn(
        first_ansi_.file, first_ansi_.line, first_ansi_column_ + 1, Warning::kAnsiOff,
        first_ansi_token_ + " is an ANSI keyword and leaves nothing without --ansi" + more);
  }

 private:
  void Warn(size_t column, Warning warning, const std::string& text) {
    const Place& here = places_.back();
    reporter_->Warn(here.file, here.line, column + 1, warning, text);
  }

  void LineRead(size_t dropped) {
    if (dropped != 0) Warn(Line::kMax, Warning::kLongLine, LongLineText(dropped));
  }

  // The cuts of one main line and what its includes put in, as one warning
  // where the first came.
  void FlushCut() {
    if (cut_lost_ == 0) return;
    reporter_->Warn(
        cut_place_.file, cut_place_.line, cut_column_ + 1, Warning::kDisplayCut,
        "the display line grows past 255 bytes and is cut: " + Bytes(cut_lost_) + " lost");
    cut_lost_ = 0;
  }

  // Arguments the compiler cuts or drops. True when one was reported.
  bool CheckArguments(size_t column, std::string_view token, const TokenParts& parts) {
    bool moves = IsCursorMove(parts.number);
    bool goto_xy = parts.number == kGotoXY;
    std::string shown = Visible(token);
    if (!moves && !goto_xy) {
      if (parts.arguments.empty()) return false;
      Warn(column, Warning::kArgument,
           shown + ": " + parts.name + " takes no arguments; " + Visible(parts.arguments) +
               " is dropped");
      return true;
    }
    if (parts.first.empty() || (goto_xy && parts.second.empty())) {
      Warn(column, Warning::kArgument,
           shown + ": " + parts.name + " without its digits" +
               " does not come back through UNKORVA");
      return true;
    }
    // Digits beyond the third, and bytes other than digits, are dropped.
    size_t digits = 0, others = 0;
    std::string_view args = parts.arguments;
    for (size_t i = 1; i + 1 < args.size(); ++i) {
      if (IsDigit(args[i]))
        ++digits;
      else if (!(goto_xy && args[i] == ','))
        ++others;
    }
    size_t kept = parts.first.size() + (goto_xy ? parts.second.size() : 0);
    if (digits > kept) {
      Warn(column, Warning::kArgument, shown + ": only the first 3 digits of an argument are kept");
      return true;
    }
    if (others != 0) {
      Warn(column, Warning::kArgument,
           shown + ": bytes other than digits in " + Visible(parts.arguments) + " are dropped");
      return true;
    }
    return false;
  }

  void CheckTokenComesBack(size_t column, std::string_view token, const TokenParts& parts) {
    CompileState state;
    state.ansi_enabled = true;
    ShortText code;
    TranslateToken(token.substr(1, token.size() - 2), &state, &code);
    if (code.empty()) return;
    std::string back = WithoutLineEnd(Decompiled(code));
    std::string want = "[" + parts.name;
    if (IsCursorMove(parts.number)) want += "(" + parts.first + ")";
    if (parts.number == kGotoXY) want += "(" + parts.first + "," + parts.second + ")";
    want += "]";
    if (back != want)
      Warn(column, Warning::kRoundTrip,
           Visible(token) + " comes back from UNKORVA as " +
               (back.empty() ? std::string("nothing") : Visible(back)));
  }

  const CheckOptions& options_;
  Reporter* reporter_;
  CheckedFiles* files_;
  SourceChecked* checked_;
  std::vector<Place> places_;
  size_t include_line_ = 0;
  size_t include_column_ = 0;
  Place cut_place_;
  size_t cut_column_ = 0;
  size_t cut_lost_ = 0;
  size_t ansi_keywords_ = 0;
  Place first_ansi_;
  size_t first_ansi_column_ = 0;
  std::string first_ansi_token_;
};

// Each line that, compiled on its own and decompiled, does not come back as
// it was written.
void CheckLinesComeBack(const std::string& path, std::string_view bytes, bool ansi,
                        Reporter* reporter) {
  TextReader input;
  input.OpenMemory(bytes);
  Line line;
  size_t number = 0;
  while (!input.AtEnd()) {
    input.ReadLine(&line);
    ++number;
    std::string back = WithoutLineEnd(Decompiled(Compiled(line.view(), ansi)));
    if (back == line.view()) continue;
    reporter->Warn(path, number, 1, Warning::kRoundTrip,
                   "the line does not come back as written: \"" + Visible(line.view()) +
                       "\" comes back from UNKORVA as \"" + Visible(back) + "\"");
  }
}

}  // namespace

bool CheckSource(const std::string& path, const CheckOptions& options, Reporter* reporter,
                 SourceChecked* checked, std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(path, &bytes, error)) return false;
  CheckLineEnds(path, bytes, /*display=*/false, reporter);

  CheckedFiles files;
  SourceListener listener(path, options, reporter, &files, checked);
  // Only what the translation does counts, not the display file it writes.
  CompileText(bytes, options.ansi, &files, &listener, nullptr, nullptr);
  listener.Finish();
  if (options.roundtrip) CheckLinesComeBack(path, bytes, options.ansi, reporter);
  return true;
}
