#include "checker/diagnostics.h"

#include <iterator>

#include "base/bounded_string.h"
#include "base/printable.h"

namespace {

const std::string_view kNames[] = {
    "unknown-keyword", "argument",   "long-line",    "display-cut",  "line-ends", "ctrl-z",
    "sauce",           "include",    "include-path", "include-text", "ansi",      "roundtrip",
    "dropped",         "source-cut", "line-break",
};
static_assert(std::size(kNames) == static_cast<size_t>(Warning::kCount));

const char kBold[] = "\x1b[1m";
const char kMagenta[] = "\x1b[1;35m";
const char kGreen[] = "\x1b[1;32m";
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

void Reporter::Warn(std::string_view file, size_t line, size_t column, Warning warning,
                    std::string_view text, const Line* source) {
  if (!Enabled(warning)) return;
  ++warnings_;
  ++counts_[static_cast<int>(warning)];
  std::string place =
      Printable(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ":";
  std::string name = "-W" + std::string(WarningName(warning));
  out_->WriteLine(InColour(place, kBold) + " " + InColour("warning:", kMagenta) + " " +
                  std::string(text) + " [" + InColour(name, kMagenta) + "]");
  if (carets_ && source) out_->Write(CaretLines(line, source->view(), column));
}

std::string Reporter::CaretLines(size_t line, std::string_view source, size_t column) const {
  if (column == 0 || column > source.size() + 1) return std::string();
  // GCC's margin: the line number right-aligned in at least 5 places.
  std::string number = std::to_string(line);
  std::string margin(number.size() < 5 ? 5 - number.size() : 0, ' ');
  std::string blank(margin.size() + number.size(), ' ');
  std::string before(Visible(source.substr(0, column - 1)).size(), ' ');
  return margin + number + " | " + Visible(source) + "\n" + blank + " | " + before +
         InColour("^", kGreen) + "\n";
}

std::string Reporter::InColour(const std::string& text, const char* colour) const {
  return colour_ ? colour + text + kPlain : text;
}

void Reporter::Summary(size_t files) {
  std::string count = warnings_ == 0
                          ? std::string("No warnings")
                          : std::to_string(warnings_) + (warnings_ == 1 ? " warning" : " warnings");
  out_->WriteLine(count + " in " + std::to_string(files) + (files == 1 ? " file." : " files."));
}

std::string Bytes(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

std::string LongLineText(size_t dropped) {
  return "the line is " + std::to_string(255 + dropped) +
         " bytes long; only the first 255 are read (" + Bytes(dropped) + " lost)";
}

std::string Visible(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 27) {
      out += "ESC";
    } else if (c < 32 || c == 127) {
      out += '^';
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
