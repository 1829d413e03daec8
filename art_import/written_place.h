// Where the cursor of what the display writer writes stands, which is not
// always where the screen's does.
#pragma once

#include "screen/screen.h"

// A place of the cursor of what is written.
struct Place {
  int row = 0, column = 0;
  bool wrap = false;      // the last column was written: the next character wraps
  bool floating = false;  // the column, or the row, depends on a caller's value
  Cell last_cell;         // with a wrap pending, the one the cursor waits after
};

// While the writer draws one step of the screen's with moves of its own (an
// erase the vocabulary has no keyword for, blanks passed over), where those
// moves have got the cursor of what is written: the screen's cursor is
// already past the step. Each such step ends with no wrap pending.
class DrawnCursor {
 public:
  bool drawing() const { return drawing_; }
  int row() const { return row_; }
  int column() const { return column_; }

  void Began(int row, int column) {
    drawing_ = true;
    row_ = row;
    column_ = column;
  }
  void Moved(int rows, int columns) {
    row_ += rows;
    column_ += columns;
  }
  void Ended() { drawing_ = false; }

 private:
  bool drawing_ = false;
  int row_ = 0, column_ = 0;
};
