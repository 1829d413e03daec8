#include "checker/text_check.h"

#include <string.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/printable.h"
#include "checker/argument_check.h"
#include "checker/checked_files.h"
#include "checker/include_files.h"
#include "checker/include_path.h"
#include "checker/line_ends.h"
#include "checker/line_warnings.h"
#include "checker/near_keyword.h"
#include "checker/source_bytes.h"
#include "checker/terminal_check.h"
#include "checker/token_facts.h"
#include "checker/token_parts.h"
#include "checker/translate.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "compiler/keyword_translation.h"
#include "platform/text_file.h"
#include "vocab/keyword_table.h"

namespace {

// "[A]", "[A] or [B]", "[A], [B] or [C]".
std::string OneOf(const std::vector<std::string>& tokens) {
  std::string text;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i != 0) text += i + 1 == tokens.size() ? " or " : ", ";
    text += Visible(tokens[i]);
  }
  return text;
}

// Counts the ANSI keywords that leave nothing without /a, in a pass of
// its own: the one warning of a file, at the first, says how many there are.
class AnsiKeywordCounter : public CompileObserver {
 public:
  void Token(size_t, std::string_view token, bool recognised) override {
    if (recognised && IsAnsiKeyword(facts_.Of(token).parts.number)) ++count_;
  }
  size_t count() const { return count_; }

 private:
  TokenFacts facts_;
  size_t count_ = 0;
};

// Hears the compiler and holds each warning in the line of the file it is
// in; see note [order of warnings].
class SourceListener : public CompileObserver {
 public:
  SourceListener(const std::string& file, const CheckOptions& options, size_t ansi_keywords,
                 Reporter* reporter, IncludeFiles* files, SourceChecked* checked)
      : options_(options),
        reporter_(reporter),
        files_(files),
        checked_(checked),
        ansi_in_file_(ansi_keywords) {
    places_.emplace_back(file, reporter);
    // A source that includes itself depends on nothing more.
    FileId id = FindFileId(file, files->listings());
    if (id.valid) included_ids_.insert({id.dev, id.ino});
  }

  void Expect(std::vector<Diagnostic> found) { places_.front().Expect(std::move(found)); }

  void MainLine(std::string_view line, size_t dropped) override {
    EndMainLine();
    places_.front().NextLine(line);
    LineRead(dropped);
    if (options_.roundtrip) {
      main_line_.Assign(line);
      main_line_unchecked_ = true;
    }
  }

  void IncludedLine(std::string_view line, size_t dropped) override {
    places_.back().NextLine(line);
    LineRead(dropped);
  }

  void Token(size_t column, std::string_view token, bool recognised) override {
    TokenFacts::Facts& facts = facts_.Of(token);
    const TokenParts& parts = facts.parts;
    bool in_include = places_.size() > 1;
    if (in_include && parts.number == 0) {
      HoldAtToken(column, token, Warning::kIncludeText,
                  Visible(token) +
                      " in an include file is no keyword and leaves nothing: while an "
                      "include runs, bracketed text vanishes");
      return;
    }
    if (in_include && parts.number == kInclude) {
      HoldAtToken(column, token, Warning::kInclude,
                  "INCLUDE inside an include file is ignored: includes do not nest");
      return;
    }
    if (!recognised) {
      std::vector<std::string> meant = NearKeywords(token.substr(1, token.size() - 2));
      if (!meant.empty())
        HoldAtToken(
            column, token, Warning::kUnknownKeyword,
            Visible(token) + " is no keyword and stays as text; did you mean " + OneOf(meant) + "?",
            meant.size() == 1 ? &meant.front() : nullptr);
      return;
    }
    if (parts.number == kInclude) {
      include_column_ = column;
      include_end_ = column + token.size();
      return;
    }
    if (IsAnsiKeyword(parts.number) && !options_.ansi) {
      // One warning a file is enough: a file written for ANSI has many.
      if (ansi_keywords_++ == 0) {
        size_t others = ansi_in_file_ > 1 ? ansi_in_file_ - 1 : 0;
        std::string more =
            others == 0 ? std::string() : " (and " + std::to_string(others) + " more in the file)";
        HoldAtToken(column, token, Warning::kAnsiOff,
                    Visible(token) + " is an ANSI keyword and leaves nothing without /a" + more);
      }
      return;
    }
    if (!CheckArguments(column, token, &facts)) CheckTokenComesBack(column, token, &facts);
  }

  void OutputCut(size_t column, size_t lost) override {
    if (cut_lost_ == 0) {
      cut_in_include_ = places_.size() > 1;
      cut_file_ = places_.back().file();
      cut_line_ = places_.back().line();
      cut_source_ = places_.back().text();
      cut_column_ = column;
    }
    cut_lost_ += lost;
  }

  void IncludeBegins(std::string_view name, bool found) override {
    // Taken first: the round trip compiles the line, its includes too.
    FileId id = files_->opened_id();
    std::string path(files_->opened_path());
    LineWarnings& here = places_.back();
    std::string outside = reporter_->Enabled(Warning::kIncludePath)
                              ? OutsideTheBoard(name, files_->listings())
                              : std::string();
    if (!outside.empty())
      here.Hold(AtInclude(Warning::kIncludePath,
                          "include file \"" + Printable(name) + "\" " + outside +
                              ", outside the board's files: whatever KORVA reads there, every "
                              "caller sees"));
    if (!found)
      here.Hold(AtInclude(Warning::kInclude, "include file \"" + Printable(name) +
                                                 "\" not found; nothing is included"));
    // What a reader of the line meets before the include.
    CheckLineComesBack();
    here.WriteUpTo(include_column_ + 1);
    places_.emplace_back(name, reporter_);
    if (!found) {
      NameMissing(name);
      return;
    }
    if (id.valid ? included_ids_.insert({id.dev, id.ino}).second
                 : included_paths_.insert(path).second)
      checked_->includes.push_back({path, places_.front().line(), include_column_ + 1});
  }

  void IncludeEnds() override {
    std::string name = places_.back().file();
    places_.back().Finish();
    places_.pop_back();
    int failure = files_->TakeFailure();
    if (failure == 0) return;
    // KORVA ends the run at the failed read; the check goes on past it. The
    // warning stands at the INCLUDE, before the rest of the line.
    std::string reason = strerror(failure);
    places_.back().Hold(
        AtInclude(Warning::kInclude,
                  "include file \"" + Printable(name) + "\" cannot be read: " + reason +
                      "; KORVA stops here with a run-time error and writes no display file"));
    if (checked_->unread_include.empty()) {
      checked_->unread_include = name;
      checked_->read_error = reason;
    }
  }

  void Finish() {
    EndMainLine();
    places_.front().Finish();
  }

 private:
  // An include that is not there is named as the INCLUDE writes it, as
  // gcc -MG names a missing header: make then stops with "No rule to make
  // target" instead of building a screen without it.
  void NameMissing(std::string_view name) {
    if (name.empty()) return;
    for (const SourceChecked::Include& include : checked_->includes)
      if (include.path == name) return;
    checked_->includes.push_back({std::string(name), places_.front().line(), include_column_ + 1});
  }

  void Hold(size_t column, Warning warning, std::string text) {
    places_.back().Hold(column + 1, warning, std::move(text));
  }

  // A warning of `token`, at byte `column`, over all its bytes, and the
  // bytes that replace them, when there is a plain fix.
  void HoldAtToken(size_t column, std::string_view token, Warning warning, std::string text,
                   const std::string* fix = nullptr) {
    Diagnostic d{0, column + 1, warning, std::move(text), column + token.size() + 1};
    if (fix) {
      d.has_fix = true;
      d.fix = *fix;
    }
    places_.back().Hold(std::move(d));
  }

  // A warning of the INCLUDE being read, over all its bytes.
  Diagnostic AtInclude(Warning warning, std::string text) const {
    return Diagnostic{0, include_column_ + 1, warning, std::move(text), include_end_ + 1};
  }

  void LineRead(size_t dropped) {
    if (dropped != 0) Hold(Line::kMax, Warning::kLongLine, LongLineText(dropped));
  }

  // The cuts of a main line and what its includes put in are one warning
  // where the first came, known when the line has ended. A cut in an
  // include comes before the rest of the main line, which is still held.
  void EndMainLine() {
    CheckLineComesBack();
    if (cut_lost_ == 0) return;
    std::string text =
        "the display line grows past 255 bytes and is cut: " + Bytes(cut_lost_) + " lost";
    if (cut_in_include_)
      reporter_->Warn(cut_file_, Diagnostic{cut_line_, cut_column_ + 1, Warning::kDisplayCut, text},
                      &cut_source_);
    else
      places_.front().Hold(cut_column_ + 1, Warning::kDisplayCut, text);
    cut_lost_ = 0;
  }

  // The main line, compiled as KORVA compiles it, includes and all, and
  // decompiled, as it was written. Held once the line's tokens have been
  // heard, before any of its warnings are written, as it follows theirs at
  // column 1.
  void CheckLineComesBack() {
    if (!main_line_unchecked_) return;
    main_line_unchecked_ = false;
    std::string display = Compiled(main_line_.view(), options_.ansi, files_);
    // A failed read is the real compile's to report, when it reads the include.
    files_->TakeFailure();
    std::string back = WithoutLineEnd(Decompiled(display));
    if (back == main_line_.view()) return;
    places_.front().Hold(1, Warning::kRoundTrip,
                         "the line does not come back as written: \"" + Visible(main_line_.view()) +
                             "\" comes back from UNKORVA as \"" + Visible(back) + "\"");
  }

  // Arguments the compiler cuts or drops. True when one was reported.
  bool CheckArguments(size_t column, std::string_view token, TokenFacts::Facts* facts) {
    // Whether a token's arguments are taken as written depends on the token
    // alone; only the warning's words look at the rest of its line.
    if (facts->arguments_as_written) return false;
    ArgumentFault fault;
    if (!FindArgumentFault(places_.back().text().view(), column, token, facts->parts, &fault)) {
      facts->arguments_as_written = true;
      return false;
    }
    HoldAtToken(column, token, Warning::kArgument, std::move(fault.text),
                fault.has_fix ? &fault.fix : nullptr);
    return true;
  }

  void CheckTokenComesBack(size_t column, std::string_view token, TokenFacts::Facts* facts) {
    if (facts_.ComesBackOtherwise(token, facts))
      HoldAtToken(column, token, Warning::kRoundTrip,
                  Visible(token) + " comes back from UNKORVA as " +
                      (facts->back.empty() ? std::string("nothing") : Visible(facts->back)));
  }

  const CheckOptions& options_;
  TokenFacts facts_;
  Reporter* reporter_;
  IncludeFiles* files_;
  SourceChecked* checked_;
  std::vector<LineWarnings> places_;             // the main file, and the include being read
  size_t include_column_ = 0, include_end_ = 0;  // the INCLUDE's bytes on its line
  Line main_line_;                               // for the round trip
  bool main_line_unchecked_ = false;
  bool cut_in_include_ = false;
  std::string cut_file_;
  size_t cut_line_ = 0;
  Line cut_source_;
  size_t cut_column_ = 0;
  size_t cut_lost_ = 0;
  size_t ansi_keywords_ = 0;
  size_t ansi_in_file_;  // as the counting pass found
  // The files in checked_->includes: those on disk by their ids, others by
  // their paths.
  std::set<std::pair<dev_t, ino_t>> included_ids_;
  std::set<std::string> included_paths_;
};

// Compiles the source as KORVA does, includes from `files`, for `observer`
// to hear. False when it cannot be read to its end, with the reason in
// *error.
bool CompileSource(SourceBytes* source, bool ansi, FileSystem* files, CompileObserver* observer,
                   std::string* error) {
  TextReader input;
  int failure = 0;
  if (!source->OpenLines(&input, &failure, error)) return false;
  // Only what the translation does counts, not the display file it writes.
  CompileText(&input, ansi, files, observer, nullptr, nullptr);
  input.Close();
  return ReadToTheEnd(failure, error);
}

}  // namespace

bool CheckSourceBytes(const std::string& path, SourceBytes* source, const CheckOptions& options,
                      IncludeFiles* files, Reporter* reporter, SourceChecked* checked,
                      std::string* error) {
  std::vector<Diagnostic> line_ends;
  if (!ScanLineEnds(source, /*display=*/false, &line_ends, error)) return false;
  if (reporter->Enabled(Warning::kTerminal) &&
      !FindSourceTerminalParting(source, options.ansi, files, &line_ends, error))
    return false;
  size_t ansi_keywords = 0;
  if (!options.ansi && reporter->Enabled(Warning::kAnsiOff)) {
    AnsiKeywordCounter counter;
    if (!CompileSource(source, options.ansi, files, &counter, error)) return false;
    ansi_keywords = counter.count();
  }
  SourceListener listener(path, options, ansi_keywords, reporter, files, checked);
  listener.Expect(std::move(line_ends));
  bool read = CompileSource(source, options.ansi, files, &listener, error);
  listener.Finish();
  return read;
}

bool CheckSourceText(const std::string& path, std::string_view text, const CheckOptions& options,
                     IncludeFiles* files, Reporter* reporter, std::string* error) {
  TextBytes source(text);
  SourceChecked checked;
  checked.path = path;
  if (!CheckSourceBytes(path, &source, options, files, reporter, &checked, error)) return false;
  if (checked.unread_include.empty()) return true;
  *error = Printable(checked.unread_include) + ": " + checked.read_error;
  return false;
}

bool CheckSourceText(const std::string& path, std::string_view text, const CheckOptions& options,
                     FileSystem* files, Reporter* reporter, std::string* error) {
  NamedIncludes includes(files);
  return CheckSourceText(path, text, options, &includes, reporter, error);
}
