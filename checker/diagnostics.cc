/*
 * Counts warnings and writes them in GCC's style. Warn takes each warning, counts it by kind,
 * passes it to the listener and writes it unless the limit for the file is reached; EndFile then
 * notes how many were held back and resets the counts of that file, and Summary reports the totals
 * of the run. Enabling, error settings and counts are all arrays indexed by the Warning value.
 */
#include "checker/diagnostics.h"

#include <algorithm>
#include <iterator>

#include "base/bounded_string.h"
#include "base/counted.h"
#include "base/printable.h"

namespace {

// Indexed by Warning, so the order must be that of the enum. The assertion below catches a missing
// name but not two that are swapped.
const std::string_view kNames[] = {
    "unknown-keyword", "argument",   "long-line",    "display-cut",  "line-ends", "ctrl-z",
    "sauce",           "include",    "include-path", "include-text", "ansi",      "roundtrip",
    "dropped",         "source-cut", "line-break",   "terminal",
};
static_assert(std::size(kNames) == static_cast<size_t>(Warning::kCount));

const char kBold[] = "\x1b[1m";
const char kMagenta[] = "\x1b[1;35m";
const char kRed[] = "\x1b[1;31m";
const char kGreen[] = "\x1b[1;32m";
const char kCyan[] = "\x1b[1;36m";
const char kPlain[] = "\x1b[0m";

}  // namespace

std::string_view WarningName(Warning warning) { return kNames[static_cast<int>(warning)]; }

bool FindWarning(std::string_view name, Warning* warning) {
  for (int i = 0; i < static_cast<int>(Warning::kCount); ++i) {
    if (kNames[i] == name) {
      *warning = static_cast<Warning>(i);
      return true;
    }
  }
  return false;
}

DiagnosticListener::~DiagnosticListener() = default;

// The order of the steps matters: a disabled kind leaves no trace, while a warning beyond the
// limit, or with no sink to write to, is still counted and heard by the listener. The warning's
// kind must be set, as the default kCount lies outside the arrays.
void Reporter::Warn(std::string_view file, const Diagnostic& d, const Line* source) {
  if (!Enabled(d.warning)) return;
  int kind = static_cast<int>(d.warning);
  bool error = IsError(d.warning);
  ++warnings_;
  errors_ += error;
  ++counts_[kind];
  if (listener_) listener_->Heard(file, d, error);
  // Counts even when there is no limit. With a limit of 2 the third warning makes this 3 and is
  // not written, and EndFile later reports 3 - 2 = 1 more.
  if (++in_file_[kind] > limit_ && limit_ != 0) return;
  if (!out_) return;
  std::string place =
      Printable(file) + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ":";
  std::string name = (error ? "-Werror=" : "-W") + std::string(WarningName(d.warning));
  const char* colour = error ? kRed : kMagenta;
  out_->WriteLine(InColour(place, kBold) + " " + InColour(error ? "error:" : "warning:", colour) +
                  " " + d.text + " [" + InColour(name, colour) + "]");
  if (carets_ && source) out_->Write(CaretLines(d.line, source->view(), d.column));
}

bool Reporter::IsError(Warning warning) const {
  AsError as = as_error_[static_cast<int>(warning)];
  // A setting for the kind itself wins in both directions; only a kind without one follows the
  // default.
  return as == AsError::kAsTheOthers ? errors_by_default_ : as == AsError::kYes;
}

std::string Reporter::CaretLines(size_t line, std::string_view source, size_t column) const {
  // A column one past the end is allowed: for 255 bytes read, 256 puts the caret just after the
  // line, and 257 gets no quote.
  if (column == 0 || column > source.size() + 1) return std::string();
  // GCC's margin: the line number right-aligned in at least 5 places.
  std::string number = std::to_string(line);
  std::string margin(number.size() < 5 ? 5 - number.size() : 0, ' ');
  std::string blank(margin.size() + number.size(), ' ');
  // Measured on the visible form, since one byte may take several places: an ESC before the column
  // moves the caret by 3.
  std::string before(Visible(source.substr(0, column - 1)).size(), ' ');
  return margin + number + " | " + Visible(source) + "\n" + blank + " | " + before +
         InColour("^", kGreen) + "\n";
}

std::string Reporter::InColour(const std::string& text, const char* colour) const {
  return colour_ ? colour + text + kPlain : text;
}

void Reporter::EndFile(std::string_view file) {
  for (int kind = 0; kind < static_cast<int>(Warning::kCount); ++kind) {
    if (limit_ != 0 && in_file_[kind] > limit_ && out_) {
      const char* what = IsError(static_cast<Warning>(kind)) ? "more error" : "more warning";
      out_->WriteLine(InColour(Printable(file) + ":", kBold) + " " + InColour("note:", kCyan) +
                      " and " + Counted(in_file_[kind] - limit_, what) + " of kind " +
                      std::string(kNames[kind]));
    }
    // Reset for every kind, noted or not; otherwise the next file would start with part of its
    // limit used up.
    in_file_[kind] = 0;
  }
}

void Reporter::Summary(size_t files) {
  if (!out_) return;
  std::string in = " in " + std::to_string(files) + (files == 1 ? " file" : " files");
  if (warnings_ == 0) {
    out_->WriteLine("No warnings" + in + ".");
    return;
  }
  std::string line;
  if (errors_ != 0) line = Counted(errors_, "error");
  // warnings_ includes the errors. With 113 found and 1 of them an error this gives "1 error and
  // 112 warnings"; when all are errors, the warnings are not mentioned.
  if (errors_ != 0 && errors_ != warnings_) line += " and ";
  if (errors_ != warnings_) line += Counted(warnings_ - errors_, "warning");
  line += in;
  // The kind with most first; kinds found as often in the order of the table.
  int kinds[static_cast<int>(Warning::kCount)];
  for (int kind = 0; kind < static_cast<int>(Warning::kCount); ++kind) kinds[kind] = kind;
  std::stable_sort(std::begin(kinds), std::end(kinds),
                   [&](int a, int b) { return counts_[a] > counts_[b]; });
  const char* separator = ": ";
  for (int kind : kinds) {
    // The kinds are sorted by falling count, so the first zero means that the rest are zero too.
    if (counts_[kind] == 0) break;
    line += separator + std::to_string(counts_[kind]) + " " + std::string(kNames[kind]);
    separator = ", ";
  }
  out_->WriteLine(line);
}

std::string Bytes(size_t n) { return Counted(n, "byte"); }

std::string LongLineText(size_t dropped) {
  return "the line is " + std::to_string(255 + dropped) +
         " bytes long; only the first 255 are read (" + Bytes(dropped) + " lost)";
}

std::string Visible(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes above 127 do not turn negative, which would pass the test for control
  // bytes.
  for (unsigned char c : bytes) {
    if (c == 27) {
      out += "ESC";
    } else if (c < 32 || c == 127) {
      out += '^';
      // Flipping this bit turns byte 1 into "A" and 127 into "?", giving ^A and ^?.
      out += static_cast<char>(c ^ 0x40);
    } else if (c > 126) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
