#include "checker/line_ends.h"

#include "vocab/control_bytes.h"

namespace {

// A position as the line reader counts lines: a CR ends one, and an LF right
// after it belongs to that end.
struct Position {
  size_t line = 1;
  size_t column = 1;
};

}  // namespace

void CheckLineEnds(const std::string& file, std::string_view bytes, bool display,
                   Reporter* reporter) {
  size_t end = bytes.find(kCtrlZ);
  if (end == std::string_view::npos) end = bytes.size();
  Position at, first_bare_lf;
  size_t line_ends = 0, bare_lf = 0;
  for (size_t i = 0; i < end; ++i) {
    char c = bytes[i];
    if (c == kCR) {
      ++line_ends;
      if (i + 1 < end && bytes[i + 1] == kLF) ++i;
      ++at.line;
      at.column = 1;
      continue;
    }
    if (c == kLF && bare_lf++ == 0) first_bare_lf = at;
    ++at.column;
  }
  // A display file moves the cursor down with a bare LF; only a source has
  // no use for one.
  if (!display && bare_lf != 0) {
    std::string text = line_ends == 0
                           ? "the file has LF line ends, which are no line ends here: it "
                             "is read as one line (save it with CR LF)"
                           : "a bare LF is no line end: the line goes on after it (" +
                                 std::to_string(bare_lf) + " in the file)";
    reporter->Warn(file, first_bare_lf.line, first_bare_lf.column, Warning::kLineEnds, text);
  }
  if (end + 1 < bytes.size()) {
    std::string_view rest = bytes.substr(end + 1);
    // Art ends with a Ctrl-Z and its SAUCE record; that is as it should be.
    if (display && rest.find("SAUCE00") != std::string_view::npos) return;
    reporter->Warn(file, at.line, at.column, Warning::kCtrlZ,
                   "a Ctrl-Z ends the file here; the " + std::to_string(rest.size()) +
                       " bytes after it are never read");
  }
}
