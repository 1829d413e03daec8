// What the display writer knows of the cursor of what it writes, for any
// caller: whether its column and its row depend on a caller's value, the
// same of the place saved, and whether the screen shows such a value.
#pragma once

// note [cursor knowledge]
// The written file is shown to callers whose values (what a letter code
// fills in) are of any length, but the writer plays it for the sample
// caller alone. After a value, the cursor's column depends on its length,
// and its row too, as a long value wraps: the column "floats". A move to a
// place given (GOTOXY, HOME, a clear of the screen) makes both known again;
// a return to the row's start (a CR, a move left as far as the row is long)
// makes the column known. A place saved keeps what was known of it, and a
// restore brings that back.
//
// What the screen shows where a value went, and where the text after it
// went, is the sample caller's: from the value until the screen is cleared,
// a blank there is not passed over, nor an erase trimmed to what the
// sample caller's screen holds. A restore to a place saved after a value
// shows values again, whatever a clear did since: what is written there
// stands where the value put it.
//
// So it holds, for the cursor and for the place saved: a floating column
// means a floating row, and a floating row means values shown.
class CursorKnowledge {
 public:
  // The column, the row, or either, depends on a caller's value.
  bool column_floats() const { return column_floats_; }
  bool row_floats() const { return row_floats_; }
  bool floats() const { return column_floats_ || row_floats_; }
  // The screen shows a caller's value, here or where a restore goes back to.
  bool values_shown() const { return values_shown_; }

  // The furthest right that the cursor at the screen's `column` may stand
  // for any caller, on a screen `columns` wide.
  int FurthestColumn(int column, int columns) const {
    return column_floats_ ? columns - 1 : column;
  }

  // A caller's value was drawn, and the cursor stands after it.
  void ValueShown() { column_floats_ = row_floats_ = values_shown_ = true; }
  // The screen was cleared: no value is shown, and the place is known.
  void Cleared() { column_floats_ = row_floats_ = values_shown_ = false; }
  // The cursor went to a place given.
  void Positioned() { column_floats_ = row_floats_ = false; }
  // The cursor went back to the start of its row.
  void Returned() { column_floats_ = false; }
  void Saved() {
    saved_column_floats_ = column_floats_;
    saved_row_floats_ = row_floats_;
  }
  void Restored() {
    column_floats_ = saved_column_floats_;
    row_floats_ = saved_row_floats_;
    values_shown_ = values_shown_ || floats();
  }

 private:
  bool column_floats_ = false;
  bool row_floats_ = false;
  bool saved_column_floats_ = false;
  bool saved_row_floats_ = false;
  bool values_shown_ = false;
};
