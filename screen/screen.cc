#include "screen/screen.h"

#include <algorithm>

#include "base/ascii.h"
#include "vocab/colours.h"
#include "vocab/control_bytes.h"

namespace {

// The nearest of the 16 colours to an xterm colour of 256 or an RGB one:
// art uses few of them, and a caller's terminal of the period had 16.
int NearestColour(int r, int g, int b) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = r - kPalette[i].r, dg = g - kPalette[i].g, db = b - kPalette[i].b;
    long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

int Xterm256(int n) {
  if (n < 16) return n;
  if (n >= 232) {
    int level = 8 + (n - 232) * 10;
    return NearestColour(level, level, level);
  }
  n -= 16;
  auto step = [](int v) { return v == 0 ? 0 : 55 + v * 40; };
  return NearestColour(step(n / 36), step(n / 6 % 6), step(n % 6));
}

}  // namespace

Screen::Screen(int columns, int rows, bool ice)
    : columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      ice_(ice),
      grid_(rows_, ScreenRow(columns_)),
      clear_(rows_, 0) {}

Cell DrawnCell(const TextAttributes& attributes, bool ice, unsigned char byte) {
  Cell cell;
  cell.byte = byte;
  int foreground = attributes.foreground;
  int background = attributes.background;
  if (attributes.reverse) std::swap(foreground, background);
  if (attributes.bold && foreground < 8) foreground += 8;
  if (ice && attributes.blink) background |= 8;
  cell.foreground = static_cast<uint8_t>(foreground);
  cell.background = static_cast<uint8_t>(background);
  cell.blink = attributes.blink && !ice;
  return cell;
}

Cell ErasedCell(const TextAttributes& attributes, bool ice) {
  Cell cell;
  int background = attributes.reverse ? attributes.foreground : attributes.background;
  if (ice && attributes.blink) background |= 8;
  cell.background = static_cast<uint8_t>(background);
  return cell;
}

void Screen::Clear() {
  if (all_clear_ != Blank().background) {
    for (int r = 0; r < rows_; ++r) Erase(r, 0, columns_);
    all_clear_ = Blank().background;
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

void Screen::Erase(int row, int from, int to) {
  size_t p = Physical(row);
  Cell blank = Blank();
  if (clear_[p] == blank.background) return;
  ScreenRow& cells = grid_[p];
  std::fill(cells.begin() + from, cells.begin() + to, blank);
  clear_[p] = from == 0 && to == columns_ ? blank.background : -1;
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
          // ESC 7 and ESC 8 save and restore the cursor; other escapes are
          // not used by display files and show nothing.
          if (observer_ && (byte == '7' || byte == '8'))
            observer_->WillEscape(static_cast<char>(byte));
          if (byte == '7') {
            saved_row_ = row_;
            saved_column_ = column_;
          } else if (byte == '8') {
            row_ = saved_row_;
            column_ = saved_column_;
            wrap_pending_ = false;
          }
          state_ = State::kText;
        }
        break;
      case State::kSequence:
        if (IsDigit(static_cast<char>(byte))) {
          if (!parameter_started_ && parameters_.size() < kMaxParameters + 1)
            parameters_.push_back(0);
          parameter_started_ = true;
          int& p = parameters_.back();
          if (p < 100000) p = p * 10 + (byte - '0');
        } else if (byte == ';') {
          if (!parameter_started_ && parameters_.size() < kMaxParameters + 1)
            parameters_.push_back(0);
          parameter_started_ = false;
        } else if (byte == '?' || byte == '=' || byte == '>' || byte == '<') {
          private_ = true;
        } else if (byte >= 0x40 && byte <= 0x7e) {
          // The one past the last kept took the digits of all the others.
          if (parameters_.size() > kMaxParameters) parameters_.pop_back();
          if (!private_) Sequence(static_cast<char>(byte));
          state_ = State::kText;
        } else if (byte < 0x20 || byte > 0x7e) {
          // Not a sequence after all: the byte shows as it is.
          state_ = State::kText;
          Put(byte);
        }
        break;
    }
  }
}

int Screen::Parameter(size_t i, int otherwise) const {
  return i < parameters_.size() && parameters_[i] != 0 ? parameters_[i] : otherwise;
}

void Screen::Put(unsigned char byte) {
  if (observer_) {
    if (IsCursorControl(byte))
      observer_->WillControl(byte);
    else
      observer_->WillPut(byte);
  }
  switch (byte) {
    case kCR:
      column_ = 0;
      wrap_pending_ = false;
      return;
    case kLF:
      LineFeed();
      wrap_pending_ = false;
      return;
    case kBackspace:
      if (column_ > 0) --column_;
      wrap_pending_ = false;
      return;
    case kTab: column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8); return;
    default: break;
  }
  if (wrap_pending_) {
    column_ = 0;
    LineFeed();
    wrap_pending_ = false;
  }
  Cell cell = Drawn(byte);
  size_t p = Physical(row_);
  grid_[p][column_] = cell;
  clear_[p] = -1;
  all_clear_ = -1;
  if (column_ == columns_ - 1)
    wrap_pending_ = true;
  else
    ++column_;
}

void Screen::LineFeed() {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  if (listener_)
    listener_->RowScrolled(Row(0));
  else
    scrollback_.push_back(Row(0));
  // The top row becomes the new bottom one.
  top_ = (top_ + 1) % rows_;
  Erase(rows_ - 1, 0, columns_);
}

void Screen::Sequence(char final_byte) {
  if (observer_) observer_->WillSequence(final_byte, parameters_);
  // A colour changes nothing of where the next character goes: art that
  // ends a full row with a colour for the next still wraps there.
  if (final_byte != 'm') wrap_pending_ = false;
  switch (final_byte) {
    case 'A': row_ = std::max(0, row_ - Parameter(0, 1)); return;
    case 'B': row_ = std::min(rows_ - 1, row_ + Parameter(0, 1)); return;
    case 'C': column_ = std::min(columns_ - 1, column_ + Parameter(0, 1)); return;
    case 'D': column_ = std::max(0, column_ - Parameter(0, 1)); return;
    case 'H':
    case 'f':
      row_ = std::clamp(Parameter(0, 1), 1, rows_) - 1;
      column_ = std::clamp(Parameter(1, 1), 1, columns_) - 1;
      return;
    case 'J': EraseInDisplay(parameters_.empty() ? 0 : parameters_[0]); return;
    case 'K': EraseInLine(parameters_.empty() ? 0 : parameters_[0]); return;
    case 'm': SelectGraphics(); return;
    case 's':
      saved_row_ = row_;
      saved_column_ = column_;
      return;
    case 'u':
      row_ = saved_row_;
      column_ = saved_column_;
      return;
    default: return;
  }
}

void Screen::EraseInLine(int mode) {
  int from = mode == 0 ? column_ : 0;
  int to = mode == 1 ? column_ + 1 : columns_;
  Erase(row_, from, to);
}

void Screen::EraseInDisplay(int mode) {
  // ANSI.SYS, which the art was drawn for, clears all and goes home for 2.
  if (mode == 2) {
    if (listener_) listener_->Clearing();
    Clear();
    return;
  }
  if (all_clear_ == Blank().background) return;
  int row = row_;
  EraseInLine(mode);
  for (int r = mode == 0 ? row + 1 : 0; r < (mode == 0 ? rows_ : row); ++r) Erase(r, 0, columns_);
}

void Screen::SelectGraphics() {
  if (parameters_.empty()) parameters_.push_back(0);
  TextAttributes& a = attributes_;
  for (size_t i = 0; i < parameters_.size(); ++i) {
    int p = parameters_[i];
    if (p == 0) {
      a = TextAttributes();
    } else if (p == 1) {
      a.bold = true;
    } else if (p == 2 || p == 22) {
      a.bold = false;
    } else if (p == 5 || p == 6) {
      a.blink = true;
    } else if (p == 25) {
      a.blink = false;
    } else if (p == 7) {
      a.reverse = true;
    } else if (p == 27) {
      a.reverse = false;
    } else if (p >= 30 && p <= 37) {
      a.foreground = p - 30;
    } else if (p == 39) {
      a.foreground = 7;
    } else if (p >= 40 && p <= 47) {
      a.background = p - 40;
    } else if (p == 49) {
      a.background = 0;
    } else if (p >= 90 && p <= 97) {
      a.foreground = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      a.background = p - 100 + 8;
    } else if ((p == 38 || p == 48) && i + 1 < parameters_.size()) {
      // 38;5;n and 38;2;r;g;b, and the same with 48 for the background.
      int colour = -1;
      if (parameters_[i + 1] == 5 && i + 2 < parameters_.size()) {
        colour = Xterm256(std::min(parameters_[i + 2], 255));
        i += 2;
      } else if (parameters_[i + 1] == 2 && i + 4 < parameters_.size()) {
        colour = NearestColour(std::min(parameters_[i + 2], 255), std::min(parameters_[i + 3], 255),
                               std::min(parameters_[i + 4], 255));
        i += 4;
      } else {
        i += 1;
      }
      if (colour >= 0) (p == 38 ? a.foreground : a.background) = colour;
    }
  }
}
