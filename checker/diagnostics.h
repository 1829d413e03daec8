// Diagnostics as compilers and linters print them, one a line, so that
// editors can jump to them:
//
//   FILE:LINE:COLUMN: warning: TEXT [-Wname]
//
// Lines and columns count from 1. Colour is used only on a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text_sink.h"

enum class Warning {
  kUnknownKeyword,
  kArgument,
  kLongLine,
  kDisplayCut,
  kLineEnds,
  kCtrlZ,
  kInclude,
  kIncludeText,
  kAnsiOff,
  kRoundTrip,
  kDropped,
  kSourceCut,
  kLineBreak,
  kCount,
};

// The name after -W, such as "unknown-keyword".
std::string_view WarningName(Warning warning);

// The warning named `name`; false when there is none.
bool FindWarning(std::string_view name, Warning* warning);

class Reporter {
 public:
  Reporter(TextSink* out, bool colour) : out_(out), colour_(colour) {}

  void Disable(Warning warning) { disabled_[static_cast<int>(warning)] = true; }

  // Keeps a warning; the warnings kept are written by Flush.
  void Warn(std::string_view file, size_t line, size_t column, Warning warning,
            std::string_view text);

  // Writes the warnings kept since the last call: file by file in the order
  // the files first came up, each by line and column.
  void Flush();
  // Forgets the warnings kept since the last call.
  void Discard() {
    warnings_ -= kept_.size();
    kept_.clear();
  }

  size_t warnings() const { return warnings_; }

  // "N warnings in M files." or "No warnings in M files."
  void Summary(size_t files);

 private:
  // The text in `colour` on a terminal.
  std::string InColour(const std::string& text, const char* colour) const;

  struct Diagnostic {
    size_t file_order;
    std::string file;
    size_t line, column;
    Warning warning;
    std::string text;
  };

  TextSink* out_;
  bool colour_;
  bool disabled_[static_cast<int>(Warning::kCount)] = {};
  size_t warnings_ = 0;
  std::vector<Diagnostic> kept_;
};

// "1 byte", "3 bytes".
std::string Bytes(size_t n);

// What a line of 255 + `dropped` bytes loses to the line reader.
std::string LongLineText(size_t dropped);

// Bytes as a reader of the warning can see them: ESC, control bytes as ^X,
// bytes above 126 in hex.
std::string Visible(std::string_view bytes);
