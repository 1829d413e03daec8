// What a display file written anew cannot keep of the one it shows, each
// loss said once on standard error.
#pragma once

#include <string>
#include <vector>

#include "art_import/more_stops.h"

// What the written file cannot keep of the input, each once.
struct DisplayLosses {
  bool more_moved = false;                 // MORE stops elsewhere, or leaves other blanks
  std::vector<ScreenRowNumber> more_rows;  // where: see note [MORE stops]
  bool nearest_colours = false;            // 256 and RGB colours, as the nearest of the 16
  bool bright_background = false;          // without iCE colours there is no such thing
  bool fsedit = false;                     // FSEDIT's code reads back as no keyword
  bool code_in_sequence = false;           // a code of the BBS's inside an escape sequence
  bool escape_cell = false;                // ESC shown as a character
  // A code of the BBS's (Ctrl-A, Ctrl-F, ...) or a backspace drawn as the
  // PC's glyph, as a canvas draws it, which no byte written draws.
  bool code_glyph = false;
  bool fixed_place = false;  // after a letter code, written for the sample caller's place
  // A character in the bottom-right cell, with no character after it, read
  // on a terminal that waits there: DOS's console scrolls at once.
  bool corner_scrolls = false;
  // A line feed scrolled a row in on a background, which DOS's console
  // brings in black.
  bool coloured_new_row = false;
  // PAUSE's prompt reaches the last column, where kinds of terminal part.
  bool pause_wraps = false;
  // A control byte drawn as the PC's glyph, which a VT100 does not draw.
  bool control_glyphs = false;
  // A caller's value went on past the bottom-right cell on a background:
  // the BBS caller's terminal brings the new row in on it, the others black.
  bool value_scrolls_coloured = false;
  // A clear on a canvas, after something was drawn: the canvas shows the
  // page after the last such clear alone, a terminal each page in turn.
  bool pages_before_clear = false;
  // Written for a screen of `screen_columns` and `screen_rows`, which no
  // record in the file says: on the screen of 80 columns and 25 rows, that
  // a file without one is shown on, DOS's console and a VT100 part.
  bool parts_on_default_screen = false;
  int screen_columns = 0, screen_rows = 0;

  // Whether the written file shows the same picture as the input (apart
  // from what MORE prompts do) for the sample caller, and for any caller.
  bool picture_kept() const {
    return !bright_background && !code_in_sequence && !escape_cell && !code_glyph &&
           !corner_scrolls && !coloured_new_row;
  }
  // And whether it shows the same on every kind of terminal.
  bool same_on_every_kind() const {
    return picture_kept() && !pause_wraps && !control_glyphs && !value_scrolls_coloured;
  }
  bool same_for_every_caller() const { return picture_kept() && !fixed_place && !fsedit; }

  // One line for each loss, for standard error.
  std::vector<std::string> Texts() const;
};
