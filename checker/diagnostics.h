// Diagnostics as compilers and linters print them, one a line, so that
// editors can jump to them:
//
//   FILE:LINE:COLUMN: warning: TEXT [-Wname]
//
// Lines and columns count from 1. Colour is used only on a terminal.
#pragma once

#include <string>
#include <string_view>

#include "base/text_sink.h"

enum class Warning {
  kUnknownKeyword,
  kArgument,
  kLongLine,
  kDisplayCut,
  kLineEnds,
  kCtrlZ,
  kSauce,
  kInclude,
  kIncludePath,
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

// A warning at a place of the file being checked, before it is written.
struct Diagnostic {
  size_t line = 0, column = 0;
  Warning warning = Warning::kCount;
  std::string text;
};

class Reporter {
 public:
  Reporter(TextSink* out, bool colour) : out_(out), colour_(colour) {}

  void Disable(Warning warning) { disabled_[static_cast<int>(warning)] = true; }
  bool Enabled(Warning warning) const { return !disabled_[static_cast<int>(warning)]; }

  // Writes a warning, unless its kind is disabled.
  void Warn(std::string_view file, size_t line, size_t column, Warning warning,
            std::string_view text);

  size_t warnings() const { return warnings_; }
  // The warnings of `warning`'s kind written so far.
  size_t count(Warning warning) const { return counts_[static_cast<int>(warning)]; }

  // "N warnings in M files." or "No warnings in M files."
  void Summary(size_t files);

 private:
  // The text in `colour` on a terminal.
  std::string InColour(const std::string& text, const char* colour) const;

  TextSink* out_;
  bool colour_;
  bool disabled_[static_cast<int>(Warning::kCount)] = {};
  size_t warnings_ = 0;
  size_t counts_[static_cast<int>(Warning::kCount)] = {};
};

// "1 byte", "3 bytes".
std::string Bytes(size_t n);

// What a line of 255 + `dropped` bytes loses to the line reader.
std::string LongLineText(size_t dropped);

// Bytes as a reader of the warning can see them: ESC, control bytes as ^X,
// bytes above 126 in hex.
std::string Visible(std::string_view bytes);
