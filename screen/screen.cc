/*
 * Reads display bytes as a terminal would and keeps the grid of cells they leave. Write runs a
 * state machine: text goes to DrawPlainRun or Put, and a finished sequence to Sequence, which
 * moves the cursor, erases, edits rows or changes the attributes for later cells. Where terminals
 * differ, a switch on rules_ picks the behaviour. The grid is a ring, so rows are reached through
 * Physical and a scroll turns top_ instead of copying. clear_ and all_clear_ remember what is
 * known to be blank, so code that writes cells must reset them. The observer hears of a step
 * before it happens, the listener of rows and clears before they are lost.
 */
#include "screen/screen.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"
#include "vocab/colours.h"
#include "vocab/control_bytes.h"

namespace {

// An xterm colour of 256 (0..255) as it is given: one of the 16, or beyond.
ExactColour Xterm256(int n) {
  // An ExactColour that is not given tells SelectNearestColour to set the plain palette colour n
  // instead; from 16 on the colour is kept exactly.
  if (n < 16) return ExactColour();
  return ExactColour::Indexed(n);
}

// The background by which clear_ and all_clear_ know a row of `blank`s, or
// -1 when they cannot: they keep none beyond the 16.
int ClearedAs(const Cell& blank) { return blank.exact.any() ? -1 : blank.background; }

// PabloDraw's and SGR's colour parts are 0..255.
constexpr int kMaxPart = 255;

// The colour 0..7 that parameter `p` gives, of the eight from `first`
// (kSgrForeground, kSgrBrightBackground, ...), or -1.
int OfEight(int p, int first) { return p >= first && p < first + 8 ? p - first : -1; }

// Added to a colour 0..7, gives its bright form.
constexpr int kBright = 8;

// The columns that TAB goes to are its multiples.
constexpr int kTabStop = 8;

// Ends SGR 8's concealing.
constexpr int kSgrNoConceal = 28;

// Ctrl-N ends the tune of ANSI music.
constexpr unsigned char kMusicEnd = 14;

// CAN ends a sequence unfinished; SUB (Ctrl-Z) does too.
constexpr unsigned char kCancel = 24;

// The bytes after ESC that open a string, and the one that ends a string as
// ESC \ (ST).
constexpr unsigned char kDeviceControlString = 'P';
constexpr unsigned char kOperatingSystemCommand = ']';
constexpr unsigned char kStartOfString = 'X';
constexpr unsigned char kPrivacyMessage = '^';
constexpr unsigned char kApplicationCommand = '_';
constexpr unsigned char kStringTerminator = '\\';

// Bytes 32-47 after ESC or in a sequence lead to its final byte.
bool IsIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2f; }

// SO and SI shift to the second character set and back to the first.
constexpr unsigned char kShiftOut = 14;
constexpr unsigned char kShiftIn = 15;

// The character of code page 437 that a VT100's special graphics draw for
// `byte`, or `byte` itself where they draw none that it has.
unsigned char SpecialGraphic(unsigned char byte) {
  // The bytes "lqk" become 0xDA 0xC4 0xBF, the top edge of a box. A byte without an entry passes
  // through, so text mixed with line drawing still shows.
  switch (byte) {
    case '+': return 0x1A;  // the arrows
    case ',': return 0x1B;
    case '-': return 0x18;
    case '.': return 0x19;
    case '0': return 0xDB;  // the block
    case '`': return 0x04;  // the diamond
    case 'a': return 0xB1;  // the shade
    case 'f': return 0xF8;  // degree
    case 'g': return 0xF1;  // plus or minus
    case 'j': return 0xD9;  // the corners and lines of the boxes
    case 'k': return 0xBF;
    case 'l': return 0xDA;
    case 'm': return 0xC0;
    case 'n': return 0xC5;
    case 'q': return 0xC4;
    case 't': return 0xC3;
    case 'u': return 0xB4;
    case 'v': return 0xC1;
    case 'w': return 0xC2;
    case 'x': return 0xB3;
    case 'y': return 0xF3;  // less and greater or equal, pi, pound, dot
    case 'z': return 0xF2;
    case '{': return 0xE3;
    case '}': return 0x9C;
    case '~': return 0xFA;
    default: return byte;
  }
}

// ESC # 8 fills the screen with this.
constexpr unsigned char kAlignmentCharacter = 'E';

// The final bytes of the sequences whose meaning the rules choose.
constexpr char kDeleteLinesOrMusic = 'M';
constexpr char kMusic = 'N';
constexpr char kPabloColour = 't';

}  // namespace

// A size below 1 becomes 1, so that row 0 and column 0 exist. The later initialisers read columns_
// and rows_, which therefore have to be declared before them in the class. max_rows_ bounds how
// far a page may grow, and is never less than the height it starts with. Each row starts known as
// blank on black, 0 in clear_.
Screen::Screen(int columns, int rows, bool ice, const TerminalRules& rules)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      screen_rows_(rows_),
      max_rows_(std::max(rows_, static_cast<int>(kMaxPageCells / columns_))),
      ice_(ice),
      rules_(rules),
      grid_(rows_, ScreenRow(columns_)),
      clear_(rows_, 0),
      wrapped_(rows_, false) {}

// The order of brightening and swapping decides which side bold lights up. Bold and reversed 7 on
// 0: swapped first, it becomes 0 on 7 and then 8 on 7; brightened first, it becomes 15 on 0 and
// then 0 on 15.
void DrawCell(const TextAttributes& attributes, bool ice, unsigned char byte, Cell* cell,
              TerminalRules::Reverse reverse) {
  int foreground = attributes.foreground;
  int background = attributes.background;
  auto brighten = [&] {
    if (attributes.bold && foreground < kBright && !attributes.unbrightened) foreground += kBright;
  };
  switch (reverse) {
    case TerminalRules::Reverse::kSwapsColours:
    case TerminalRules::Reverse::kBlackOnLightGrey:
      if (attributes.reverse) std::swap(foreground, background);
      brighten();
      break;
    case TerminalRules::Reverse::kSwapsDrawnColours:
      brighten();
      if (attributes.reverse) std::swap(foreground, background);
      break;
  }
  // With ice, blink means a bright background: 1 becomes 9. The OR leaves a background that is
  // already bright as it is, where adding 8 would carry it past 15.
  if (ice && attributes.blink) background |= kBright;
  // A concealed character is stored as a space in its colours, so its byte cannot be had back from
  // the cell later.
  cell->byte = attributes.conceal ? ' ' : byte;
  cell->foreground = static_cast<uint8_t>(foreground);
  cell->background = static_cast<uint8_t>(background);
  cell->blink = attributes.blink && !ice;
  // The cell is written over in place, so an exact colour left by what stood here has to be taken
  // off.
  if (!attributes.exact_foreground.given() && !attributes.exact_background.given()) {
    cell->exact = ExactColours();
    return;
  }
  // A colour given beyond the 16 shows as given, whatever bold and blink do
  // to those.
  ExactColour exact_foreground = attributes.exact_foreground;
  ExactColour exact_background = attributes.exact_background;
  // The exact colours change sides as the palette's did above. With just one of them given, the
  // other side keeps its swapped palette colour.
  if (attributes.reverse) std::swap(exact_foreground, exact_background);
  // foreground and background remain colours of the 16 even beside an exact colour, so a reader
  // that knows no others still gets the closest one.
  if (exact_foreground.given()) cell->foreground = NearestOfSixteen(exact_foreground.rgb);
  if (exact_background.given()) cell->background = NearestOfSixteen(exact_background.rgb);
  cell->exact = ExactColours(exact_foreground, exact_background);
}

Cell DrawnCell(const TextAttributes& attributes, bool ice, unsigned char byte,
               TerminalRules::Reverse reverse) {
  Cell cell;
  DrawCell(attributes, ice, byte, &cell, reverse);
  return cell;
}

// A blank shows its background alone, so bold plays no part. Where reverse swaps before
// brightening, a reversed 7 on 4 erases to background 7; where the drawn colours are swapped,
// reverse is left out and it erases to 4.
Cell ErasedCell(const TextAttributes& attributes, bool ice, TerminalRules::Reverse reverse) {
  Cell cell;
  bool swapped = false;
  switch (reverse) {
    case TerminalRules::Reverse::kSwapsColours:
    case TerminalRules::Reverse::kBlackOnLightGrey: swapped = attributes.reverse; break;
    case TerminalRules::Reverse::kSwapsDrawnColours: break;
  }
  int background = swapped ? attributes.foreground : attributes.background;
  ExactColour exact = swapped ? attributes.exact_foreground : attributes.exact_background;
  if (ice && attributes.blink) background |= kBright;
  // An exact background replaces what blink did to the palette colour, as it does in DrawCell.
  if (exact.given()) background = NearestOfSixteen(exact.rgb);
  cell.background = static_cast<uint8_t>(background);
  if (exact.given()) cell.exact = ExactColours(ExactColour(), exact);
  return cell;
}

// The scratch is storage for ShownAttributes, which may return a reference to it, so it has to
// live until the cell is made.
Cell Screen::Drawn(unsigned char byte) const {
  TextAttributes scratch;
  return DrawnCell(ShownAttributes(&scratch), ice_, byte, rules_.reverse);
}

Cell Screen::Blank() const {
  TextAttributes scratch;
  return ErasedCell(ShownAttributes(&scratch), ice_, rules_.reverse);
}

// Most cells have no exact colour, and take the attributes as they are,
// uncopied.
const TextAttributes& Screen::ShownAttributes(TextAttributes* scratch) const {
  // The result refers either to attributes_ or to *scratch, so it is good only while both stand
  // unchanged.
  const TextAttributes& a = attributes_;
  if (!a.exact_foreground.given() && !a.exact_background.given()) return a;
  switch (rules_.exact_colours) {
    case TerminalRules::ExactColours::kNearestOfSixteen:
    case TerminalRules::ExactColours::kInPlaceOfPalette: return a;
    case TerminalRules::ExactColours::kOverPalette:
      if (!a.reverse) return a;
      *scratch = a;
      // Where exact colours lie over the palette, reversed text shows the palette's colours
      // swapped and the exact ones not at all. They are dropped from the copy alone, so they show
      // again when reverse ends.
      scratch->exact_foreground = scratch->exact_background = ExactColour();
      return *scratch;
  }
  return a;
}

// all_clear_ holds the background in which the whole screen is known to be blank, or -1. Clearing
// such a screen again in the same background touches no row. A blank with an exact colour gives -1
// and is erased every time.
void Screen::Clear() {
  int cleared = ClearedAs(Blank());
  if (cleared < 0 || all_clear_ != cleared) {
    for (int r = 0; r < rows_; ++r) Erase(r, 0, columns_);
    // This has to follow the loop, as Erase sets all_clear_ to -1 whenever it writes a row.
    all_clear_ = cleared;
  }
  row_ = column_ = 0;
  wrap_pending_ = false;
  // Kept apart from all_clear_, which the next drawn cell loses, so that LooksCleared can still
  // tell what the last clear left.
  cleared_background_ = Blank().background;
}

bool Screen::LooksCleared() const {
  if (all_clear_ >= 0) return all_clear_ == cleared_background_;
  // Something was written since the clear, but it may not show: spaces drawn on a black screen
  // reset all_clear_ and still look cleared. So the cells themselves are compared.
  Cell cleared;
  cleared.background = static_cast<uint8_t>(cleared_background_);
  for (const ScreenRow& row : grid_)
    for (const Cell& cell : row)
      if (!LookAlike(cell, cleared)) return false;
  return true;
}

// Gives -1 when nothing shows. A row blank in a colour counts as shown: 25 rows cleared in red
// give 24, the same screen cleared in black gives -1.
int Screen::LastRowShown() const {
  if (all_clear_ >= 0) return all_clear_ == 0 ? -1 : rows_ - 1;
  for (int r = rows_ - 1; r >= 0; --r) {
    int clear = clear_[Physical(r)];
    if (clear == 0) continue;  // blanks on black
    // The row is known to be blank in a colour other than black, which shows without a look at its
    // cells. Only -1, not known, needs the search below.
    if (clear > 0) return r;
    for (const Cell& cell : Row(r))
      if (!IsBlank(cell)) return r;
  }
  return -1;
}

void Screen::Erase(int row, int from, int to) { Erase(row, from, to, Blank()); }

// Erases the columns from `from` up to but not including `to`. `row` counts from the top of the
// screen, not from the start of grid_.
void Screen::Erase(int row, int from, int to, const Cell& blank) {
  size_t p = Physical(row);
  int cleared = ClearedAs(blank);
  // The row is already blank in this background, so a part of it is too. The test for cleared >= 0
  // is needed because -1 in clear_ means not known, and would otherwise match a blank with an
  // exact colour.
  if (cleared >= 0 && clear_[p] == cleared) return;
  ScreenRow& cells = grid_[p];
  std::fill(cells.begin() + from, cells.begin() + to, blank);
  // An emptied row no longer runs on into the next, so Backspace must not cross back to it.
  // Erasing a part keeps the mark.
  if (from == 0 && to == columns_) wrapped_[p] = false;
  // After a part is erased the rest may hold anything, so the row counts as not known, even if it
  // happens to be blank throughout.
  clear_[p] = from == 0 && to == columns_ ? cleared : -1;
  all_clear_ = -1;
}

// state_ and the parameters outlive the call, so a sequence may be split anywhere between two
// calls.
void Screen::Write(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    switch (state_) {
      case State::kText:
        if (byte == kEsc) {
          BeginEscape();
        } else if (size_t n = DrawPlainRun(bytes.substr(i)); n != 0) {
          // The loop's own ++i takes one of the n bytes drawn.
          i += n - 1;
        } else {
          Put(byte);
        }
        break;
      case State::kEscape:
        if (ControlInSequence(byte)) break;
        if (byte == '[') {
          state_ = State::kSequence;
          // Everything gathered for the last sequence has to go, or its parameters, private marker
          // or intermediate would change the meaning of this one.
          parameters_.clear();
          parameter_started_ = false;
          private_ = false;
          intermediate_ = 0;
        } else {
          Escape(byte);
        }
        break;
      case State::kEscapeIntermediate:
        if (ControlInSequence(byte)) break;
        EscapeWithIntermediate(byte);
        break;
      case State::kSequence:
        if (ControlInSequence(byte)) break;
        if (EndsAsStray(byte)) {
          state_ = State::kText;
        } else if (IsDigit(static_cast<char>(byte))) {
          // The list stops one past kMaxParameters, so a long sequence cannot make it grow without
          // end. The first digit finds the list short enough and pushes an entry, so back() below
          // has one to refer to.
          if (!parameter_started_ && parameters_.size() < kMaxParameters + 1)
            parameters_.push_back(0);
          parameter_started_ = true;
          int& p = parameters_.back();
          switch (rules_.parameter_size) {
            case TerminalRules::ParameterSize::kLarge:
              // Keeps the number from overflowing: the last step that is taken starts from 99999
              // at most and ends at 999999 at most. Further digits are read and dropped.
              if (p < 100000) p = p * 10 + (byte - '0');
              break;
            // The value wraps as a byte does: 300 goes 3, 30, and then 300 % 256 = 44.
            case TerminalRules::ParameterSize::kByte: p = (p * 10 + (byte - '0')) % 256; break;
          }
        } else if (byte == ';') {
          // An empty parameter before a semicolon counts as 0: "ESC [ ; 5 H" gives 0 and 5. One
          // left out at the end adds nothing, so "ESC [ 5 ; H" gives 5 alone.
          if (!parameter_started_ && parameters_.size() < kMaxParameters + 1)
            parameters_.push_back(0);
          parameter_started_ = false;
        } else if (byte == '?' || byte == '=' || byte == '>' || byte == '<') {
          // The first marker stands; a later one changes nothing.
          if (!private_) private_marker_ = byte;
          private_ = true;
        } else if (byte >= 0x40 && byte <= 0x7e) {
          // The one past the last kept took the digits of all the others.
          if (parameters_.size() > kMaxParameters) parameters_.pop_back();
          // A sequence may open a state of its own.
          state_ = State::kText;
          // The state is back to text by now, so a sequence passed over leaves nothing behind it.
          if (SkipsSequence()) break;  // and what is repeated stays
          if (private_)
            PrivateMode(static_cast<char>(byte));
          else
            Sequence(static_cast<char>(byte));
        } else if (byte < 0x20 || byte > 0x7e) {
          // Not a sequence after all: the byte shows as it is.
          state_ = State::kText;
          // Comes here only where the rules neither carry out controls inside a sequence nor end
          // it at a stray byte, as both are tested above. What the sequence had gathered is
          // dropped.
          Put(byte);
        } else if (IsIntermediate(byte)) {
          intermediate_ = byte;
        }
        break;
      case State::kString:
        if (byte == kEsc)
          BeginEscape();
        else if (byte == kCancel || byte == kCtrlZ || (byte == kCtrlG && string_ends_at_bel_))
          state_ = State::kText;
        break;
      case State::kDeviceString:
        if (byte == kEsc) state_ = State::kDeviceStringEscape;
        break;
      case State::kDeviceStringEscape:
        // An ESC after an ESC stays in this state, so "ESC ESC \" ends the string too. Another
        // byte shows that the ESC belonged to the string.
        if (byte == kStringTerminator)
          state_ = State::kText;
        else if (byte != kEsc)
          state_ = State::kDeviceString;
        break;
      case State::kMusic:
        // Until Ctrl-N each byte belongs to the tune and is swallowed, ESC included.
        if (byte == kMusicEnd) state_ = State::kText;
        break;
    }
  }
}

// True when the byte has been dealt with here and the caller must not read it as part of the
// sequence. Where controls are carried out, "ESC [ 3 CR 1 m" puts the CR at once and still ends as
// colour 31. DEL and the bytes above it are swallowed there.
bool Screen::ControlInSequence(unsigned char byte) {
  if (byte >= ' ' && byte < 127) return false;
  switch (rules_.control_in_sequence) {
    case TerminalRules::ControlInSequence::kEndsSequence: return false;
    case TerminalRules::ControlInSequence::kCarriedOut:
      if (byte == kCancel || byte == kCtrlZ)
        state_ = State::kText;
      else if (byte == kEsc)
        BeginEscape();
      else if (byte < ' ')
        Put(byte);
      return true;
  }
  return false;
}

// Takes the byte after ESC when it is not '['. The state goes back to text first, because some of
// the branches below open another one.
void Screen::Escape(unsigned char byte) {
  state_ = State::kText;
  repeated_ = -1;
  switch (rules_.lone_escape) {
    case TerminalRules::LoneEscape::kReadWithTheNext: break;
    case TerminalRules::LoneEscape::kDropped:
      // The ESC shows nothing and the byte is put as text. A second ESC is not text but waits for
      // a byte of its own.
      if (byte == kEsc)
        state_ = State::kEscape;
      else
        Put(byte);
      return;
  }
  switch (rules_.escapes) {
    case TerminalRules::Escapes::kSaveRestoreOnly: {
      // ESC 7 and ESC 8 save and restore the cursor, where the rules say;
      // other escapes are not used by display files and show nothing.
      bool saves = (byte == '7' || byte == '8') && EscapesSaveCursor();
      if (observer_ && saves) observer_->WillEscape(static_cast<char>(byte));
      if (saves && byte == '7')
        SaveCursor();
      else if (saves && byte == '8')
        RestoreCursor();
      return;
    }
    case TerminalRules::Escapes::kVt100:
      // The escape has its final byte still to come, as in "ESC ( 0", so it is finished by
      // EscapeWithIntermediate.
      if (IsIntermediate(byte)) {
        intermediate_ = byte;
        state_ = State::kEscapeIntermediate;
        return;
      }
      switch (byte) {
        case '7':
        case '8':
          if (observer_) observer_->WillEscape(static_cast<char>(byte));
          if (byte == '7')
            SaveCursor();
          else
            RestoreCursor();
          return;
        // Unlike E, this keeps the column and a wrap that waits.
        case 'D': Down(); return;
        case 'E':
          column_ = 0;
          wrap_pending_ = false;
          Down();
          return;
        case 'M': ReverseIndex(); return;
        case 'c': Reset(); return;
        case kDeviceControlString: state_ = State::kDeviceString; return;
        case kOperatingSystemCommand:
        case kStartOfString:
        case kPrivacyMessage:
        case kApplicationCommand:
          state_ = State::kString;
          // BEL ends an operating system command only; in the other strings it is one more byte to
          // skip.
          string_ends_at_bel_ = byte == kOperatingSystemCommand;
          return;
        default: return;
      }
  }
}

// A stray byte ends the sequence and is dropped, and here '?' counts as one. Under that rule "ESC
// [ ? 7 l" ends at the '?', and "7l" shows as text.
bool Screen::EndsAsStray(unsigned char byte) const {
  if (IsDigit(static_cast<char>(byte)) || byte == ';' || (byte >= 0x40 && byte <= 0x7e))
    return false;
  switch (rules_.stray_byte) {
    case TerminalRules::StrayByte::kReadPast: return false;
    case TerminalRules::StrayByte::kEndsSequence: return true;
  }
  return false;
}

void Screen::EscapeWithIntermediate(unsigned char byte) {
  // The first intermediate is the one that counts; those after it are read past.
  if (IsIntermediate(byte)) return;
  state_ = State::kText;
  if (intermediate_ == '#' && byte == '8')
    FillWithE();
  else
    DesignateCharacterSet(intermediate_, byte);
}

// Sequence looks at the final byte alone and would take "ESC [ 1 SP A" for "ESC [ 1 A" and move
// the cursor. A terminal with the VT100's escapes passes over such a sequence instead.
bool Screen::SkipsSequence() const {
  switch (rules_.escapes) {
    case TerminalRules::Escapes::kSaveRestoreOnly: return false;
    case TerminalRules::Escapes::kVt100: return intermediate_ != 0;
  }
  return false;
}

// A parameter left out and one of 0 mean the same: "ESC [ C" and "ESC [ 0 C" both move by one
// column. The counts read through this are therefore at least 1.
int Screen::Parameter(size_t i, int otherwise) const {
  return i < parameters_.size() && parameters_[i] != 0 ? parameters_[i] : otherwise;
}

void Screen::Put(unsigned char byte) {
  // The observer is told before anything changes, so it can still see the cursor where the byte
  // finds it. A byte that neither moves nor draws is not reported.
  if (observer_) {
    if (MovesCursor(byte))
      observer_->WillControl(byte);
    else if (Draws(byte))
      observer_->WillPut(byte);
  }
  repeated_ = -1;
  switch (byte) {
    case kCR: CarriageReturn(); return;
    case kLF: LineFeed(); return;
    case kBackspace: Backspace(); return;
    case kTab: Tab(); return;
    default: break;
  }
  // The shift does not return: where the rules draw control bytes, SO and SI also go on to be
  // drawn.
  if (byte == kShiftOut || byte == kShiftIn) ShiftCharacterSet(byte);
  if (!Draws(byte)) return;
  byte = InCharacterSet(byte);
  Draw(byte);
  // tmux repeats an ASCII character alone: the others come to it in UTF-8.
  repeated_ = byte < 0x80 ? byte : -1;
}

void Screen::ShiftCharacterSet(unsigned char byte) {
  switch (rules_.character_sets) {
    case TerminalRules::CharacterSets::kIgnored: return;
    case TerminalRules::CharacterSets::kSpecialGraphics: shifted_ = byte == kShiftOut; return;
  }
}

void Screen::DesignateCharacterSet(unsigned char set, unsigned char byte) {
  switch (rules_.character_sets) {
    case TerminalRules::CharacterSets::kIgnored: return;
    case TerminalRules::CharacterSets::kSpecialGraphics:
      // '(' sets the first character set and ')' the second; '0' makes it the special graphics and
      // 'B' plain again. Another set or letter leaves things as they were. After "ESC ) 0" nothing
      // looks different until SO shifts to the second set.
      if ((set == '(' || set == ')') && (byte == '0' || byte == 'B'))
        special_graphics_[set == ')'] = byte == '0';
      return;
  }
}

unsigned char Screen::InCharacterSet(unsigned char byte) const {
  return special_graphics_[shifted_] ? SpecialGraphic(byte) : byte;
}

void Screen::Draw(unsigned char byte) {
  // A character drawn in the last column leaves the cursor there, and the next one to be drawn
  // does the wrap. A row filled exactly and followed by CR LF thus leaves no empty row.
  if (wrap_pending_) {
    // Past the end with the wrap switched off since, nothing is drawn.
    if (!auto_wrap_) return;
    // Marked before the cursor goes down, since Down may scroll, and row_ would then name another
    // row of the ring.
    wrapped_[Physical(row_)] = true;
    column_ = 0;
    Down(true);
    wrap_pending_ = false;
  }
  size_t p = Physical(row_);
  TextAttributes scratch;
  DrawCell(ShownAttributes(&scratch), ice_, byte, &grid_[p][column_], rules_.reverse);
  // Even a space counts as drawn, since its colours may differ from those the row was cleared in.
  clear_[p] = -1;
  all_clear_ = -1;
  if (column_ < columns_ - 1) {
    ++column_;
    return;
  }
  // Without the wrap the cursor stays in the last column, and each further character replaces the
  // one there.
  if (!auto_wrap_) return;
  switch (rules_.last_column) {
    case TerminalRules::LastColumn::kWrapPending:
    case TerminalRules::LastColumn::kWrapPendingPastEnd: wrap_pending_ = true; return;
    case TerminalRules::LastColumn::kWrapsAtOnce:
      wrapped_[Physical(row_)] = true;
      column_ = 0;
      Down(true);
      return;
  }
}

// Draws as many plain characters as fit before the last column and returns how many, or 0 when Put
// has to take the byte. It must leave the same cells, flags, cursor and repeated_ as Put would,
// byte by byte.
size_t Screen::DrawPlainRun(std::string_view bytes) {
  // Put and Draw for each byte of the run do just this: no observer to
  // tell, no wrap, no character set to map, the colours the same for all.
  if (observer_ || wrap_pending_ || special_graphics_[shifted_]) return 0;
  // Stops short of the last column, where Draw has to decide about the wrap. With 80 columns and
  // the cursor at 70 there is room for 9: they fill 70 to 78 and the cursor ends at 79.
  size_t room = static_cast<size_t>(columns_ - 1 - column_);
  size_t n = 0;
  while (n < bytes.size() && n < room && static_cast<unsigned char>(bytes[n]) >= ' ' &&
         static_cast<unsigned char>(bytes[n]) != 127)  // DEL, which the rules may not draw
    ++n;
  if (n == 0) return 0;
  size_t p = Physical(row_);
  TextAttributes scratch;
  const TextAttributes& attributes = ShownAttributes(&scratch);
  Cell cell;
  // The colours are worked out once, with a space, and the bytes are filled in below; a concealed
  // run keeps the spaces.
  DrawCell(attributes, ice_, ' ', &cell, rules_.reverse);
  Cell* cells = &grid_[p][column_];
  for (size_t j = 0; j < n; ++j) {
    cells[j] = cell;
    if (!attributes.conceal) cells[j].byte = static_cast<unsigned char>(bytes[j]);
  }
  clear_[p] = -1;
  all_clear_ = -1;
  column_ += static_cast<int>(n);
  unsigned char last = static_cast<unsigned char>(bytes[n - 1]);
  // As after Put, only an ASCII character can be repeated, and of a run it is the last one.
  repeated_ = last < 0x80 ? last : -1;
  return n;
}

bool Screen::MovesCursor(unsigned char byte) const {
  if (byte == kCR) {
    switch (rules_.carriage_return) {
      case TerminalRules::CarriageReturn::kToFirstColumn: return true;
      case TerminalRules::CarriageReturn::kIgnored: return false;
    }
  }
  if (byte != kBackspace) return IsCursorControl(byte);
  switch (rules_.backspace) {
    case TerminalRules::Backspace::kLeftEndingWrap:
    case TerminalRules::Backspace::kLeftAcrossWrap: return true;
    case TerminalRules::Backspace::kDrawn: return false;
  }
  return true;
}

bool Screen::Draws(unsigned char byte) const {
  // A CR that the rules read past is neither drawn nor a move.
  if (byte == kCR) return false;
  if (byte == 0) {
    switch (rules_.nul) {
      case TerminalRules::Nul::kDrawn: return true;
      case TerminalRules::Nul::kIgnored: return false;
    }
  } else if (byte < ' ' || byte == 127) {  // 127 is DEL
    switch (rules_.control_bytes) {
      case TerminalRules::ControlBytes::kDrawn: return true;
      case TerminalRules::ControlBytes::kDrawnButBell: return byte != kCtrlG;
      case TerminalRules::ControlBytes::kIgnored: return false;
    }
  }
  return true;
}

void Screen::CarriageReturn() {
  switch (rules_.carriage_return) {
    case TerminalRules::CarriageReturn::kToFirstColumn:
      column_ = 0;
      wrap_pending_ = false;
      return;
    case TerminalRules::CarriageReturn::kIgnored: return;
  }
}

// With row 0 full and its wrap waiting, LF and then "x" differ by rule. If the wrap ends, x lands
// in the last column of row 1; if it is kept, the cursor goes to row 1 and x wraps on to the start
// of row 2.
void Screen::LineFeed() {
  switch (rules_.line_feed) {
    case TerminalRules::LineFeed::kDownEndingWrap:
      Down();
      wrap_pending_ = false;
      return;
    case TerminalRules::LineFeed::kDownKeepingWrap: Down(); return;
    case TerminalRules::LineFeed::kNewLine:
      column_ = 0;
      Down();
      wrap_pending_ = false;
      return;
  }
}

// From column 3 the next stop is 8 and from 8 it is 16, while eight on from 3 is 11. Neither goes
// past the last column.
int Screen::TabStop(int column) const {
  switch (rules_.tab) {
    case TerminalRules::Tab::kToNextStop:
    case TerminalRules::Tab::kPaintsToNextStop: break;
    case TerminalRules::Tab::kEightOn: return std::min(columns_ - 1, column + kTabStop);
  }
  return std::min(columns_ - 1, (column / kTabStop + 1) * kTabStop);
}

void Screen::Tab() {
  switch (rules_.tab) {
    case TerminalRules::Tab::kToNextStop: column_ = TabStop(column_); return;
    case TerminalRules::Tab::kPaintsToNextStop:
      // A wrap that waits ends the spaces where they would go on waiting.
      do {
        if (observer_) observer_->WillPut(' ');
        Draw(' ');
      } while (column_ % kTabStop != 0 && !wrap_pending_);
      return;
    case TerminalRules::Tab::kEightOn: column_ = TabStop(column_); return;
  }
}

void Screen::Backspace() {
  switch (rules_.backspace) {
    case TerminalRules::Backspace::kLeftEndingWrap: break;
    case TerminalRules::Backspace::kLeftAcrossWrap:
      // The cursor goes back to the end of the row above only if that row ran on into this one by
      // a wrap. After a line break it stays in column 0.
      if (StandingColumn() == 0 && row_ > 0 && wrapped_[Physical(row_ - 1)]) {
        --row_;
        column_ = columns_ - 1;
        return;
      }
      break;
    case TerminalRules::Backspace::kDrawn: Draw(kBackspace); return;
  }
  // In a row of 80 with a wrap waiting past the end, the standing column is 80, so the first
  // backspace ends on 79, the character just drawn. Where the cursor stands on the last column it
  // ends on 78.
  column_ = std::max(0, StandingColumn() - 1);
  wrap_pending_ = false;
}

// Takes a position out of range and brings it to the edge, so callers may add and subtract without
// checks. It also ends a wrap that waits.
void Screen::MoveCursor(int row, int column) {
  switch (rules_.cursor_move) {
    case TerminalRules::CursorMove::kStopsAtEdge: break;
    case TerminalRules::CursorMove::kOnThePage:
      // Row 30 needs 31 rows. The page may refuse to grow so far, which is why the row is still
      // clamped below.
      if (row >= rows_) GrowPage(row + 1);
      break;
  }
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
  wrap_pending_ = false;
}

void Screen::GrowPage(int rows) {
  switch (rules_.bottom) {
    case TerminalRules::Bottom::kScrolls: return;
    case TerminalRules::Bottom::kGrows: break;
  }
  // Once the page scrolled, its rows turn round and it grows no more.
  rows = std::min(rows, max_rows_);
  // Once top_ has moved, the end of grid_ is no longer the bottom of the screen, and rows added
  // there would appear in its middle.
  if (rows <= rows_ || top_ != 0) return;
  grid_.resize(static_cast<size_t>(rows), ScreenRow(columns_));
  clear_.resize(static_cast<size_t>(rows), 0);
  wrapped_.resize(static_cast<size_t>(rows), false);
  // The new rows are blank on black, so the screen is still all one background only if that was
  // black.
  if (all_clear_ != 0) all_clear_ = -1;
  rows_ = rows;
}

// Goes back to the starting height with black rows, whatever the current background. The
// attributes, the saved cursor and the rows in scrollback_ stay.
void Screen::StartPageAnew() {
  rows_ = screen_rows_;
  grid_.assign(static_cast<size_t>(rows_), ScreenRow(columns_));
  clear_.assign(static_cast<size_t>(rows_), 0);
  wrapped_.assign(static_cast<size_t>(rows_), false);
  top_ = 0;
  all_clear_ = cleared_background_ = 0;
  row_ = column_ = 0;
  wrap_pending_ = false;
  page_scrolled_ = false;
}

// Where a waiting wrap stands past the end this can be columns_, which is no cell. Code that uses
// it as an index has to check first.
int Screen::StandingColumn() const {
  switch (rules_.last_column) {
    case TerminalRules::LastColumn::kWrapPending:
    case TerminalRules::LastColumn::kWrapsAtOnce: return column_;
    case TerminalRules::LastColumn::kWrapPendingPastEnd: return column_ + (wrap_pending_ ? 1 : 0);
  }
  return column_;
}

void Screen::Down(bool wrapping) {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  switch (rules_.bottom) {
    case TerminalRules::Bottom::kScrolls: Scroll(wrapping); return;
    case TerminalRules::Bottom::kGrows:
      // The page grows by one row while it may. If it did not, the cursor is still on the last row
      // and the page scrolls.
      GrowPage(rows_ + 1);
      if (row_ < rows_ - 1) {
        ++row_;
        return;
      }
      Scroll(wrapping);
      return;
  }
}

// `wrapping` tells that a full row, not a line feed, brought the cursor down. It matters only for
// the colour of the new row.
void Screen::Scroll(bool wrapping) {
  page_scrolled_ = true;
  // The top row has to be handed over before the ring turns, as its cells are then erased for the
  // new bottom row. With a listener, scrollback_ gets nothing.
  if (listener_)
    listener_->RowScrolled(Row(0));
  else
    scrollback_.push_back(Row(0));
  // The top row becomes the new bottom one.
  top_ = (top_ + 1) % rows_;
  // The bottom row still holds the cells of the old top row until it is erased here. Under the
  // last rule a line feed in blue brings a blue row, and a wrap in blue a black one.
  switch (rules_.new_row) {
    case TerminalRules::NewRow::kCurrentBackground: Erase(rows_ - 1, 0, columns_); return;
    case TerminalRules::NewRow::kBlack: Erase(rows_ - 1, 0, columns_, Cell()); return;
    case TerminalRules::NewRow::kBlackAfterWrap:
      if (wrapping)
        Erase(rows_ - 1, 0, columns_, Cell());
      else
        Erase(rows_ - 1, 0, columns_);
      return;
  }
}

void Screen::Sequence(char final_byte) {
  // Taken out and forgotten at once, so b repeats only a character that comes right before it; a
  // second b in a row does nothing.
  const int repeated = std::exchange(repeated_, -1);
  if (observer_) observer_->WillSequence(final_byte, parameters_);
  // A colour changes nothing of where the next character goes: art that
  // ends a full row with a colour for the next still wraps there.
  switch (rules_.last_column) {
    case TerminalRules::LastColumn::kWrapPending:
    case TerminalRules::LastColumn::kWrapsAtOnce:
      // For sequences other than m the wait is over, and the next character is drawn at the
      // cursor, not on the next row.
      if (final_byte != 'm') wrap_pending_ = false;
      break;
    case TerminalRules::LastColumn::kWrapPendingPastEnd: break;  // each move ends it
  }
  switch (final_byte) {
    case 'A': MoveCursor(row_ - Parameter(0, 1), column_); return;
    case 'B': MoveCursor(row_ + Parameter(0, 1), column_); return;
    case 'C': MoveCursor(row_, column_ + Parameter(0, 1)); return;
    case 'D': MoveCursor(row_, StandingColumn() - Parameter(0, 1)); return;
    case 'H':
    // Rows and columns count from 1 in the sequence and from 0 here: "ESC [ 5 ; 10 H" goes to row
    // 4, column 9, and "ESC [ H" to the top left.
    case 'f': MoveCursor(Parameter(0, 1) - 1, Parameter(1, 1) - 1); return;
    case 'J': EraseInDisplay(parameters_.empty() ? 0 : parameters_[0]); return;
    case 'K': EraseInLine(parameters_.empty() ? 0 : parameters_[0]); return;
    case 'm': SelectGraphics(); return;
    case 's': SaveCursor(); return;
    case 'u': RestoreCursor(); return;
    case '@':
    case 'P':
    case 'X':
    case 'L':
    case 'S':
    case 'T':
    case 'b':
    case 'E':
    case 'F':
    case 'G':
    case '`':
    case 'd':
    case 'Z':
      switch (rules_.editing_sequences) {
        case TerminalRules::EditingSequences::kIgnored: return;
        case TerminalRules::EditingSequences::kCarriedOut:
          EditingSequence(final_byte, repeated);
          return;
      }
      return;
    case kDeleteLinesOrMusic:
    case kMusic: LineSequence(final_byte); return;
    case kPabloColour:
      switch (rules_.pablo_colours) {
        case TerminalRules::PabloColours::kIgnored: return;
        case TerminalRules::PabloColours::kNearestOfSixteen: SelectPabloColour(); return;
      }
      return;
    default: return;
  }
}

bool Screen::EscapesSaveCursor() const {
  switch (rules_.save_restore) {
    case TerminalRules::SaveRestore::kPosition:
    case TerminalRules::SaveRestore::kPositionAndColours: return true;
    case TerminalRules::SaveRestore::kSequencesOnly: return false;
  }
  return true;
}

void Screen::PrivateMode(char final_byte) {
  constexpr int kAutoWrapMode = 7;
  if (private_marker_ != '?' || (final_byte != 'h' && final_byte != 'l')) return;
  repeated_ = -1;  // as after every sequence that a terminal knows
  switch (rules_.auto_wrap) {
    case TerminalRules::AutoWrap::kAlwaysOn: return;
    case TerminalRules::AutoWrap::kSwitched:
      // One sequence may set several modes, so all its parameters are looked at: "ESC [ ? 25 ; 7
      // l" switches the wrap off.
      for (int p : parameters_)
        if (p == kAutoWrapMode) auto_wrap_ = final_byte == 'h';
      return;
  }
}

void Screen::EditingSequence(char final_byte, int repeated) {
  const int n = Parameter(0, 1);
  const int column = StandingColumn();
  ScreenRow& cells = RowAt(row_);
  switch (final_byte) {
    case '@':
      // Past the end of a full row there is no cell to insert before.
      if (column >= columns_) return;
      // With 80 columns, the cursor at 70 and n = 4, cells 70 to 75 move to 74 to 79, the last
      // four are lost and 70 to 73 become blank. The ranges overlap and move right, so the copy
      // has to run from the end.
      std::copy_backward(cells.begin() + column, cells.end() - std::min(n, columns_ - column),
                         cells.end());
      Erase(row_, column, column + std::min(n, columns_ - column));
      return;
    case 'P':
      if (column >= columns_) return;
      // The other way round: for the same cursor and n, cells 74 to 79 move to 70 to 75, and 76 to
      // 79 become blank.
      std::copy(cells.begin() + column + std::min(n, columns_ - column), cells.end(),
                cells.begin() + column);
      Erase(row_, columns_ - std::min(n, columns_ - column), columns_);
      return;
    case 'X':
      if (column < columns_) Erase(row_, column, column + std::min(n, columns_ - column));
      return;
    case 'L': InsertLines(row_, n); return;
    case 'S':
      // After rows_ scrolls the screen is empty, so a huge count stops there and does not fill the
      // scrollback with blank rows.
      for (int i = 0; i < std::min(n, rows_); ++i) Scroll(false);
      return;
    case 'T': InsertLines(0, n); return;
    case 'b':
      if (repeated < 0) return;
      // The repeated characters end with the row and do not wrap: at column 75 of 80, a count of
      // 10 draws 5.
      for (int i = std::min(n, columns_ - column); i > 0; --i)
        Draw(static_cast<unsigned char>(repeated));
      return;
    case 'E': MoveCursor(row_ + n, 0); return;
    case 'F': MoveCursor(row_ - n, 0); return;
    case 'G':
    case '`': MoveCursor(row_, n - 1); return;
    case 'd': MoveCursor(n - 1, column_); return;
    // Goes back n tab stops: from column 20 one stop back is (19 / 8) * 8 = 16 and two are 8. From
    // 16, itself a stop, one back is 8. It ends at column 0.
    case 'Z': MoveCursor(row_, std::max(0, (column - 1) / kTabStop - (n - 1)) * kTabStop); return;
    default: return;
  }
}

// A wrap that waits is not saved. RestoreCursor goes through MoveCursor, so after it the next
// character is drawn on the saved cell itself.
void Screen::SaveCursor() {
  saved_row_ = row_;
  saved_column_ = column_;
  switch (rules_.save_restore) {
    case TerminalRules::SaveRestore::kPosition:
    case TerminalRules::SaveRestore::kSequencesOnly: return;
    case TerminalRules::SaveRestore::kPositionAndColours:
      saved_attributes_ = attributes_;
      saved_special_graphics_[0] = special_graphics_[0];
      saved_special_graphics_[1] = special_graphics_[1];
      saved_shifted_ = shifted_;
      return;
  }
}

void Screen::RestoreCursor() {
  // The page may have started anew, lower than where the cursor was.
  MoveCursor(saved_row_, saved_column_);
  switch (rules_.save_restore) {
    case TerminalRules::SaveRestore::kPosition:
    case TerminalRules::SaveRestore::kSequencesOnly: return;
    case TerminalRules::SaveRestore::kPositionAndColours:
      attributes_ = saved_attributes_;
      special_graphics_[0] = saved_special_graphics_[0];
      special_graphics_[1] = saved_special_graphics_[1];
      shifted_ = saved_shifted_;
      return;
  }
}

bool Screen::ErasesInPart() const {
  switch (rules_.erase) {
    case TerminalRules::Erase::kErases: return true;
    case TerminalRules::Erase::kIgnored: return false;
  }
  return true;
}

// On the top row the screen moves down instead of the cursor. The bottom row that falls off is not
// handed to the listener or the scrollback.
void Screen::ReverseIndex() {
  if (row_ > 0)
    --row_;
  else
    InsertLines(0, 1);
}

void Screen::Reset() {
  // The listener is told while the old screen still stands.
  if (listener_) listener_->Clearing();
  // The attributes go back to their defaults before Clear, which erases in the current ones.
  attributes_ = TextAttributes();
  saved_attributes_ = TextAttributes();
  auto_wrap_ = true;
  special_graphics_[0] = special_graphics_[1] = false;
  saved_special_graphics_[0] = saved_special_graphics_[1] = false;
  shifted_ = saved_shifted_ = false;
  saved_row_ = saved_column_ = 0;
  Clear();
}

// Each row gets the same cells, so the ring's order does not matter. The cells have the default
// colours, whatever is selected, and no row counts as blank any more.
void Screen::FillWithE() {
  Cell cell;
  cell.byte = kAlignmentCharacter;
  for (ScreenRow& row : grid_) std::fill(row.begin(), row.end(), cell);
  std::fill(clear_.begin(), clear_.end(), -1);
  std::fill(wrapped_.begin(), wrapped_.end(), false);
  all_clear_ = -1;
  row_ = column_ = 0;
  wrap_pending_ = false;
}

// Gives the mode to carry out under the rules, or -1 for nothing. Clearing the whole screen gets
// through even where the rules ignore erasing; erasing a whole line does not.
int Screen::ErasedMode(char final_byte, int mode) const {
  if (final_byte == 'J') {
    switch (rules_.partial_clear) {
      case TerminalRules::PartialClear::kAsAsked: break;
      case TerminalRules::PartialClear::kWholeScreen: mode = 2; break;
    }
    if (mode == 2) return mode;
  } else {
    switch (rules_.line_erase) {
      case TerminalRules::LineErase::kAsAsked: break;
      case TerminalRules::LineErase::kToLineEnd: mode = 0; break;
    }
  }
  return ErasesInPart() ? mode : -1;
}

void Screen::EraseInLine(int mode) {
  mode = ErasedMode('K', mode);
  if (mode < 0) return;
  // With 80 columns and the cursor at 10, mode 0 erases 10 to 79 and mode 1 erases 0 to 10, the
  // cursor's own cell in both. With a wrap waiting past the end, mode 0 starts at 80 and erases
  // nothing.
  int from = mode == 0 ? std::min(StandingColumn(), columns_) : 0;
  int to = mode == 1 ? column_ + 1 : columns_;
  Erase(row_, from, to);
}

void Screen::EraseInDisplay(int mode) {
  mode = ErasedMode('J', mode);
  if (mode == 2) {
    switch (rules_.clear_screen) {
      case TerminalRules::ClearScreen::kClearsAndHomes:
        if (listener_) listener_->Clearing();
        Clear();
        break;
      case TerminalRules::ClearScreen::kClearsInPlace: {
        if (listener_) listener_->Clearing();
        // Clear moves the cursor to the top left and ends the wrap, so the position and the wrap
        // are kept here and put back.
        int row = row_, column = column_;
        bool wrap_pending = wrap_pending_;
        Clear();
        row_ = row;
        column_ = column;
        wrap_pending_ = wrap_pending;
        break;
      }
      case TerminalRules::ClearScreen::kStartsPageAnew:
        // No screen ends, unless rows have left the top of the page.
        if (listener_ && page_scrolled_) listener_->Clearing();
        StartPageAnew();
        break;
    }
    return;
  }
  // The screen is already blank in the background that would be used, so nothing would change.
  if (mode < 0 || (all_clear_ >= 0 && all_clear_ == ClearedAs(Blank()))) return;
  int row = row_;
  EraseInLine(mode);
  // With the cursor on row 10 of 25, mode 0 erases rows 11 to 24 below it, the other way rows 0 to
  // 9 above it.
  for (int r = mode == 0 ? row + 1 : 0; r < (mode == 0 ? rows_ : row); ++r) Erase(r, 0, columns_);
}

void Screen::LineSequence(char final_byte) {
  switch (rules_.line_sequences) {
    case TerminalRules::LineSequences::kIgnored: return;
    case TerminalRules::LineSequences::kDeleteLines:
      if (final_byte == kDeleteLinesOrMusic) DeleteLines(Parameter(0, 1));
      return;
    // Write has already set the state to text before the sequence runs, so this setting stands and
    // the bytes that follow are taken as the tune.
    case TerminalRules::LineSequences::kMusic: state_ = State::kMusic; return;
  }
}

void Screen::DeleteLines(int count) {
  // No more rows can go than there are from the cursor down, so the erasing at the end does not
  // reach above it.
  count = std::min(count, rows_ - row_);
  if (all_clear_ >= 0 && all_clear_ == ClearedAs(Blank())) return;
  // A wrap from the row above goes on to a row no longer.
  if (row_ > 0) wrapped_[Physical(row_ - 1)] = false;
  // With the cursor on row 5 of 25 and count 2, row 7 goes to 5, 8 to 6, and on to 24 to 22. The
  // deleted rows end up in 23 and 24, which are erased below. The entries of clear_ and wrapped_
  // have to travel with their cells.
  for (int r = row_; r + count < rows_; ++r) {
    std::swap(RowAt(r), RowAt(r + count));
    std::swap(clear_[Physical(r)], clear_[Physical(r + count)]);
    std::vector<bool>::swap(wrapped_[Physical(r)], wrapped_[Physical(r + count)]);
  }
  all_clear_ = -1;
  for (int r = rows_ - count; r < rows_; ++r) Erase(r, 0, columns_);
}

void Screen::InsertLines(int row, int count) {
  count = std::min(count, rows_ - row);
  if (all_clear_ == Blank().background) return;
  // Neither the row above nor a row that moves down goes on to the row
  // under it any more, as tmux has it.
  for (int r = std::max(row - 1, 0); r < rows_; ++r) wrapped_[Physical(r)] = false;
  // Runs from the bottom up, so that each row is moved before its place is taken: for row 5 of 25
  // and count 2, 22 goes to 24 first and 5 to 7 last. The rows pushed off the bottom end up in 5
  // and 6 and are erased there.
  for (int r = rows_ - 1; r - count >= row; --r) {
    std::swap(RowAt(r), RowAt(r - count));
    std::swap(clear_[Physical(r)], clear_[Physical(r - count)]);
  }
  all_clear_ = -1;
  for (int r = row; r < row + count; ++r) Erase(r, 0, columns_);
}

// ESC [ 0 ; r ; g ; b t and ESC [ 1 ; r ; g ; b t; another first parameter,
// or none, changes nothing.
void Screen::SelectPabloColour() {
  if (parameters_.empty() || parameters_[0] > 1) return;
  // A part left out is 0, and so is one above 255, as ansilove reads them.
  auto part = [this](size_t i) {
    int p = i < parameters_.size() ? parameters_[i] : 0;
    return static_cast<uint8_t>(p > kMaxPart ? 0 : p);
  };
  // A first parameter of 0 sets the background and 1 the foreground: "ESC [ 1 ; 255 ; 128 ; 0 t"
  // gives the foreground red 255, green 128 and blue 0. Bold does not brighten a colour set this
  // way.
  SelectExactColour(parameters_[0] == 0, ExactColour::OfRgb({part(1), part(2), part(3)}), true);
}

void Screen::SelectExactColour(bool background, const ExactColour& exact, bool unbrightened) {
  TextAttributes& a = attributes_;
  ExactColour& kept = background ? a.exact_background : a.exact_foreground;
  auto select_nearest = [&] {
    (background ? a.background : a.foreground) = NearestOfSixteen(exact.rgb);
    if (!background) a.unbrightened = unbrightened;
  };
  // In the first two cases the palette colour is replaced by the nearest of the 16. Over the
  // palette it is left alone, and so shows again once the exact colour ends.
  switch (rules_.exact_colours) {
    case TerminalRules::ExactColours::kNearestOfSixteen: select_nearest(); return;
    case TerminalRules::ExactColours::kInPlaceOfPalette:
      select_nearest();
      kept = exact;
      return;
    case TerminalRules::ExactColours::kOverPalette:
      // Black is no colour, and the palette's shows again.
      kept = exact.rgb == Rgb{0, 0, 0} ? ExactColour() : exact;
      return;
  }
}

// Called for each graphics parameter before it takes effect, so that an exact colour does not go
// on hiding a palette colour chosen after it.
void Screen::EndExactColours(int p) {
  TextAttributes& a = attributes_;
  switch (rules_.exact_colours) {
    case TerminalRules::ExactColours::kNearestOfSixteen: return;
    case TerminalRules::ExactColours::kInPlaceOfPalette:
      if (p == kSgrDefaultForeground || OfEight(p, kSgrForeground) >= 0 ||
          OfEight(p, kSgrBrightForeground) >= 0)
        a.exact_foreground = ExactColour();
      if (p == kSgrDefaultBackground || OfEight(p, kSgrBackground) >= 0 ||
          OfEight(p, kSgrBrightBackground) >= 0)
        a.exact_background = ExactColour();
      return;
    case TerminalRules::ExactColours::kOverPalette:
      // Where exact colours lie over the palette, bold also ends that of the foreground and blink
      // that of the background, while the default and bright colours end neither.
      if (p == kSgrBold || OfEight(p, kSgrForeground) >= 0) a.exact_foreground = ExactColour();
      if (p == kSgrBlink || OfEight(p, kSgrBackground) >= 0) a.exact_background = ExactColour();
      return;
  }
}

void Screen::SelectGraphics() {
  // "ESC [ m" means "ESC [ 0 m".
  if (parameters_.empty()) parameters_.push_back(kSgrReset);
  // SelectGraphic returns how many parameters after its own it used. In 38;5;196;1 it returns 2
  // for the 38, and with the loop's ++i the next one read is the 1, bold.
  for (size_t i = 0; i < parameters_.size(); ++i) i += SelectGraphic(i);
}

size_t Screen::SelectGraphic(size_t i) {
  using Rules = TerminalRules;
  TextAttributes& a = attributes_;
  const int p = parameters_[i];
  EndExactColours(p);
  switch (p) {
    case kSgrReset: a = TextAttributes(); return 0;
    case kSgrBold:
    case kSgrFaint:
    case kSgrNormalIntensity:
      switch (rules_.intensity) {
        case Rules::Intensity::kFaintEndsBold: a.bold = p == kSgrBold; break;
        // Here neither faint nor normal intensity ends bold; only a reset does.
        case Rules::Intensity::kBoldOnly: a.bold = a.bold || p == kSgrBold; break;
        case Rules::Intensity::kFaintBesideBold:
          if (p != kSgrFaint) a.bold = p == kSgrBold;
          break;
      }
      return 0;
    case kSgrBlink:
    case kSgrFastBlink:
    case kSgrNoBlink:
      switch (rules_.blink) {
        case Rules::Blink::kSlowOrFast: a.blink = p != kSgrNoBlink; break;
        // Here a fast blink starts nothing and the code for no blink ends nothing, so a blink
        // lasts until a reset.
        case Rules::Blink::kSlowOnly: a.blink = a.blink || p == kSgrBlink; break;
      }
      return 0;
    case kSgrReverse:
    case kSgrNoReverse:
      switch (rules_.reverse) {
        case Rules::Reverse::kSwapsColours:
        case Rules::Reverse::kSwapsDrawnColours: a.reverse = p == kSgrReverse; break;
        case Rules::Reverse::kBlackOnLightGrey:
          // The colours themselves are set and a.reverse is not, so the ones before are gone, and
          // the code that ends reverse does not bring them back.
          if (p == kSgrReverse) {
            a.foreground = kBlack;
            a.background = kLightGrey;
            a.bold = a.blink = a.unbrightened = false;
          }
          break;
      }
      return 0;
    case kSgrConceal:
    case kSgrNoConceal:
      switch (rules_.conceal) {
        case Rules::Conceal::kIgnored: break;
        case Rules::Conceal::kBlanks: a.conceal = p == kSgrConceal; break;
      }
      return 0;
    case kSgrDefaultForeground:
    case kSgrDefaultBackground:
      switch (rules_.default_colours) {
        case Rules::DefaultColours::kKnown:
          if (p == kSgrDefaultBackground) {
            a.background = kBlack;
          } else {
            a.foreground = kLightGrey;
            a.unbrightened = false;
          }
          break;
        case Rules::DefaultColours::kIgnored: break;
      }
      return 0;
    case kSgrExtendedForeground:
    case kSgrExtendedBackground:
      switch (rules_.extended_colours) {
        case Rules::ExtendedColours::kNearestOfSixteen: return SelectNearestColour(i, false, false);
        case Rules::ExtendedColours::kNearestOfSixteenRgbNotBold:
          return SelectNearestColour(i, true, true);
        // The parameters that follow keep their own meanings: 38;5;1 is read as blink and bold.
        case Rules::ExtendedColours::kEachParameterAlone: return 0;
      }
      return 0;
    default: break;
  }
  int foreground = OfEight(p, kSgrForeground), background = OfEight(p, kSgrBackground);
  int bright_foreground = OfEight(p, kSgrBrightForeground);
  int bright_background = OfEight(p, kSgrBrightBackground);
  // A foreground from the palette may be brightened by bold again, even after an exact one that
  // was not to be.
  if (foreground >= 0 || bright_foreground >= 0) a.unbrightened = false;
  if (foreground >= 0) a.foreground = foreground;
  if (background >= 0) a.background = background;
  if (bright_foreground >= 0 || bright_background >= 0) {
    switch (rules_.bright_colours) {
      case Rules::BrightColours::kKnown:
        // 94 gives 8 + 4 = 12. DrawCell brightens only colours below 8, so bold adds nothing to
        // it.
        if (bright_foreground >= 0) a.foreground = kBright + bright_foreground;
        if (bright_background >= 0) a.background = kBright + bright_background;
        break;
      case Rules::BrightColours::kIgnored: break;
    }
  }
  return 0;
}

// 38;5;n and 38;2;r;g;b, and the same with 48 for the background.
size_t Screen::SelectNearestColour(size_t i, bool rgb_unbrightened, bool values_checked) {
  size_t count = parameters_.size();
  if (i + 1 >= count) return 0;
  const bool background = parameters_[i] == kSgrExtendedBackground;
  auto part = [this](size_t at) {
    // Where values are not checked, one above 255 counts as 255, unlike a part of PabloDraw's,
    // which becomes 0.
    return static_cast<uint8_t>(std::min(parameters_[at], kMaxPart));
  };
  // With the values checked, one above 255 is no colour.
  auto out_of_range = [&](size_t from, size_t n) {
    return values_checked && std::any_of(parameters_.begin() + from, parameters_.begin() + from + n,
                                         [](int value) { return value > kMaxPart; });
  };
  // The test of the count has to come before out_of_range, which reads the parameters without
  // checking that they are there.
  if (parameters_[i + 1] == kSgrIndexed && i + 2 < count && !out_of_range(i + 2, 1)) {
    int n = std::min(parameters_[i + 2], kMaxPart);
    ExactColour exact = Xterm256(n);
    if (exact.given()) {
      SelectExactColour(background, exact, false);
    } else {
      (background ? attributes_.background : attributes_.foreground) = n;
      if (!background) attributes_.unbrightened = false;
    }
    return 2;
  }
  if (parameters_[i + 1] == kSgrIndexed && values_checked) {
    // 38;5 without a colour of 256 is the default colour.
    if (background) {
      attributes_.background = kBlack;
      attributes_.exact_background = ExactColour();
    } else {
      attributes_.foreground = kLightGrey;
      attributes_.exact_foreground = ExactColour();
      attributes_.unbrightened = false;
    }
    // The value that was no colour is passed over too, so that in 38;5;300;1 the 300 is not read
    // as a code and the 1 still means bold.
    return i + 2 < count ? 2 : 1;
  }
  if (parameters_[i + 1] == kSgrRgb && i + 4 < count && !out_of_range(i + 2, 3)) {
    SelectExactColour(background, ExactColour::OfRgb({part(i + 2), part(i + 3), part(i + 4)}),
                      rgb_unbrightened);
    return 4;
  }
  // Neither form is complete, so only the parameter after 38 or 48 is passed over and the rest are
  // read as codes of their own: in 38;2;1 the 1 means bold.
  return 1;
}
