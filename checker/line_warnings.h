// The warnings of the line being read in one file, held until they can be
// written in the order a reader meets them.
//
// note [order of warnings]: a file's warnings are written line by line as
// the file is read, each line's by column. They are not heard in that order
// (a long line's warning comes before its tokens, a display cut when the
// line has ended, the line ends and an early Ctrl-Z from a pass over the
// whole file before the lines are read), so each line's are held until the
// line has been read. An include's warnings are written where it is read:
// after those of its main line up to the INCLUDE, before the rest. Of the
// warnings at one column, the file's line ends and Ctrl-Z come first, the
// round trip's last, the others in the order they came. Nothing is held
// longer than a line, so the memory does not grow with the file: the line
// itself, to quote under its warnings, as the line reader read it.
#pragma once

#include <string>
#include <vector>

#include "base/bounded_string.h"
#include "checker/diagnostics.h"

class LineWarnings {
 public:
  LineWarnings(std::string_view file, Reporter* reporter) : file_(file), reporter_(reporter) {}

  const std::string& file() const { return file_; }
  // The line being read, from 1; 0 before the first.
  size_t line() const { return line_; }
  // Its bytes, as the line reader read them.
  const Line& text() const { return text_; }

  // Warnings found before the lines are read, each held when its line
  // comes; those beyond the last line are written by Finish.
  void Expect(std::vector<Diagnostic> found);

  // Writes what the line holds and goes on to the next, `text`.
  void NextLine(std::string_view text);

  // Holds a warning at `column` of the line being read.
  void Hold(size_t column, Warning warning, std::string text);
  // The same for a warning with its range and fix; its line is the line
  // being read.
  void Hold(Diagnostic d);

  // Writes the warnings held at `column` or before it.
  void WriteUpTo(size_t column);

  // Writes what is held, then the warnings expected beyond the last line.
  void Finish();

 private:
  std::string file_;
  Reporter* reporter_;
  size_t line_ = 0;
  Line text_;
  std::vector<Diagnostic> held_;
  std::vector<Diagnostic> expected_;
  size_t next_expected_ = 0;
};
