#include "screen/screen.h"

#include <algorithm>

#include "base/ascii.h"
#include "vocab/colours.h"
#include "vocab/control_bytes.h"

namespace {

// An xterm colour of 256 (0..255) as it is given: one of the 16, or beyond.
ExactColour Xterm256(int n) {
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

// The final bytes of the sequences whose meaning the rules choose.
constexpr char kDeleteLinesOrMusic = 'M';
constexpr char kMusic = 'N';
constexpr char kPabloColour = 't';

}  // namespace

Screen::Screen(int columns, int rows, bool ice, const TerminalRules& rules)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      screen_rows_(rows_),
      max_rows_(std::max(rows_, static_cast<int>(kMaxPageCells / columns_))),
      ice_(ice),
      rules_(rules),
      grid_(rows_, ScreenRow(columns_)),
      clear_(rows_, 0) {}

void DrawCell(const TextAttributes& attributes, bool ice, unsigned char byte, Cell* cell) {
  int foreground = attributes.foreground;
  int background = attributes.background;
  if (attributes.reverse) std::swap(foreground, background);
  if (attributes.bold && foreground < kBright && !attributes.unbrightened) foreground += kBright;
  if (ice && attributes.blink) background |= kBright;
  cell->byte = attributes.conceal ? ' ' : byte;
  cell->foreground = static_cast<uint8_t>(foreground);
  cell->background = static_cast<uint8_t>(background);
  cell->blink = attributes.blink && !ice;
  if (!attributes.exact_foreground.given() && !attributes.exact_background.given()) {
    cell->exact = ExactColours();
    return;
  }
  // A colour given beyond the 16 shows as given, whatever bold and blink do
  // to those.
  ExactColour exact_foreground = attributes.exact_foreground;
  ExactColour exact_background = attributes.exact_background;
  if (attributes.reverse) std::swap(exact_foreground, exact_background);
  if (exact_foreground.given()) cell->foreground = NearestOfSixteen(exact_foreground.rgb);
  if (exact_background.given()) cell->background = NearestOfSixteen(exact_background.rgb);
  cell->exact = ExactColours(exact_foreground, exact_background);
}

Cell DrawnCell(const TextAttributes& attributes, bool ice, unsigned char byte) {
  Cell cell;
  DrawCell(attributes, ice, byte, &cell);
  return cell;
}

Cell ErasedCell(const TextAttributes& attributes, bool ice) {
  Cell cell;
  int background = attributes.reverse ? attributes.foreground : attributes.background;
  ExactColour exact =
      attributes.reverse ? attributes.exact_foreground : attributes.exact_background;
  if (ice && attributes.blink) background |= kBright;
  if (exact.given()) background = NearestOfSixteen(exact.rgb);
  cell.background = static_cast<uint8_t>(background);
  if (exact.given()) cell.exact = ExactColours(ExactColour(), exact);
  return cell;
}

Cell Screen::Drawn(unsigned char byte) const {
  TextAttributes scratch;
  return DrawnCell(ShownAttributes(&scratch), ice_, byte);
}

Cell Screen::Blank() const {
  TextAttributes scratch;
  return ErasedCell(ShownAttributes(&scratch), ice_);
}

// Most cells have no exact colour, and take the attributes as they are,
// uncopied.
const TextAttributes& Screen::ShownAttributes(TextAttributes* scratch) const {
  const TextAttributes& a = attributes_;
  if (!a.exact_foreground.given() && !a.exact_background.given()) return a;
  switch (rules_.exact_colours) {
    case TerminalRules::ExactColours::kNearestOfSixteen:
    case TerminalRules::ExactColours::kInPlaceOfPalette: return a;
    case TerminalRules::ExactColours::kOverPalette:
      if (!a.reverse) return a;
      *scratch = a;
      scratch->exact_foreground = scratch->exact_background = ExactColour();
      return *scratch;
  }
  return a;
}

void Screen::Clear() {
  int cleared = ClearedAs(Blank());
  if (cleared < 0 || all_clear_ != cleared) {
    for (int r = 0; r < rows_; ++r) Erase(r, 0, columns_);
    all_clear_ = cleared;
  }
  row_ = column_ = 0;
  wrap_pending_ = false;
  cleared_background_ = Blank().background;
}

bool Screen::LooksCleared() const {
  if (all_clear_ >= 0) return all_clear_ == cleared_background_;
  Cell cleared;
  cleared.background = static_cast<uint8_t>(cleared_background_);
  for (const ScreenRow& row : grid_)
    for (const Cell& cell : row)
      if (!LookAlike(cell, cleared)) return false;
  return true;
}

int Screen::LastRowShown() const {
  if (all_clear_ >= 0) return all_clear_ == 0 ? -1 : rows_ - 1;
  for (int r = rows_ - 1; r >= 0; --r) {
    int clear = clear_[Physical(r)];
    if (clear == 0) continue;  // blanks on black
    if (clear > 0) return r;
    for (const Cell& cell : Row(r))
      if (!IsBlank(cell)) return r;
  }
  return -1;
}

void Screen::Erase(int row, int from, int to) { Erase(row, from, to, Blank()); }

void Screen::Erase(int row, int from, int to, const Cell& blank) {
  size_t p = Physical(row);
  int cleared = ClearedAs(blank);
  if (cleared >= 0 && clear_[p] == cleared) return;
  ScreenRow& cells = grid_[p];
  std::fill(cells.begin() + from, cells.begin() + to, blank);
  clear_[p] = from == 0 && to == columns_ ? cleared : -1;
  all_clear_ = -1;
}

void Screen::Write(std::string_view bytes) {
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kText:
        if (byte == kEsc)
          state_ = State::kEscape;
        else
          Put(byte);
        break;
      case State::kEscape:
        if (byte == '[') {
          state_ = State::kSequence;
          parameters_.clear();
          parameter_started_ = false;
          private_ = false;
        } else {
          LoneEscape(byte);
        }
        break;
      case State::kSequence:
        if (EndsAsStray(byte)) {
          state_ = State::kText;
        } else if (IsDigit(static_cast<char>(byte))) {
          if (!parameter_started_ && parameters_.size() < kMaxParameters + 1)
            parameters_.push_back(0);
          parameter_started_ = true;
          int& p = parameters_.back();
          switch (rules_.parameter_size) {
            case TerminalRules::ParameterSize::kLarge:
              if (p < 100000) p = p * 10 + (byte - '0');
              break;
            case TerminalRules::ParameterSize::kByte: p = (p * 10 + (byte - '0')) % 256; break;
          }
        } else if (byte == ';') {
          if (!parameter_started_ && parameters_.size() < kMaxParameters + 1)
            parameters_.push_back(0);
          parameter_started_ = false;
        } else if (byte == '?' || byte == '=' || byte == '>' || byte == '<') {
          private_ = true;
        } else if (byte >= 0x40 && byte <= 0x7e) {
          // The one past the last kept took the digits of all the others.
          if (parameters_.size() > kMaxParameters) parameters_.pop_back();
          // A sequence may open a state of its own.
          state_ = State::kText;
          if (!private_) Sequence(static_cast<char>(byte));
        } else if (byte < 0x20 || byte > 0x7e) {
          // Not a sequence after all: the byte shows as it is.
          state_ = State::kText;
          Put(byte);
        }
        break;
      case State::kMusic:
        if (byte == kMusicEnd) state_ = State::kText;
        break;
    }
  }
}

void Screen::LoneEscape(unsigned char byte) {
  state_ = State::kText;
  switch (rules_.lone_escape) {
    case TerminalRules::LoneEscape::kReadWithTheNext: {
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
    case TerminalRules::LoneEscape::kDropped:
      if (byte == kEsc)
        state_ = State::kEscape;
      else
        Put(byte);
      return;
  }
}

bool Screen::EndsAsStray(unsigned char byte) const {
  if (IsDigit(static_cast<char>(byte)) || byte == ';' || (byte >= 0x40 && byte <= 0x7e))
    return false;
  switch (rules_.stray_byte) {
    case TerminalRules::StrayByte::kReadPast: return false;
    case TerminalRules::StrayByte::kEndsSequence: return true;
  }
  return false;
}

int Screen::Parameter(size_t i, int otherwise) const {
  return i < parameters_.size() && parameters_[i] != 0 ? parameters_[i] : otherwise;
}

void Screen::Put(unsigned char byte) {
  if (observer_) {
    if (MovesCursor(byte))
      observer_->WillControl(byte);
    else if (Draws(byte))
      observer_->WillPut(byte);
  }
  switch (byte) {
    case kCR: CarriageReturn(); return;
    case kLF: LineFeed(); return;
    case kBackspace: Backspace(); return;
    case kTab: Tab(); return;
    default: break;
  }
  if (Draws(byte)) Draw(byte);
}

void Screen::Draw(unsigned char byte) {
  if (wrap_pending_) {
    column_ = 0;
    Down(true);
    wrap_pending_ = false;
  }
  size_t p = Physical(row_);
  TextAttributes scratch;
  DrawCell(ShownAttributes(&scratch), ice_, byte, &grid_[p][column_]);
  clear_[p] = -1;
  all_clear_ = -1;
  if (column_ < columns_ - 1) {
    ++column_;
    return;
  }
  switch (rules_.last_column) {
    case TerminalRules::LastColumn::kWrapPending: wrap_pending_ = true; return;
    case TerminalRules::LastColumn::kWrapsAtOnce:
      column_ = 0;
      Down(true);
      return;
  }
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
    case TerminalRules::Backspace::kLeftEndingWrap: return true;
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
    case TerminalRules::Backspace::kLeftEndingWrap:
      if (column_ > 0) --column_;
      wrap_pending_ = false;
      return;
    case TerminalRules::Backspace::kDrawn: Draw(kBackspace); return;
  }
}

void Screen::MoveCursor(int row, int column) {
  switch (rules_.cursor_move) {
    case TerminalRules::CursorMove::kStopsAtEdge: break;
    case TerminalRules::CursorMove::kOnThePage:
      if (row >= rows_) GrowPage(row + 1);
      break;
  }
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
}

void Screen::GrowPage(int rows) {
  switch (rules_.bottom) {
    case TerminalRules::Bottom::kScrolls: return;
    case TerminalRules::Bottom::kGrows: break;
  }
  // Once the page scrolled, its rows turn round and it grows no more.
  rows = std::min(rows, max_rows_);
  if (rows <= rows_ || top_ != 0) return;
  grid_.resize(static_cast<size_t>(rows), ScreenRow(columns_));
  clear_.resize(static_cast<size_t>(rows), 0);
  if (all_clear_ != 0) all_clear_ = -1;
  rows_ = rows;
}

void Screen::StartPageAnew() {
  rows_ = screen_rows_;
  grid_.assign(static_cast<size_t>(rows_), ScreenRow(columns_));
  clear_.assign(static_cast<size_t>(rows_), 0);
  top_ = 0;
  all_clear_ = cleared_background_ = 0;
  row_ = column_ = 0;
  wrap_pending_ = false;
  page_scrolled_ = false;
}

void Screen::Down(bool wrapping) {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  switch (rules_.bottom) {
    case TerminalRules::Bottom::kScrolls: Scroll(wrapping); return;
    case TerminalRules::Bottom::kGrows:
      GrowPage(rows_ + 1);
      if (row_ < rows_ - 1) {
        ++row_;
        return;
      }
      Scroll(wrapping);
      return;
  }
}

void Screen::Scroll(bool wrapping) {
  page_scrolled_ = true;
  if (listener_)
    listener_->RowScrolled(Row(0));
  else
    scrollback_.push_back(Row(0));
  // The top row becomes the new bottom one.
  top_ = (top_ + 1) % rows_;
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
  if (observer_) observer_->WillSequence(final_byte, parameters_);
  // A colour changes nothing of where the next character goes: art that
  // ends a full row with a colour for the next still wraps there.
  if (final_byte != 'm') wrap_pending_ = false;
  switch (final_byte) {
    case 'A': MoveCursor(row_ - Parameter(0, 1), column_); return;
    case 'B': MoveCursor(row_ + Parameter(0, 1), column_); return;
    case 'C': MoveCursor(row_, column_ + Parameter(0, 1)); return;
    case 'D': MoveCursor(row_, column_ - Parameter(0, 1)); return;
    case 'H':
    case 'f': MoveCursor(Parameter(0, 1) - 1, Parameter(1, 1) - 1); return;
    case 'J': EraseInDisplay(parameters_.empty() ? 0 : parameters_[0]); return;
    case 'K': EraseInLine(parameters_.empty() ? 0 : parameters_[0]); return;
    case 'm': SelectGraphics(); return;
    case 's': SaveCursor(); return;
    case 'u': RestoreCursor(); return;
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
    case TerminalRules::SaveRestore::kPosition: return true;
    case TerminalRules::SaveRestore::kSequencesOnly: return false;
  }
  return true;
}

void Screen::SaveCursor() {
  switch (rules_.save_restore) {
    case TerminalRules::SaveRestore::kPosition:
    case TerminalRules::SaveRestore::kSequencesOnly:
      saved_row_ = row_;
      saved_column_ = column_;
      return;
  }
}

void Screen::RestoreCursor() {
  switch (rules_.save_restore) {
    case TerminalRules::SaveRestore::kPosition:
    case TerminalRules::SaveRestore::kSequencesOnly:
      // The page may have started anew, lower than where the cursor was.
      MoveCursor(saved_row_, saved_column_);
      wrap_pending_ = false;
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
  int from = mode == 0 ? column_ : 0;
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
        int row = row_, column = column_;
        Clear();
        row_ = row;
        column_ = column;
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
  if (mode < 0 || (all_clear_ >= 0 && all_clear_ == ClearedAs(Blank()))) return;
  int row = row_;
  EraseInLine(mode);
  for (int r = mode == 0 ? row + 1 : 0; r < (mode == 0 ? rows_ : row); ++r) Erase(r, 0, columns_);
}

void Screen::LineSequence(char final_byte) {
  switch (rules_.line_sequences) {
    case TerminalRules::LineSequences::kIgnored: return;
    case TerminalRules::LineSequences::kDeleteLines:
      if (final_byte == kDeleteLinesOrMusic) DeleteLines(Parameter(0, 1));
      return;
    case TerminalRules::LineSequences::kMusic: state_ = State::kMusic; return;
  }
}

void Screen::DeleteLines(int count) {
  // As the VT's do, the cursor goes to the first column.
  column_ = 0;
  count = std::min(count, rows_ - row_);
  if (all_clear_ >= 0 && all_clear_ == ClearedAs(Blank())) return;
  for (int r = row_; r + count < rows_; ++r) {
    std::swap(RowAt(r), RowAt(r + count));
    std::swap(clear_[Physical(r)], clear_[Physical(r + count)]);
  }
  all_clear_ = -1;
  for (int r = rows_ - count; r < rows_; ++r) Erase(r, 0, columns_);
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
  SelectExactColour(parameters_[0] == 0, ExactColour::OfRgb({part(1), part(2), part(3)}), true);
}

void Screen::SelectExactColour(bool background, const ExactColour& exact, bool unbrightened) {
  TextAttributes& a = attributes_;
  ExactColour& kept = background ? a.exact_background : a.exact_foreground;
  auto select_nearest = [&] {
    (background ? a.background : a.foreground) = NearestOfSixteen(exact.rgb);
    if (!background) a.unbrightened = unbrightened;
  };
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
      if (p == kSgrBold || OfEight(p, kSgrForeground) >= 0) a.exact_foreground = ExactColour();
      if (p == kSgrBlink || OfEight(p, kSgrBackground) >= 0) a.exact_background = ExactColour();
      return;
  }
}

void Screen::SelectGraphics() {
  if (parameters_.empty()) parameters_.push_back(kSgrReset);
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
        case Rules::Intensity::kBoldOnly: a.bold = a.bold || p == kSgrBold; break;
      }
      return 0;
    case kSgrBlink:
    case kSgrFastBlink:
    case kSgrNoBlink:
      switch (rules_.blink) {
        case Rules::Blink::kSlowOrFast: a.blink = p != kSgrNoBlink; break;
        case Rules::Blink::kSlowOnly: a.blink = a.blink || p == kSgrBlink; break;
      }
      return 0;
    case kSgrReverse:
    case kSgrNoReverse:
      switch (rules_.reverse) {
        case Rules::Reverse::kSwapsColours: a.reverse = p == kSgrReverse; break;
        case Rules::Reverse::kBlackOnLightGrey:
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
        case Rules::ExtendedColours::kNearestOfSixteen: return SelectNearestColour(i, false);
        case Rules::ExtendedColours::kNearestOfSixteenRgbNotBold:
          return SelectNearestColour(i, true);
        case Rules::ExtendedColours::kEachParameterAlone: return 0;
      }
      return 0;
    default: break;
  }
  int foreground = OfEight(p, kSgrForeground), background = OfEight(p, kSgrBackground);
  int bright_foreground = OfEight(p, kSgrBrightForeground);
  int bright_background = OfEight(p, kSgrBrightBackground);
  if (foreground >= 0 || bright_foreground >= 0) a.unbrightened = false;
  if (foreground >= 0) a.foreground = foreground;
  if (background >= 0) a.background = background;
  if (bright_foreground >= 0 || bright_background >= 0) {
    switch (rules_.bright_colours) {
      case Rules::BrightColours::kKnown:
        if (bright_foreground >= 0) a.foreground = kBright + bright_foreground;
        if (bright_background >= 0) a.background = kBright + bright_background;
        break;
      case Rules::BrightColours::kIgnored: break;
    }
  }
  return 0;
}

// 38;5;n and 38;2;r;g;b, and the same with 48 for the background.
size_t Screen::SelectNearestColour(size_t i, bool rgb_unbrightened) {
  size_t count = parameters_.size();
  if (i + 1 >= count) return 0;
  const bool background = parameters_[i] == kSgrExtendedBackground;
  auto part = [this](size_t at) {
    return static_cast<uint8_t>(std::min(parameters_[at], kMaxPart));
  };
  if (parameters_[i + 1] == kSgrIndexed && i + 2 < count) {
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
  if (parameters_[i + 1] == kSgrRgb && i + 4 < count) {
    SelectExactColour(background, ExactColour::OfRgb({part(i + 2), part(i + 3), part(i + 4)}),
                      rgb_unbrightened);
    return 4;
  }
  return 1;
}
