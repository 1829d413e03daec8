// Diagnostics as GCC prints them, in a line that editors can jump to, with
// the line they are in quoted below it:
//
//   FILE:LINE:COLUMN: warning: TEXT [-Wname]
//       4 | [CLS][USRNAME]
//         |      ^
//
// Lines and columns count from 1, columns in bytes. Colour is used only on a
// terminal. A kind made an error, as by -Werror, is written as GCC writes
// it, "FILE:LINE:COLUMN: error: TEXT [-Werror=name]". A file with many
// warnings of one kind shows the first of them and a note of how many more
// there are; the summary counts them all, by kind, the kind with most first:
//
//   FILE: note: and 12 more warnings of kind long-line
//   1 error and 112 warnings in 1 file: 112 long-line, 1 include
//
// note [caret lines]: the quoted line is the line as the line reader read it,
// at most its first 255 bytes, never more of a long line, each byte as
// Visible shows it; the caret stands under the first character of the warned
// byte's form, or just after the line for a warning of what follows it (the
// bytes beyond the 255th). A warning that belongs to no line, such as one
// after the last line, or at a byte beyond the bytes read, has none.
#pragma once

#include <string>
#include <string_view>

#include "base/bounded_string.h"
#include "base/text_sink.h"

enum class Warning {
  kUnknownKeyword,
  kArgument,
  kLongLine,
  kDisplayCut,
  kLineEnds,
  kEarlyCtrlZ,  // a Ctrl-Z that ends the file before its end
  kSauce,
  kInclude,
  kIncludePath,
  kIncludeText,
  kAnsiOff,
  kRoundTrip,
  kDropped,
  kSourceCut,
  kLineBreak,
  kTerminal,
  kCount,
};

// The name after -W, such as "unknown-keyword".
std::string_view WarningName(Warning warning);

// The warning named `name`; false when there is none.
bool FindWarning(std::string_view name, Warning* warning);

// A warning at a place of the file being checked, before it is written.
struct Diagnostic {
  size_t line = 0, column = 0;
  Warning warning = Warning::kCount;
  std::string text;
  // One past the warned token's last byte on its line; 0 when not known.
  size_t end_column = 0;
  // A fix: the bytes that replace columns [column, end_column).
  bool has_fix = false;
  std::string fix = {};
};

// Hears each warning that a Reporter takes, as it is written, also one
// beyond the limit of its kind that is not: an editor marks them all.
class DiagnosticListener {
 public:
  virtual ~DiagnosticListener();
  // A warning in `file`; `error` when its kind is reported as an error.
  virtual void Heard(std::string_view file, const Diagnostic& d, bool error) = 0;
};

class Reporter {
 public:
  // Writes to `out`, or nowhere when it is null.
  Reporter(TextSink* out, bool colour) : out_(out), colour_(colour) {}

  // Hands each warning taken from now on to `listener` too; null for none.
  void Listen(DiagnosticListener* listener) { listener_ = listener; }

  void Enable(Warning warning) { disabled_[static_cast<int>(warning)] = false; }
  void Disable(Warning warning) { disabled_[static_cast<int>(warning)] = true; }
  bool Enabled(Warning warning) const { return !disabled_[static_cast<int>(warning)]; }

  // Whether warnings of one kind are errors (-Werror=NAME, -Wno-error=NAME),
  // whatever -Werror says of all the others.
  void SetError(Warning warning, bool error) {
    as_error_[static_cast<int>(warning)] = error ? AsError::kYes : AsError::kNo;
  }
  // Whether warnings are errors (-Werror, -Wno-error).
  void SetErrors(bool errors) { errors_by_default_ = errors; }
  bool IsError(Warning warning) const;

  // Whether a warning's line is quoted under it, with the caret (on unless
  // -fno-caret-diagnostics).
  void ShowCarets(bool show) { carets_ = show; }

  // At most `n` warnings of one kind written for each file checked; 0 for
  // all of them.
  void LimitPerKind(size_t n) { limit_ = n; }

  // Writes a warning of `file`, unless its kind is disabled or beyond the
  // limit, with `source`, the line it is in, quoted under it; see note
  // [caret lines].
  void Warn(std::string_view file, const Diagnostic& d, const Line* source = nullptr);

  // The checked file `file`, whose include files' warnings count as its own,
  // has ended: a note for each kind of which more were found than written.
  void EndFile(std::string_view file);

  // The warnings found so far, written or not, errors too.
  size_t warnings() const { return warnings_; }
  size_t count(Warning warning) const { return counts_[static_cast<int>(warning)]; }

  // "12 warnings in 3 files: 7 unknown-keyword, 5 long-line", or "No
  // warnings in 3 files."; with errors "2 errors and 10 warnings in ...".
  void Summary(size_t files);

 private:
  enum class AsError : char { kAsTheOthers, kYes, kNo };

  // The text in `colour` on a terminal.
  std::string InColour(const std::string& text, const char* colour) const;

  // The lines under a warning at `column` of `source`, line `line`.
  std::string CaretLines(size_t line, std::string_view source, size_t column) const;

  TextSink* out_;
  bool colour_;
  DiagnosticListener* listener_ = nullptr;
  bool carets_ = true;
  size_t limit_ = 0;
  bool disabled_[static_cast<int>(Warning::kCount)] = {};
  AsError as_error_[static_cast<int>(Warning::kCount)] = {};
  bool errors_by_default_ = false;
  size_t warnings_ = 0;
  size_t errors_ = 0;
  size_t counts_[static_cast<int>(Warning::kCount)] = {};
  size_t in_file_[static_cast<int>(Warning::kCount)] = {};  // of the file being checked
};

// "1 byte", "3 bytes".
std::string Bytes(size_t n);

// What a line of 255 + `dropped` bytes loses to the line reader.
std::string LongLineText(size_t dropped);

// Bytes as a reader of the warning can see them: ESC, control bytes as ^X,
// bytes above 126 in hex.
std::string Visible(std::string_view bytes);
