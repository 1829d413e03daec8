// The blanks that the display writer passed over, not yet written.
#pragma once

#include "screen/screen.h"

// note [skipped blanks]
// A blank that the screen already shows where the cursor is, is passed over
// rather than written: cleared screens, and art that pads its rows with
// spaces, would otherwise be written blank by blank. The cursor of what is
// written stays at the start of the run until something is written after
// it, and then catches up with one move right, or with blanks where they
// are shorter.
//
// A blank is passed over only where the screen shows a caller's value
// nowhere (another caller's screen holds other cells there, see note
// [cursor knowledge]), where no wrap is pending (the blank takes the wrap),
// and where it goes on the run: one run is one stretch of one row (every
// other step that moves the cursor writes the run, or forgets it, first).
// The run is forgotten where what comes next puts the cursor in its place
// without it: a CR, a line end, a LF written as a line end; at the input's
// end it stays as the screen shows it. A line is copied as it is only with
// no run open, since it is drawn from where the cursor of what is written
// stands.
class SkippedBlanks {
 public:
  struct Run {
    int row = 0, column = 0, count = 0;
    bool plain = true;  // spaces in the colours written would draw every one
    Cell last;          // how the last looks
  };

  bool empty() const { return run_.count == 0; }

  // Whether a blank at `row` and `column` goes on the run: it is the first,
  // or in the cell after the run's last.
  bool Continues(int row, int column) const {
    return run_.count == 0 || (row == run_.row && column == run_.column + run_.count);
  }

  // A blank at `row` and `column`, which looks as `blank` does, passed over;
  // `plain` when a space in the colours written would draw it.
  void Skipped(int row, int column, const Cell& blank, bool plain);
  // Whether the run ends in the last of `columns`.
  bool FillsRow(int columns) const { return run_.count > 0 && run_.column + run_.count == columns; }
  // The run, to be written now.
  Run Taken();
  // The run needs no writing: what comes next puts the cursor in its place.
  void Forgotten() { run_ = Run(); }

 private:
  Run run_;
};
