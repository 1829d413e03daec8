// A caller's ANSI terminal: a grid of cells under a cursor, in the 16
// colours of the PC, with the lines that scrolled off its top.
//
// It shows what a terminal shows for display bytes: each byte as its
// code-page-437 character; CR, LF, backspace and tab moving the cursor; and
// the ANSI sequences that display files and ANSI art use. Where terminals
// differ (the last column, a scroll, a clear, the colour parameters), it
// follows its TerminalRules, by default those of a BBS caller's ANSI
// terminal. The BBS's own display codes are not the screen's business: the
// layer above fills them in before the bytes arrive.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/terminal_rules.h"
#include "vocab/control_bytes.h"
#include "vocab/exact_colour.h"

struct Cell {
  unsigned char byte = ' ';  // shown as its code-page-437 character
  uint8_t foreground = 7;    // 0..15, bold already made bright
  uint8_t background = 0;    // 0..15
  bool blink = false;
  // The colours as given, where the terminal shows more than the 16; then
  // foreground and background are the nearest of the 16 to them.
  ExactColours exact = {};
  bool operator==(const Cell&) const = default;
};

using ScreenRow = std::vector<Cell>;

// The most cells a page that grows holds (8 MiB of them): 9532 rows of 80
// columns, more than 17 times as many as the longest page of art seen (539).
// A cursor move far down grows the page no further.
inline constexpr int64_t kMaxPageCells = (int64_t{8} << 20) / int64_t{sizeof(Cell)};

// A byte that shows no mark: space, NUL and the PC's no-break space.
inline bool IsBlankByte(unsigned char byte) { return byte == ' ' || byte == 0 || byte == 0xFF; }

// Bytes that move the cursor and draw nothing; all others are drawn as
// characters, and only these leave a pending wrap to the next character.
inline bool IsCursorControl(unsigned char byte) {
  return byte == kCR || byte == kLF || byte == kBackspace || byte == kTab;
}

// A cell that shows nothing: a blank on black, and on no colour beyond the
// 16 near it.
inline bool IsBlank(const Cell& cell) {
  return IsBlankByte(cell.byte) && cell.background == 0 && !cell.exact.background().given();
}

// Hears what leaves the screen, for a viewer that shows more than one
// screenful.
class ScreenListener {
 public:
  virtual ~ScreenListener() = default;
  // A row leaves the top of the screen.
  virtual void RowScrolled(const ScreenRow& row) = 0;
  // ESC [2J is about to clear the screen.
  virtual void Clearing() = 0;
};

// Hears what the screen is about to do for each byte, before it does it, so
// that what the screen still holds can be looked at: a writer that draws the
// same with other bytes follows the screen this way.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // A character, at the cursor, after the wrap that a pending one makes; a
  // byte that the rules draw nothing for is not heard.
  virtual void WillPut(unsigned char byte) = 0;
  // CR, LF, backspace or tab. A tab that paints blanks is heard here, then
  // each blank as a character.
  virtual void WillControl(unsigned char byte) = 0;
  // A sequence ESC [ ... `final_byte` that is no private mode's.
  virtual void WillSequence(char final_byte, const std::vector<int>& parameters) = 0;
  // ESC 7 or ESC 8: save or restore the cursor.
  virtual void WillEscape(char byte) = 0;
};

// The colours and modes that the next character is drawn in.
struct TextAttributes {
  int foreground = 7;  // 0..7, or 8..15 when given bright
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool conceal = false;  // characters drawn as blanks
  // The foreground was given as RGB, which bold leaves as it is.
  bool unbrightened = false;
  // Given beyond the 16, as the terminal's rules keep them.
  ExactColour exact_foreground = {};
  ExactColour exact_background = {};
  bool operator==(const TextAttributes&) const = default;
};

// The cell that a character drawn with `attributes` is, and the one an erase
// leaves.
// `reverse` says how SGR 7 swaps the colours.
Cell DrawnCell(const TextAttributes& attributes, bool ice, unsigned char byte,
               TerminalRules::Reverse reverse = TerminalRules::Reverse::kSwapsColours);
// The same into *cell: a screen draws in place, as a cell of 11 bytes made
// and then copied costs more than its drawing.
void DrawCell(const TextAttributes& attributes, bool ice, unsigned char byte, Cell* cell,
              TerminalRules::Reverse reverse = TerminalRules::Reverse::kSwapsColours);
Cell ErasedCell(const TextAttributes& attributes, bool ice,
                TerminalRules::Reverse reverse = TerminalRules::Reverse::kSwapsColours);

// Whether two cells look the same in the 16 colours, as a display file of
// them can draw it: a blank shows its background alone.
inline bool LookAlike(const Cell& a, const Cell& b) {
  if (IsBlankByte(a.byte) && IsBlankByte(b.byte)) return a.background == b.background;
  return a.byte == b.byte && a.foreground == b.foreground && a.background == b.background &&
         a.blink == b.blink;
}

class Screen {
 public:
  // With `ice` (iCE colours), blink selects a bright background instead, as
  // on a PC whose blink is switched off.
  explicit Screen(int columns = 80, int rows = 25, bool ice = false,
                  const TerminalRules& rules = kAnsiBbsTerminal);

  // Writes display bytes. A sequence may be split between two calls.
  void Write(std::string_view bytes);

  // Clears every cell to the current background and puts the cursor home,
  // as ESC [2J does.
  void Clear();

  // With a listener, rows that scroll off go to it, not to the scrollback.
  void set_listener(ScreenListener* listener) { listener_ = listener; }
  void set_observer(ScreenObserver* observer) { observer_ = observer; }

  // The last row with a cell that is not blank, -1 for none.
  int LastRowShown() const;

  // Whether the screen looks as it did when it was last cleared (or as it
  // began): a screen cleared and not drawn on since shows nothing new.
  bool LooksCleared() const;

  int columns() const { return columns_; }
  // The rows there are, those of the page that grows included.
  int rows() const { return rows_; }
  // The rows of the caller's screen: all of them, but on a page that grows,
  // as many as it had at first.
  int screen_rows() const { return screen_rows_; }
  int cursor_row() const { return row_; }        // from 0
  int cursor_column() const { return column_; }  // from 0
  // The last column was written and the next character goes to the next row.
  bool wrap_pending() const { return wrap_pending_; }
  int saved_row() const { return saved_row_; }
  int saved_column() const { return saved_column_; }
  const TextAttributes& attributes() const { return attributes_; }
  bool ice() const { return ice_; }
  const TerminalRules& rules() const { return rules_; }
  // Inside an escape sequence, which the next bytes go on.
  bool in_sequence() const { return state_ != State::kText; }
  // The cell a character drawn now would be, and the one an erase leaves.
  Cell Drawn(unsigned char byte) const;
  Cell Blank() const;
  const Cell& At(int row, int column) const { return Row(row)[column]; }
  // The column that a TAB that moves takes the cursor to from `column`.
  int TabStop(int column) const;
  // The mode that ESC [ `mode` J or K (`final_byte`) erases in, as the rules
  // read it, 2 J clearing the screen; -1 where it erases nothing.
  int ErasedMode(char final_byte, int mode) const;
  const ScreenRow& Row(int row) const { return grid_[Physical(row)]; }

  // The rows that scrolled off the top, the oldest first.
  const std::vector<ScreenRow>& scrollback() const { return scrollback_; }

 private:
  // The rows turn round in grid_, so that a scroll moves no row: screen row
  // r is grid_[Physical(r)].
  size_t Physical(int row) const { return static_cast<size_t>((top_ + row) % rows_); }
  ScreenRow& RowAt(int row) { return grid_[Physical(row)]; }

  void Put(unsigned char byte);
  // A byte that is none of the sequence's own inside one, as the rules
  // say; gives whether it was taken.
  bool ControlInSequence(unsigned char byte);
  void BeginEscape() { state_ = State::kEscape; }
  // The byte after ESC, and the final byte after ESC and bytes 32-47.
  void Escape(unsigned char byte);
  void EscapeWithIntermediate(unsigned char byte);
  // SO and SI, ESC ( and ESC ) and what the character sets draw, as the
  // rules say.
  void ShiftCharacterSet(unsigned char byte);
  void DesignateCharacterSet(unsigned char set, unsigned char byte);
  unsigned char InCharacterSet(unsigned char byte) const;
  // The column that the cursor stands in: past the last one while a wrap
  // waits there, where the rules say so.
  int StandingColumn() const;
  // Draws `byte` at the cursor and moves on, wrapping as the rules say.
  void Draw(unsigned char byte);
  // Draws the characters that begin `bytes` at once, as Put would one by
  // one, as far as they are plain (no control byte, DEL or ESC) and stop
  // short of the last column; gives how many, 0 when it cannot.
  size_t DrawPlainRun(std::string_view bytes);
  // Whether `byte`, which moves no cursor, is drawn as a character.
  bool Draws(unsigned char byte) const;
  // Whether `byte` moves the cursor, as the rules say, and is drawn as no
  // character.
  bool MovesCursor(unsigned char byte) const;
  void CarriageReturn();
  void LineFeed();
  void Tab();
  void Backspace();
  // Puts the cursor at `row` and `column`, which may be off the screen.
  void MoveCursor(int row, int column);
  // A page that grows has `rows` rows, or as many as it may have if fewer;
  // the rows it gains are blank on black.
  void GrowPage(int rows);
  void StartPageAnew();
  // One row down in the same column, at the bottom as the rules say;
  // `wrapping` when a character's wrap goes there.
  void Down(bool wrapping = false);
  void Scroll(bool wrapping);
  void Sequence(char final_byte);
  void SaveCursor();
  void RestoreCursor();
  // Whether ESC 7 and ESC 8 save and restore the cursor, as ESC [ s and u do.
  bool EscapesSaveCursor() const;
  // ESC M: up one row, bringing a blank row in at the top from the first.
  void ReverseIndex();
  // ESC c: the terminal as it began, and the screen cleared.
  void Reset();
  // ESC # 8: every cell an E.
  void FillWithE();
  void SelectGraphics();
  // Does parameter `i` of a colour sequence; gives how many of the
  // parameters after it it took as its own.
  size_t SelectGraphic(size_t i);
  // With `rgb_unbrightened`, bold leaves an RGB foreground as it is.
  // With `values_checked`, a value above 255 is no colour: 38;5 without one
  // of 0-255 is the default colour, and 38;2 without three takes the 2 alone.
  size_t SelectNearestColour(size_t i, bool rgb_unbrightened, bool values_checked);
  // Selects a colour beyond the 16 as the rules keep such colours; with
  // `unbrightened`, bold leaves its nearest of the 16 as it is.
  void SelectExactColour(bool background, const ExactColour& exact, bool unbrightened);
  // The exact colours that parameter `p` of a colour sequence ends.
  void EndExactColours(int p);
  // The attributes as the next cell shows them: attributes_, or *scratch
  // made from them where the rules show their exact colours otherwise.
  const TextAttributes& ShownAttributes(TextAttributes* scratch) const;
  // Whether ESC [ K and ESC [ J but 2 J erase, as the rules say.
  bool ErasesInPart() const;
  void EraseInLine(int mode);
  void EraseInDisplay(int mode);
  void DeleteLines(int count);
  // Inserts `count` blank rows at `row`, the rows under it moving down.
  void InsertLines(int row, int count);
  // ESC [ M and ESC [ N as the rules say.
  void LineSequence(char final_byte);
  // ESC [ ? ... h and l: the modes of the terminal, as the rules say.
  void PrivateMode(char final_byte);
  // ESC [ @, P, X, L, S, T, b, E, F, G, `, d and Z; `repeated` is the
  // character that b draws again, -1 for none.
  void EditingSequence(char final_byte, int repeated);
  void SelectPabloColour();
  // Blanks the cells [from, to) of screen row `row` with the current
  // background.
  void Erase(int row, int from, int to);
  void Erase(int row, int from, int to, const Cell& blank);
  int Parameter(size_t i, int otherwise) const;
  // Whether `byte`, inside ESC [, ends the sequence there and is lost.
  bool EndsAsStray(unsigned char byte) const;
  // Whether the sequence just read does nothing, as the rules say.
  bool SkipsSequence() const;

  ScreenListener* listener_ = nullptr;
  ScreenObserver* observer_ = nullptr;
  int columns_, rows_;
  int screen_rows_;             // rows_ at first
  int max_rows_;                // that the page may grow to
  bool page_scrolled_ = false;  // a row left the top since the page began
  bool ice_;
  TerminalRules rules_;
  std::vector<ScreenRow> grid_;
  int top_ = 0;  // the physical row of screen row 0
  // By physical row: the background of a row that is all blanks on it, or
  // -1. An erase of such a row with the same background changes nothing and
  // costs nothing, however wide the screen.
  std::vector<int> clear_;
  // By physical row: a character's wrap went on from it to the next row.
  std::vector<bool> wrapped_;
  int all_clear_ = 0;           // the background when every row is clear on it, or -1
  int cleared_background_ = 0;  // of the last clear
  std::vector<ScreenRow> scrollback_;
  int row_ = 0, column_ = 0;
  bool wrap_pending_ = false;
  int saved_row_ = 0, saved_column_ = 0;
  TextAttributes saved_attributes_;
  TextAttributes attributes_;

  // The sequence being read: after ESC, after ESC [, its parameters. As a
  // terminal does, a few parameters are kept and the rest are read past.
  static constexpr size_t kMaxParameters = 32;
  // kMusic: the tune of ANSI music, up to its Ctrl-N. kString: a string
  // that ESC ], X, ^ or _ opens; kDeviceString one of ESC P, and
  // kDeviceStringEscape an ESC in it.
  enum class State {
    kText,
    kEscape,
    kEscapeIntermediate,
    kSequence,
    kString,
    kDeviceString,
    kDeviceStringEscape,
    kMusic,
  } state_ = State::kText;
  std::vector<int> parameters_;
  bool parameter_started_ = false;
  bool private_ = false;              // ESC [ ? ...: modes of the terminal
  unsigned char private_marker_ = 0;  // the ? of ESC [ ?, or = > <
  bool auto_wrap_ = true;             // ESC [ ? 7 h; off with l
  // Whether the first and the second character set are the special
  // graphics, and the second is shifted to.
  bool special_graphics_[2] = {false, false};
  bool shifted_ = false;
  bool saved_special_graphics_[2] = {false, false};
  bool saved_shifted_ = false;
  // A byte 32-47 in ESC [ ..., or the first after ESC.
  unsigned char intermediate_ = 0;
  bool string_ends_at_bel_ = false;  // kString: ESC ]'s
  // The character just drawn, while nothing else came after it; -1 for
  // none.
  int repeated_ = -1;
};
