#include "screen/terminal_difference.h"

#include <string.h>

#include <algorithm>
#include <deque>
#include <type_traits>
#include <vector>

#include "base/ascii.h"
#include "screen/player.h"
#include "screen/presenter.h"
#include "vocab/colours.h"
#include "vocab/control_bytes.h"

namespace {

// A row of a picture, or the end of one of its screens.
struct PictureRow {
  ScreenRow cells;
  bool screen_ends = false;
};

// The first column where two rows look different, or -1.
int FirstUnlike(const ScreenRow& a, const ScreenRow& b) {
  for (size_t c = 0; c < a.size() && c < b.size(); ++c)
    if (!LookAlike(a[c], b[c])) return static_cast<int>(c);
  return -1;
}

// Whether two rows hold the same cells, byte for byte: the quick test
// before the cells are looked at one by one.
bool Same(const ScreenRow& a, const ScreenRow& b) {
  static_assert(std::has_unique_object_representations_v<Cell>, "a cell has no padding to compare");
  return a.size() == b.size() && memcmp(a.data(), b.data(), a.size() * sizeof(Cell)) == 0;
}

// note [rows apart]: the rows that one screen has finished wait for the
// other's to be compared with. One that goes on for long without the other
// (a kind that skips what the other draws, or scrolls in music that the
// other takes for text) would hold the file's rows in memory; past this
// many, the pictures are taken to differ at the first row that waits.
constexpr size_t kRowsApart = 1000;

// Bytes of a sequence kept to name it; a longer one is cut there.
constexpr size_t kSequenceShown = 40;

// The final bytes of the sequences whose parting has a cause of its own.
constexpr char kColours = 'm';
constexpr char kMoveRight = 'C';
constexpr char kEraseInDisplay = 'J';
constexpr int kWholeScreen = 2;
constexpr char kDeleteLinesOrMusic = 'M';
constexpr char kMusic = 'N';

// The final bytes of the sequences that move, save or restore the cursor
// and do nothing else: ESC [ A, B, C, D, H, f, s, u, and ESC 7, ESC 8.
constexpr std::string_view kCursorOnly = "ABCDHfsu78";

// DEL, which is drawn as a character of its own.
constexpr unsigned char kDel = 127;

// Whether `byte`, outside a sequence, is a character that every kind draws.
bool Drawn(unsigned char byte) { return byte >= ' ' && byte != kDel; }

// What the parameters of `sequence`, ESC [ ... `final_byte`, make of a
// parting.
TerminalDifference::Cause SequenceCause(std::string_view sequence, char final_byte) {
  using Cause = TerminalDifference::Cause;
  if (sequence.size() < 2 || sequence[1] != '[') return Cause::kSequence;
  std::vector<int> parameters(1, 0);
  for (char c : sequence.substr(2)) {
    if (IsDigit(c))
      parameters.back() = std::min(parameters.back() * 10 + (c - '0'), 1000);
    else if (c == ';')
      parameters.push_back(0);
  }
  switch (final_byte) {
    case kColours:
      for (int p : parameters)
        if ((p >= kSgrBrightForeground && p < kSgrBrightForeground + 8) ||
            (p >= kSgrBrightBackground && p < kSgrBrightBackground + 8))
          return Cause::kBrightColours;
      for (int p : parameters)
        if (p == kSgrExtendedForeground || p == kSgrExtendedBackground)
          return Cause::kExtendedColours;
      return Cause::kColours;
    case kEraseInDisplay: return parameters[0] == kWholeScreen ? Cause::kClear : Cause::kSequence;
    case kDeleteLinesOrMusic:
    case kMusic: return Cause::kLineSequence;
    default: return Cause::kSequence;
  }
}

}  // namespace

// One kind's screen, and its picture's rows that are finished and not yet
// compared.
class TerminalComparison::Side : public Presenter {
 public:
  Side(const CallerProfile* profile, const ScreenSetup& setup, const TerminalRules& rules)
      : player(profile, setup.columns, setup.rows, this, setup.ice, rules) {}

  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow& row) override { rows.push_back({row, false}); }
  void Marked(const Mark&) override {}
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd) override {
    for (int r = 0; r <= screen.LastRowShown(); ++r) rows.push_back({screen.Row(r), false});
    rows.push_back({ScreenRow(), true});
  }
  void FileEnds() override {}

  const Screen& screen() { return *player.screen(); }

  Player player;
  bool playing = true;  // until a Ctrl-Z
  std::deque<PictureRow> rows;
};

TerminalComparison::TerminalComparison(const CallerProfile* profile, const ScreenSetup& setup,
                                       const TerminalRules& first, const TerminalRules& second)
    : first_(std::make_unique<Side>(profile, setup, first)),
      second_(std::make_unique<Side>(profile, setup, second)),
      columns_(first_->screen().columns()),
      blank_(columns_) {}

TerminalComparison::~TerminalComparison() = default;

bool TerminalComparison::Play(std::string_view bytes) {
  while (!bytes.empty() && !found_) bytes.remove_prefix(PlayPiece(bytes));
  return !found_;
}

bool TerminalComparison::Read(char c, bool* sequence_ended) {
  unsigned char byte = static_cast<unsigned char>(c);
  *sequence_ended = false;
  switch (reading_) {
    case Reading::kText:
      if (byte != kEsc) return true;
      reading_ = Reading::kEscape;
      sequence_start_ = offset_;
      sequence_.assign(1, c);
      return false;
    case Reading::kEscape:
      sequence_ += c;
      if (byte == '[') {
        reading_ = Reading::kSequence;
        return false;
      }
      reading_ = Reading::kText;
      final_byte_ = c;
      *sequence_ended = true;
      return true;
    case Reading::kSequence:
      if (sequence_.size() < kSequenceShown) sequence_ += c;
      if (byte >= 0x40 && byte <= 0x7e) {
        reading_ = Reading::kText;
        final_byte_ = c;
        *sequence_ended = true;
        return true;
      }
      if (byte >= ' ' && byte <= 0x7e) return false;
      reading_ = Reading::kText;  // no sequence after all: the byte is shown
      return true;
  }
  return true;
}

size_t TerminalComparison::PlayPiece(std::string_view bytes) {
  // Together, the screens take a run of characters, or a sequence, whole:
  // see note [parting]. Apart, they take each byte alone.
  bool letter = first_->player.awaiting_letter();
  bool ended = true, sequence_ended = false;
  size_t n = 0;
  if (together_ && !letter && reading_ == Reading::kText && Drawn(bytes[0])) {
    while (n < bytes.size() && Drawn(bytes[n])) ++n;
  } else {
    do ended = Read(bytes[n++], &sequence_ended);
    while (together_ && !ended && n < bytes.size());
  }
  offset_ += n - 1;  // of the piece's last byte
  char c = bytes[n - 1];
  unsigned char byte = static_cast<unsigned char>(c);
  // The BBS does its own codes itself, and the letter after Ctrl-F or Ctrl-K.
  bool code = letter || (IsCodeByte(c) && byte != kEsc);
  if (letter) {
    code_ += c;
  } else if (code) {
    code_start_ = offset_;
    code_.assign(1, c);
  }
  std::string_view piece = bytes.substr(0, n);
  for (Side* side : {first_.get(), second_.get()})
    if (side->playing) side->playing = side->player.Play(piece);
  CompareFinishedRows();
  if (together_) {
    if (ended && (!SameState() || !CellsAlikeAfter(byte, sequence_ended))) {
      together_ = false;
      if (code)
        Name(TerminalDifference::Cause::kCode, code_start_);
      else
        Parted(byte, sequence_ended);
    }
  } else {
    if (after_full_row_ && ended) AfterFullRow(byte, sequence_ended);
    together_ = SameState() && CellsAlike();
    if (together_) after_full_row_ = false;
  }
  ++offset_;
  return n;
}

void TerminalComparison::CompareFinishedRows() {
  std::deque<PictureRow>& a = first_->rows;
  std::deque<PictureRow>& b = second_->rows;
  // See note [rows apart].
  if (a.size() > kRowsApart || b.size() > kRowsApart) {
    found_ = true;
    const ScreenRow& ahead = (a.empty() ? b : a).front().cells;
    difference_.column = std::max(FirstUnlike(ahead, blank_), 0) + 1;
    return;
  }
  while (!a.empty() && !b.empty()) {
    if (a.front().screen_ends && b.front().screen_ends) {
      a.pop_front();
      b.pop_front();
      ++difference_.screen;
      difference_.row = 1;
      continue;
    }
    // A screen of one that has ended shows blank rows beside the other's.
    const ScreenRow& x = a.front().screen_ends ? blank_ : a.front().cells;
    const ScreenRow& y = b.front().screen_ends ? blank_ : b.front().cells;
    int column = Same(x, y) ? -1 : FirstUnlike(x, y);
    if (column >= 0) {
      found_ = true;
      difference_.column = column + 1;
      return;
    }
    if (!a.front().screen_ends) a.pop_front();
    if (!b.front().screen_ends) b.pop_front();
    ++difference_.row;
  }
}

bool TerminalComparison::SameState() {
  if (!first_->rows.empty() || !second_->rows.empty()) return false;
  const Screen& a = first_->screen();
  const Screen& b = second_->screen();
  return a.cursor_row() == b.cursor_row() && a.cursor_column() == b.cursor_column() &&
         a.wrap_pending() == b.wrap_pending() && a.saved_row() == b.saved_row() &&
         a.saved_column() == b.saved_column() && a.attributes() == b.attributes() &&
         a.in_sequence() == b.in_sequence();
}

bool TerminalComparison::CellsAlike() {
  const Screen& a = first_->screen();
  const Screen& b = second_->screen();
  if (witness_row_ < a.rows() && witness_column_ < columns_ &&
      !LookAlike(a.At(witness_row_, witness_column_), b.At(witness_row_, witness_column_)))
    return false;
  for (int r = 0; r < a.rows(); ++r) {
    if (Same(a.Row(r), b.Row(r))) continue;
    int column = FirstUnlike(a.Row(r), b.Row(r));
    if (column >= 0) {
      witness_row_ = r;
      witness_column_ = column;
      return false;
    }
  }
  return true;
}

bool TerminalComparison::CellsAlikeAfter(unsigned char byte, bool sequence_ended) {
  // Where the cursors agree a character is drawn alike, and no kind
  // paints with a colour, a cursor move, CR or backspace; a line feed
  // changes at most the row it goes to, which it may scroll in.
  if (sequence_ended)
    return final_byte_ == kColours || kCursorOnly.find(final_byte_) != std::string_view::npos ||
           CellsAlike();
  if (Drawn(byte) || byte == kCR || byte == kBackspace) return true;
  if (byte != kLF) return CellsAlike();
  int row = first_->screen().cursor_row();
  const ScreenRow& a = first_->screen().Row(row);
  const ScreenRow& b = second_->screen().Row(row);
  int column = Same(a, b) ? -1 : FirstUnlike(a, b);
  if (column < 0) return true;
  witness_row_ = row;
  witness_column_ = column;
  return false;
}

void TerminalComparison::Parted(unsigned char byte, bool sequence_ended) {
  using Cause = TerminalDifference::Cause;
  if (sequence_ended) {
    Name(SequenceCause(sequence_, final_byte_), true, byte);
    return;
  }
  const Screen& a = first_->screen();
  const Screen& b = second_->screen();
  if (byte == 0) {
    Name(Cause::kNul, false, byte);
  } else if (byte == kTab) {
    Name(Cause::kTabByte, false, byte);
  } else if (byte == kLF && a.cursor_row() == a.rows() - 1 && b.cursor_row() == b.rows() - 1) {
    Name(Cause::kScroll, false, byte);
  } else if (a.wrap_pending() != b.wrap_pending()) {
    Name(Cause::kFullRow, false, byte);
    after_full_row_ = true;
  } else {
    Name(Cause::kByte, false, byte);
  }
}

void TerminalComparison::AfterFullRow(unsigned char byte, bool sequence_ended) {
  using Cause = TerminalDifference::Cause;
  // A colour leaves the wrap waiting; a character ends it.
  if (sequence_ended && final_byte_ == kColours) return;
  after_full_row_ = false;
  if (sequence_ended) {
    bool right = final_byte_ == kMoveRight && sequence_.size() > 2;
    Name(right ? Cause::kMoveAfterFullRow : Cause::kAfterFullRow, true, byte);
  } else if (byte == kCR || byte == kLF) {
    Name(Cause::kFullRowLineEnd, false, byte);
  } else if (!Drawn(byte)) {
    Name(Cause::kAfterFullRow, false, byte);
  }
}

void TerminalComparison::Name(TerminalDifference::Cause cause, bool sequence_ended,
                              unsigned char byte) {
  ++partings_;
  difference_.cause = cause;
  difference_.offset = sequence_ended ? sequence_start_ : offset_;
  difference_.bytes = sequence_ended ? sequence_ : std::string(1, static_cast<char>(byte));
}

void TerminalComparison::Name(TerminalDifference::Cause cause, uint64_t start) {
  ++partings_;
  difference_.cause = cause;
  difference_.offset = start;
  difference_.bytes = code_;
}

bool TerminalComparison::Finish(TerminalDifference* difference) {
  if (!found_ && !finished_) {
    finished_ = true;
    first_->player.Finish();
    second_->player.Finish();
    CompareFinishedRows();
    // One shows a screen more than the other.
    if (!found_ && (!first_->rows.empty() || !second_->rows.empty())) found_ = true;
  }
  if (found_) *difference = difference_;
  return found_;
}
