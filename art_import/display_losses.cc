/*
 * Turns the losses flagged in a DisplayLosses into lines of text for the user. Texts() tests the
 * flags in a fixed order and adds one line for each that is set; it changes nothing, so the flags,
 * the row list and the screen size must be filled in before it is called. Only the line on MORE
 * stops needs more work: RowList() folds its screen and row numbers into a short list of runs.
 */
#include "art_import/display_losses.h"

namespace {

// Past this many rows the notice says how many more there are: a file of
// thousands of screens could have a row for each.
constexpr size_t kMostRowsListed = 50;

// "rows 3, 7 to 9 and 12", each screen's after its number when there are
// more.
std::string RowList(std::vector<ScreenRowNumber> rows) {
  // The cut comes before any grouping, so it counts single rows and not runs: of 53 rows the first
  // 50 are kept and 3 are counted as unlisted.
  size_t unlisted = rows.size() > kMostRowsListed ? rows.size() - kMostRowsListed : 0;
  rows.resize(rows.size() - unlisted);
  // The list must not be empty, as front() and back() are read here. Comparing the two ends is
  // enough only while the rows come in screen order. Rows all on screen 2 still get their screen
  // number.
  bool one_screen = rows.front().screen == rows.back().screen && rows.front().screen == 1;
  std::string text;
  for (size_t i = 0; i < rows.size();) {
    size_t end = i;
    while (end < rows.size() && rows[end].screen == rows[i].screen) ++end;
    if (!text.empty()) text += "; ";
    if (!one_screen) text += "screen " + std::to_string(rows[i].screen) + " ";
    std::vector<std::string> runs;
    // A run grows while each row is one more than the last: 7, 8, 9, 12 gives "7 to 9" and "12". A
    // row listed twice starts a new run.
    for (size_t k = i; k < end;) {
      size_t last = k;
      while (last + 1 < end && rows[last + 1].row == rows[last].row + 1) ++last;
      runs.push_back(std::to_string(rows[k].row));
      if (last > k) runs.back() += " to " + std::to_string(rows[last].row);
      k = last + 1;
    }
    // The rows are counted here, not the runs: 7 and 8 make the single run "7 to 8", yet need the
    // plural.
    text += end - i == 1 ? "row " : "rows ";
    for (size_t k = 0; k < runs.size(); ++k)
      text += (k == 0 ? "" : k + 1 == runs.size() ? " and " : ", ") + runs[k];
    i = end;
  }
  if (unlisted > 0) text += "; and " + std::to_string(unlisted) + " more after them";
  return text;
}

}  // namespace

std::vector<std::string> DisplayLosses::Texts() const {
  std::vector<std::string> texts;
  // The test for an empty list also guards RowList(), which reads the first row unchecked.
  if (more_moved && !more_rows.empty())
    texts.push_back(
        "MORE stops at other places than in the input (where a row too long for one line goes "
        "on over two or more, or a CR or line feed alone becomes a line end), and where it "
        "stops, or stopped in the input, its prompt paints over what is there when it is taken "
        "away: " +
        RowList(more_rows));
  // This loss does not count against picture_kept(), so a picture in the nearest colours still
  // passes as kept.
  if (nearest_colours)
    texts.push_back("colours beyond the 16 (256 and RGB) are written as the nearest of the 16");
  if (bright_background)
    texts.push_back(
        "a bright background needs iCE colours, which are off: it is written as its dark "
        "colour");
  if (fsedit)
    texts.push_back(
        "FSEDIT's code comes back from UNKORVA as [FSED], which is no keyword: its sample "
        "value is written as text");
  if (code_in_sequence)
    texts.push_back("a code of the BBS's inside an escape sequence: the sequence is dropped");
  if (escape_cell)
    texts.push_back(
        "ESC shown as a character (inside a sequence) cannot be written: a left triangle "
        "stands for it");
  if (code_glyph)
    texts.push_back(
        "the BBS's codes and backspace drawn as the PC's glyphs, as a canvas draws them, "
        "cannot be written as characters: a left triangle stands for each");
  if (corner_scrolls)
    texts.push_back(
        "a character in the bottom-right cell with none after it scrolls DOS's console at "
        "once, and no other terminal: on DOS's console the screen shows one row higher");
  if (coloured_new_row)
    texts.push_back(
        "a row that a line feed scrolls in takes the background of the moment here, and is "
        "black on DOS's console: it is written black");
  if (pause_wraps)
    texts.push_back(
        "PAUSE's prompt reaches the last column, which DOS's console wraps at once and other "
        "terminals do not: what its backspaces leave of it differs between them");
  if (control_glyphs)
    texts.push_back(
        "control bytes drawn as the PC's glyphs (faces, arrows, notes) show on DOS's console, "
        "and as nothing on xterm or tmux");
  // Only same_on_every_kind() takes this one into account, not picture_kept().
  if (value_scrolls_coloured)
    texts.push_back(
        "a caller's value goes on past the bottom-right cell on a background, which scrolls "
        "the screen: the BBS caller's terminal brings the new row in on that background, DOS's "
        "console and a VT100 black");
  if (pages_before_clear)
    texts.push_back(
        "a canvas shows only the page after the last clear of the screen, and a terminal each "
        "page before it in turn, as the written file clears the screen");
  if (parts_on_default_screen)
    texts.push_back("written for a screen of " + std::to_string(screen_columns) + " columns and " +
                    std::to_string(screen_rows) +
                    " rows, which the file, with no SAUCE record, does not say: on the 80 "
                    "columns and 25 rows that a file without one is shown on, DOS's console "
                    "and a VT100 show it differently");
  // Like the FSEDIT loss, this one makes same_for_every_caller() false but leaves picture_kept()
  // as it is.
  if (fixed_place)
    texts.push_back(
        "after a letter code, a line broken, an erase or a sequence with no keyword is written "
        "for the sample caller's place; with a value of another length it moves");
  return texts;
}
