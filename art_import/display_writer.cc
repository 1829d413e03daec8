#include "art_import/display_writer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/ascii.h"
#include "base/text_sink.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_state.h"
#include "compiler/keyword_translation.h"
#include "decompiler/decompile_lines.h"
#include "vocab/control_bytes.h"
#include "vocab/display_texts.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

// note [display writer]
// The written file is read back by UNKORVA line by line and compiled again
// by KORVA, which must give it back byte for byte. So every display line is
// compiled here, by KORVA's own code, from a source line of at most 220
// bytes (past which UNKORVA breaks a line) made of keywords whose display
// codes read back as themselves, and of text that holds no bracketed keyword
// of its own. Where the input's sequence has no keyword (a 256-colour SGR, an
// erase of the start of a line), what it does to the screen is written with
// the keywords there are.
//
// A source line that grows too long is broken where the cursor stood at a
// known column: the display line ends there, and the next one moves back up
// and across to it, so that nothing of the screen changes, also when the
// cursor is on its last row (the move up comes before the line end then,
// and the screen does not scroll). A column after a caller's value (a letter
// code) depends on the value, so the line is broken before the code. A line
// end counts as a line feed for the BBS's MORE prompt, so where a row takes
// more lines than before, MORE stops may come elsewhere; the writer's own
// screen does not prompt for MORE, and reports the move instead.

namespace {

constexpr size_t kMaxSourceLine = kLongSourceLine;  // UNKORVA breaks longer ones
constexpr size_t kMaxCopiedLine = Line::kMax;
constexpr int kMaxArgument = 999;  // three digits
constexpr int kFsedit = 34;        // its code reads back as [FSED], which is no keyword
// What a move up before a line end costs the line, kept free for it.
constexpr size_t kBreakRoom = 7;  // "[UP(1)]"

// The one character the writer cannot write: ESC, shown as the PC's arrow.
// The triangle pointing left stands for it.
constexpr unsigned char kEscapeStandIn = 0x11;

class NoPresenter : public Presenter {
 public:
  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow&) override {}
  void Marked(const Mark&) override {}
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen&, ScreenEnd) override {}
  void FileEnds() override {}
};

std::string Keyword(int number) {
  std::string keyword(1, kOpenBracket);
  keyword += KeywordSpelling(number);
  keyword += kCloseBracket;
  return keyword;
}

std::string Move(const char* name, int count) {
  count = std::clamp(count, 1, kMaxArgument);
  return std::string("[") + name + "(" + std::to_string(count) + ")]";
}

// Whether `source` is one cursor move, its keyword's name the same as
// *name when that is given.
bool MoveOf(std::string_view source, std::string_view* name, int* count) {
  static const std::string_view kMoves[] = {"UP", "DOWN", "RIGHT", "LEFT"};
  for (std::string_view move : kMoves) {
    if (!name->empty() && move != *name) continue;
    if (source.size() < move.size() + 4 || source[0] != '[' ||
        source.substr(1, move.size()) != move || source[move.size() + 1] != '(' ||
        source.substr(source.size() - 2) != ")]")
      continue;
    std::string_view digits = source.substr(move.size() + 2, source.size() - move.size() - 4);
    if (digits.empty() || digits.size() > 3) return false;
    int n = 0;
    for (char c : digits) {
      if (!IsDigit(c)) return false;
      n = n * 10 + (c - '0');
    }
    *name = move;
    *count = n;
    return true;
  }
  return false;
}

// The keywords that take attributes `from` to `to` without a reset, or
// false when one is needed: bold, blink and reverse are only ever turned on.
bool DirectColours(const TextAttributes& from, const TextAttributes& to, std::string* out) {
  if ((from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse))
    return false;
  out->clear();
  if (from.foreground != to.foreground) *out += ColourText(30 + to.foreground);
  if (from.background != to.background) *out += ColourText(40 + to.background);
  if (to.bold && !from.bold) *out += ColourText(1);
  if (to.blink && !from.blink) *out += ColourText(5);
  if (to.reverse && !from.reverse) *out += ColourText(7);
  return true;
}

// The shortest keywords from `from` to `to`, whose colours are all of the
// eight that SGR 30 to 47 give.
std::string Colours(const TextAttributes& from, const TextAttributes& to) {
  std::string direct, reset;
  DirectColours(TextAttributes(), to, &reset);
  reset = std::string(ColourText(0)) + reset;
  if (DirectColours(from, to, &direct) && direct.size() <= reset.size()) return direct;
  return reset;
}

// Whether a line of the input comes back through UNKORVA and KORVA /a as it
// is, with a source line that a sysop may add to without its being broken,
// so that it can be copied.
bool ComesBack(const std::string& line) {
  std::string display = line + "\r\n";
  std::string source, again;
  DecompileText(display, &source, nullptr);
  if (source.size() > kMaxSourceLine + 2) return false;
  CompileText(source, true, nullptr, nullptr, &again, nullptr);
  return again == display;
}

}  // namespace

std::vector<std::string> DisplayLosses::Texts() const {
  std::vector<std::string> texts;
  if (more_moved)
    texts.push_back(
        "rows too long for one line go on over two or more, so MORE stops may come at other "
        "lines");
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
  if (fixed_place)
    texts.push_back(
        "after a letter code, a line broken, an erase or a sequence with no keyword is written "
        "for the sample caller's place; with a value of another length it moves");
  return texts;
}

DisplayWriter::DisplayWriter(const ScreenSetup& setup, const CallerProfile* profile, TextSink* out)
    : setup_(setup),
      out_(out),
      presenter_(new NoPresenter),
      player_(profile, setup.columns, setup.rows, presenter_, setup.ice),
      screen_(player_.screen()) {
  player_.set_more_prompts(false);
  player_.set_code_observer(this);
  screen_->set_observer(this);
}

DisplayWriter::~DisplayWriter() { delete presenter_; }

// ---- The input, line by line, as the line reader splits it. ----

void DisplayWriter::Write(std::string_view bytes) {
  for (char c : bytes) {
    if (ended_) return;
    if (after_cr_) {
      after_cr_ = false;
      TakeLine(c == kLF ? LineEnd::kCrLf : LineEnd::kCr);
      if (c == kLF) continue;
    }
    if (c == kCtrlZ) {
      ended_ = true;
      return;
    }
    if (c == kCR) {
      after_cr_ = true;
      continue;
    }
    line_ += c;
    // No line this long comes back: it is written anew as it is read.
    if (line_.size() > kMaxCopiedLine && (!line_long_ || line_.size() >= 4096)) {
      if (!line_long_) StartLine(false);
      line_long_ = true;
      player_.Play(line_);
      line_.clear();
    }
  }
}

void DisplayWriter::Finish() {
  if (after_cr_) {
    after_cr_ = false;
    TakeLine(LineEnd::kCr);
  } else if (!line_.empty() || line_long_) {
    TakeLine(LineEnd::kNone);
  }
  EndPendingCr();
  skipped_ = 0;
  if (pieces_.empty() && !line_end_due_) return;
  // The last line had no line end of its own; the one it gets must not
  // scroll the screen, also where a caller's value moves the row.
  if (!line_end_due_ && (row_floating_ || screen_->cursor_row() == setup_.rows - 1)) Add("[UP(1)]");
  EndLine();
}

void DisplayWriter::StartLine(bool copy) {
  EndPendingCr();
  if (copy) {
    skipped_ = 0;
    if (!pieces_.empty() || line_end_due_) {
      SyncExactly();
      EndLine();
    }
  }
  active_ = !copy;
}

void DisplayWriter::TakeLine(LineEnd end) {
  static const char kEnds[][3] = {"", "\r\n", "\r"};
  const char* terminator = kEnds[static_cast<int>(end)];
  if (!line_long_ && end == LineEnd::kCrLf && CanCopy()) {
    StartLine(true);
    out_->Write(line_ + "\r\n");
    player_.Play(line_);
    // A code's first byte last takes the line end's CR for its letter: the
    // cursor does not go back, and stays where a caller's value left it.
    bool returns = !player_.awaiting_letter();
    player_.Play("\r\n");
    written_ = screen_->attributes();
    if (returns) floating_ = false;
    ++lines_copied_;
  } else {
    if (!line_long_) StartLine(false);
    player_.Play(line_ + terminator);
    ++lines_anew_;
  }
  line_.clear();
  line_long_ = false;
}

// A line is copied when it comes back as it is and what is written so far
// can be left in the state the input left the screen in.
bool DisplayWriter::CanCopy() const {
  // A line copied as it is begins where the last one left the cursor: at
  // the start of a row, after a line end of the input's own. A CR alone on
  // the top row is followed by a line end and a move back up, which would
  // come before it.
  bool at_start = cr_pending_ && !line_end_due_ ? cr_place_.row > 0 && !row_floating_
                                                : pieces_.empty() || line_end_due_;
  // Nor can it begin inside an escape sequence, which the written file
  // never leaves open, or after blanks passed over and not yet written.
  if (!at_start || screen_->in_sequence() || skipped_ > 0) return false;
  const TextAttributes& a = screen_->attributes();
  if (a.foreground > 7 || a.background > 7) return false;
  // The colours it begins in are written before the line end that is due,
  // which scrolls the screen in them from the last row.
  bool scrolls = line_end_due_ && (row_floating_ || Here().row == setup_.rows - 1);
  if (scrolls && !LookAlike(ErasedCell(written_, setup_.ice), ErasedCell(a, setup_.ice)))
    return false;
  return ComesBack(line_);
}

// ---- What the screen does, in the vocabulary's terms. ----

void DisplayWriter::WillPut(unsigned char byte) {
  if (!active_ || in_code_) return;
  EndPendingCr();
  int row = screen_->cursor_row(), column = screen_->cursor_column();
  Cell target = screen_->Drawn(byte);
  bool wraps = screen_->wrap_pending();
  // A blank that the screen already shows is passed over, not written.
  if (!wraps && !values_shown_ && IsBlankByte(byte) &&
      LookAlike(screen_->At(row, column), target) &&
      (skipped_ == 0 || (row == skipped_row_ && column == skipped_column_ + skipped_))) {
    if (skipped_ == 0) {
      skipped_row_ = row;
      skipped_column_ = column;
      skipped_plain_ = true;
    }
    skipped_plain_ = skipped_plain_ && LookAlike(ErasedCell(written_, setup_.ice), target);
    skipped_last_ = target;
    ++skipped_;
    return;
  }
  FlushSkipped(false);
  if (byte == kEsc) {
    losses_.escape_cell = true;
    byte = kEscapeStandIn;
    target.byte = byte;
  }
  ForCell(target);
  AddText(byte);
}

void DisplayWriter::WillControl(unsigned char byte) {
  if (!active_ || in_code_) return;
  if (byte == kCR) {
    EndPendingCr();
    skipped_ = 0;  // the cursor goes back to the row's start
    cr_place_ = Here();
    cr_left_ = floating_ ? setup_.columns - 1 : screen_->cursor_column();
    floating_ = false;
    cr_pending_ = true;
    return;
  }
  if (byte == kLF) {
    // A CR and a LF are a line end of the input's; a LF alone is a line end
    // and a move back to the column, or after a caller's value, a LF.
    bool line_end = cr_pending_;
    cr_pending_ = false;
    // A CR read after a line end leaves the cursor where it was: the LF
    // takes a line end of its own, and what it needs goes after the last.
    if (line_end && line_end_due_)
      EndLine();
    else if (line_end)
      Hold(cr_place_);
    if (line_end || !floating_)
      skipped_ = 0;
    else
      FlushSkipped(false);
    // On the last row it scrolls the screen, and the new row takes the
    // background of now.
    if (row_floating_ || screen_->cursor_row() == setup_.rows - 1)
      ForCell(screen_->Blank(), line_end);
    if (line_end) {
      DueLineEnd();
      return;
    }
    if (!floating_) {
      int column = screen_->cursor_column();
      DueLineEnd();
      Hold(Here());
      if (column > 0) Add(Move("RIGHT", column), false);
      return;
    }
    AddText(byte);
    return;
  }
  EndPendingCr();
  FlushSkipped(false);
  AddText(byte);
}

void DisplayWriter::WillSequence(char final_byte, const std::vector<int>& parameters) {
  if (!active_) FollowCopied(final_byte, parameters);
  if (!active_ || in_code_) return;
  EndPendingCr();
  auto parameter = [&](size_t i) {
    return i < parameters.size() && parameters[i] != 0 ? parameters[i] : 1;
  };
  if (final_byte == 'm') {
    for (int p : parameters)
      losses_.nearest_colours = losses_.nearest_colours || p == 38 || p == 48;
    return;  // colours are written where a character needs them
  }
  FlushSkipped(false);
  int column = screen_->cursor_column();
  switch (final_byte) {
    case 'A': Add(Move("UP", parameter(0))); return;
    case 'B': Add(Move("DOWN", parameter(0))); return;
    case 'C': Add(Move("RIGHT", parameter(0))); return;
    case 'D':
      Add(Move("LEFT", parameter(0)));
      // At the row's start, also for a caller whose value ends further right.
      if (parameter(0) >= (floating_ ? setup_.columns - 1 : column)) floating_ = false;
      return;
    case 'H':
    case 'f':
      GoTo(std::clamp(parameter(0), 1, setup_.rows) - 1,
           std::clamp(parameter(1), 1, setup_.columns) - 1);
      return;
    case 'J':
    case 'K': WriteErase(final_byte, parameters.empty() ? 0 : parameters[0]); return;
    case 's':
      Add("[SAVECSR]");
      saved_floating_ = floating_;
      saved_row_floating_ = row_floating_;
      return;
    case 'u':
      Add("[RESTCSR]");
      RestoreFloating();
      return;
    default:
      // A sequence the screen does not know still ends a pending wrap,
      // which for another caller may be pending where it is not here.
      if (floating_) losses_.fixed_place = true;
      if (screen_->wrap_pending()) Add(Move("RIGHT", 1));
      return;
  }
}

// An erase of the display (J) or of the line (K) in `mode`, with the
// keywords there are.
void DisplayWriter::WriteErase(char final_byte, int mode) {
  int row = screen_->cursor_row(), column = screen_->cursor_column();
  bool display = final_byte == 'J';
  if (display && mode == 2) {
    ForCell(screen_->Blank());
    Add("[CLRSCN]");
    floating_ = row_floating_ = values_shown_ = false;
    return;
  }
  if (floating_ || row_floating_) {
    if (!display && mode == 0) {
      // What it erases is another caller's line as much as this one's.
      ForCell(screen_->Blank());
      Add("[CLREOL]");
      return;
    }
    losses_.fixed_place = true;
  }
  // As the screen erases: from the cursor to the end (0), from the start to
  // the cursor (1), or (any other) all of it; the display's rows below or
  // above the cursor's too.
  int from = mode == 0 ? column : 0;
  int to = mode == 1 ? column + 1 : setup_.columns;
  bool changed = false;
  if (display && mode != 0)
    for (int r = 0; r < row; ++r) changed |= Erase(r, 0, setup_.columns);
  changed |= Erase(row, from, to);
  if (display && mode == 0)
    for (int r = row + 1; r < setup_.rows; ++r) changed |= Erase(r, 0, setup_.columns);
  EndErase(changed, row, column);
}

void DisplayWriter::WillEscape(char byte) {
  // ESC 7 leaves a pending wrap as it is, and its keyword ends it; after a
  // caller's value the wrap may be pending for one caller and not another.
  Place here = ScreenPlace();
  bool saving = byte == '7' && active_ && !in_code_;
  if (saving && floating_) losses_.fixed_place = true;
  if (!saving || !here.wrap) {
    WillSequence(byte == '7' ? 's' : 'u', {});
    return;
  }
  FlushSkipped(false);
  Add("[SAVECSR]" + Redrawn(here.last_cell));
  saved_floating_ = floating_;
  saved_row_floating_ = row_floating_;
}

// A line copied as it is still takes the cursor, and the screen, to where
// they depend on a caller's value, or back.
void DisplayWriter::FollowCopied(char final_byte, const std::vector<int>& parameters) {
  switch (final_byte) {
    case 'H':
    case 'f': floating_ = row_floating_ = false; return;
    case 'J':
      if (!parameters.empty() && parameters[0] == 2)
        floating_ = row_floating_ = values_shown_ = false;
      return;
    case 's':
      saved_floating_ = floating_;
      saved_row_floating_ = row_floating_;
      return;
    case 'u': RestoreFloating(); return;
    default: return;
  }
}

// Back at a place saved after a caller's value, whatever a clear did since:
// what is written there stands where the value put it, the sample caller's.
void DisplayWriter::RestoreFloating() {
  floating_ = saved_floating_;
  row_floating_ = saved_row_floating_;
  values_shown_ = values_shown_ || floating_ || row_floating_;
}

void DisplayWriter::CodeBegins(int number) {
  if (!active_) {
    if (number == kClsKeyword) floating_ = row_floating_ = values_shown_ = false;
    if (IsLetterCodeKeyword(number)) floating_ = row_floating_ = values_shown_ = true;
    return;
  }
  EndPendingCr();
  FlushSkipped(false);
  if (screen_->in_sequence()) losses_.code_in_sequence = true;
  if (number == kFsedit) {
    // Its value goes through as text, the sample caller's.
    losses_.fsedit = true;
    return;
  }
  in_code_ = true;
  if (number == kClsKeyword) {
    ForCell(screen_->Blank());
    floating_ = row_floating_ = values_shown_ = false;
  } else if (number == kPauseKeyword || IsLetterCodeKeyword(number)) {
    // The prompt, or the caller's value, is drawn in the colours of now.
    ForCell(screen_->Drawn('x'));
  }
  Add(Keyword(number));
  if (IsLetterCodeKeyword(number)) floating_ = row_floating_ = values_shown_ = true;
}

void DisplayWriter::CodeEnds() { in_code_ = false; }

// ---- What is written. ----

void DisplayWriter::ForCell(const Cell& target, bool in_this_line) {
  TextAttributes attributes;
  std::string colours = ColoursFor(target, &attributes);
  Add(colours, true, in_this_line);
  written_ = attributes;
}

// The keywords that take the colours written to ones that draw `target`,
// and those colours.
std::string DisplayWriter::ColoursFor(const Cell& target, TextAttributes* attributes) {
  const bool ice = setup_.ice;
  const bool blank = IsBlankByte(target.byte);
  auto gives = [&](const TextAttributes& a) {
    Cell cell = blank ? ErasedCell(a, ice) : DrawnCell(a, ice, target.byte);
    cell.byte = target.byte;
    return LookAlike(cell, target);
  };
  *attributes = written_;
  if (gives(written_)) return {};
  int background = target.background;
  if (background > 7 && !ice) {
    losses_.bright_background = true;
    background &= 7;
  }
  // Both ways of drawing it, plain and reversed. For a blank only its
  // background counts, and the rest stays as it is.
  TextAttributes plain = blank ? written_ : TextAttributes();
  plain.reverse = false;
  TextAttributes reversed = plain;
  reversed.reverse = true;
  plain.background = background & 7;
  reversed.foreground = background & 7;
  if (!blank) {
    plain.foreground = reversed.background = target.foreground & 7;
    plain.bold = reversed.bold = target.foreground > 7;
  }
  bool blink = ice ? background > 7 : (blank ? written_.blink : target.blink);
  plain.blink = reversed.blink = blink;
  std::string a = Colours(written_, plain), b = Colours(written_, reversed);
  bool take_plain = a.size() <= b.size();
  *attributes = take_plain ? plain : reversed;
  return take_plain ? a : b;
}

// Leaves what is written in the attributes the input left, so that a line
// copied next draws in the same colours.
void DisplayWriter::SyncExactly() {
  const TextAttributes& target = screen_->attributes();
  if (written_ == target) return;
  Add(Colours(written_, target), true, /*in_this_line=*/true);
  written_ = target;
}

void DisplayWriter::AddText(unsigned char byte) {
  if (byte == kCloseBracket && text_bracket_ >= 0) {
    // Text that would be a bracketed keyword would be compiled as one: a
    // colour that changes nothing, just before the "]", keeps it text.
    std::string inner;
    for (size_t i = static_cast<size_t>(text_bracket_) + 1; i < pieces_.size(); ++i)
      inner += pieces_[i].source;
    CompileState state;
    state.ansi_enabled = true;
    ShortText code;
    if (TranslateToken(inner, &state, &code))
      Add(std::string(ColourText(30 + written_.foreground)));
  }
  Add(std::string(1, static_cast<char>(byte)), true, false, /*text=*/true);
}

void DisplayWriter::Add(std::string source, bool breakable, bool in_this_line, bool text) {
  if (source.empty()) return;
  if (line_end_due_ && !in_this_line) EndLine();
  const size_t room = kMaxSourceLine - kBreakRoom;
  // Two moves the same way are one: each stops at the screen's edge, and
  // so does their sum.
  std::string_view name;
  int count, last_count;
  if (!text && !pieces_.empty() && MoveOf(source, &name, &count) &&
      MoveOf(pieces_.back().source, &name, &last_count) && count + last_count <= kMaxArgument) {
    std::string merged = Move(std::string(name).c_str(), count + last_count);
    if (length_ - pieces_.back().source.size() + merged.size() <= room) {
      length_ += merged.size() - pieces_.back().source.size();
      pieces_.back().source = std::move(merged);
      return;
    }
  }
  while (length_ + source.size() > room) {
    // What goes on to the next line may be too long for it too; then it is
    // broken in turn, and where there is no place for that, at its end.
    size_t before = length_;
    bool character = text && !IsCursorControl(static_cast<unsigned char>(source[0]));
    Break(character, source.size(), false);
    if (length_ + source.size() > room && length_ >= before) Break(character, source.size(), true);
  }
  Place here = in_this_line ? Here() : ScreenPlace();
  if (emulating_) {
    // Where the moves have got the cursor to, with no wrap pending: each
    // sequence drawn with moves ends one.
    here = Place();
    here.row = at_row_;
    here.column = at_column_;
    here.floating = floating_ || row_floating_;
  }
  Piece piece;
  piece.source = std::move(source);
  piece.row = here.row;
  piece.column = here.column;
  piece.wrap = here.wrap;
  piece.floating = here.floating;
  piece.breakable = breakable;
  piece.text = text;
  piece.character = text && !IsCursorControl(static_cast<unsigned char>(piece.source[0]));
  length_ += piece.source.size();
  pieces_.push_back(std::move(piece));
  RecountBracketFrom(pieces_.size() - 1);
}

void DisplayWriter::RecountBracketFrom(size_t first) {
  for (size_t i = first; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    if (!p.text || p.source[0] == kCloseBracket)
      text_bracket_ = -1;
    else if (p.source[0] == kOpenBracket)
      text_bracket_ = static_cast<int>(i);
  }
}

DisplayWriter::Place DisplayWriter::ScreenPlace() const {
  Place place;
  place.row = screen_->cursor_row();
  place.column = screen_->cursor_column();
  place.wrap = screen_->wrap_pending();
  if (place.wrap) place.last_cell = screen_->At(place.row, place.column);
  place.floating = floating_ || row_floating_;
  return place;
}

DisplayWriter::Place DisplayWriter::Here() const { return held_ ? held_place_ : ScreenPlace(); }

void DisplayWriter::Hold(const Place& place) {
  held_ = true;
  held_place_ = place;
}

bool DisplayWriter::CanBreakBefore(const Piece& piece) const {
  if (!piece.breakable) return false;
  // With the last column written, a line end is the wrap itself, as long as
  // a character comes next.
  return !piece.floating && (!piece.wrap || piece.character);
}

// Where the line is to end, `coming` bytes to go on after it: before the
// latest piece where the cursor's place is known and what goes on fits the
// next line, or else at its end (the pieces' count).
size_t DisplayWriter::BreakAt(const Piece& now, size_t coming, bool at_end) {
  // The first piece of a line is its move back, which no line may end
  // before again.
  size_t first = !pieces_.empty() && !pieces_[0].breakable ? 1 : 0;
  size_t at = pieces_.size();
  if (CanBreakBefore(now)) return at;
  if (at_end) {
    losses_.fixed_place = true;
    return at;
  }
  while (at > first + 1 && !CanBreakBefore(pieces_[at - 1])) --at;
  --at;
  // What goes on must fit on the next line, after its move back.
  size_t rest = 0;
  for (size_t i = at; i < pieces_.size(); ++i) rest += pieces_[i].source.size();
  const size_t kMoveBack = 18;  // "[UP(1)][RIGHT(999)]"
  bool fits = rest + kMoveBack + coming <= kMaxSourceLine - kBreakRoom;
  if (at <= first || !CanBreakBefore(pieces_[at]) || !fits) {
    // Every place in the line follows a caller's value: the line ends
    // here, and goes on at the column the sample caller's value leaves.
    losses_.fixed_place = true;
    at = pieces_.size();
  }
  return at;
}

// A piece at the start of a line, before which it may not end again.
void DisplayWriter::AddFixed(std::string source) {
  Piece p;
  p.source = std::move(source);
  p.breakable = false;
  length_ += p.source.size();
  pieces_.push_back(std::move(p));
}

// Ends the display line at the latest place where the cursor's column is
// known, and begins the next with the move back there; what came after
// goes on in the next line.
void DisplayWriter::Break(bool coming_character, size_t coming, bool at_end) {
  // Where the cursor is now: the screen's, or where a sequence drawn with
  // moves has got it to.
  Place here = Here();
  Piece now;
  now.row = emulating_ ? at_row_ : here.row;
  now.column = emulating_ ? at_column_ : here.column;
  now.wrap = !emulating_ && here.wrap;
  now.floating = here.floating;
  now.character = coming_character;
  size_t at = BreakAt(now, coming, at_end);
  const Piece& place = at == pieces_.size() ? now : pieces_[at];
  int row = place.row, column = place.column;
  bool wrap = at == pieces_.size() ? now.wrap && coming_character : place.wrap;
  // The cursor waits past the last column, and what comes is no character
  // to take the wrap: only drawing that column again brings it back there.
  bool redraw = at == pieces_.size() && now.wrap && !coming_character;
  std::vector<Piece> rest(pieces_.begin() + static_cast<long>(at), pieces_.end());
  pieces_.resize(at);
  // A line that was complete ends as it would have, after what goes on.
  bool due = line_end_due_, held = held_;
  if (player_.more_on()) losses_.more_moved = true;
  // Moved up first, the cursor comes to the start of this row; from the
  // top row it comes to the row below and moves up after.
  if (!wrap && row > 0) pieces_.push_back(Piece{"[UP(1)]"});
  EndLine();
  std::string back;
  if (!wrap && row == 0) back += "[UP(1)]";
  if (!wrap && column > 0) back += Move("RIGHT", column);
  if (!back.empty()) AddFixed(back);
  if (redraw) AddFixed(Redrawn(here.last_cell));
  for (Piece& p : rest) {
    length_ += p.source.size();
    pieces_.push_back(std::move(p));
  }
  line_end_due_ = due;
  held_ = held;
  RecountBracketFrom(0);
}

// What draws `cell` where the cursor is, which leaves it waiting past the
// last column, and leaves the colours written as they were: one piece, no
// place to end a line in.
std::string DisplayWriter::Redrawn(Cell cell) {
  if (cell.byte == kEsc) cell.byte = kEscapeStandIn;
  TextAttributes attributes;
  std::string source = ColoursFor(cell, &attributes);
  // A bracket between keywords could read as one with them.
  bool bracket = cell.byte == kOpenBracket || cell.byte == kCloseBracket;
  std::string no_change(bracket ? ColourText(30 + attributes.foreground) : "");
  source += no_change + static_cast<char>(cell.byte) + no_change;
  return source + Colours(attributes, written_);
}

// The line ends before the next piece; one that was due already ends now,
// an empty line of its own.
void DisplayWriter::DueLineEnd() {
  if (line_end_due_) EndLine();
  line_end_due_ = true;
}

void DisplayWriter::EndLine() {
  std::string source;
  for (const Piece& p : pieces_) source += p.source;
  WriteLine(source);
  pieces_.clear();
  length_ = 0;
  line_end_due_ = false;
  held_ = false;
  text_bracket_ = -1;
}

void DisplayWriter::WriteLine(const std::string& source) {
  std::string display;
  CompileText(source, true, nullptr, nullptr, &display, nullptr);
  if (display.empty()) display = "\r\n";
  out_->Write(display);
}

void DisplayWriter::EndPendingCr() {
  if (!cr_pending_) return;
  cr_pending_ = false;
  // A line that has ended is at the start of a row already.
  if (line_end_due_) return;
  if (row_floating_) {
    // The row depends on a caller's value, and a line end and a move up
    // could scroll, or go past the top: a move left returns as the CR does.
    // At the row's start already, it still ends a pending wrap.
    int left = cr_left_ == 0 && cr_place_.wrap ? 1 : cr_left_;
    for (; left > 0; left -= kMaxArgument) Add(Move("LEFT", left));
    return;
  }
  if (player_.more_on()) losses_.more_moved = true;
  // The CR returns without moving down; a line end moves down too, which a
  // move up undoes, before it on any row but the top (where the screen
  // would not scroll), after it on the top row.
  if (cr_place_.row > 0) {
    Hold(cr_place_);
    Add("[UP(1)]", false, /*in_this_line=*/true);
    --held_place_.row;
    held_place_.wrap = false;
    DueLineEnd();
  } else {
    DueLineEnd();
    Add("[UP(1)]", false);
  }
}

void DisplayWriter::FlushSkipped(bool before_line_end) {
  if (skipped_ == 0) return;
  int count = skipped_;
  skipped_ = 0;
  if (before_line_end) return;
  // Written after the cursor has passed them: no place to end a line.
  emulating_ = true;
  at_row_ = skipped_row_;
  at_column_ = skipped_column_;
  // The last column takes a blank written, so that the next character wraps.
  bool to_end = skipped_column_ + count == setup_.columns;
  int moves = to_end ? count - 1 : count;
  // A few blanks are written where that is shorter than the move, the
  // colours they need with them.
  std::string move = Move("RIGHT", moves);
  size_t sync = skipped_plain_ ? 0 : 7;  // "[RESET]" and the like
  if (moves > 0 && moves <= 4 && sync + static_cast<size_t>(moves) < move.size()) {
    for (int i = 0; i < moves; ++i) {
      ForCell(skipped_last_);
      AddText(' ');
      ++at_column_;
    }
  } else if (moves > 0) {
    Add(Move("RIGHT", moves));
    at_column_ += moves;
  }
  if (to_end) {
    ForCell(skipped_last_);
    AddText(' ');
  }
  emulating_ = false;
}

void DisplayWriter::GoTo(int row, int column) {
  floating_ = row_floating_ = false;
  if (row == 0 && column == 0) {
    Add("[HOME]");
    return;
  }
  int r = std::min(row + 1, kMaxArgument), c = std::min(column + 1, kMaxArgument);
  Add("[GOTOXY(" + std::to_string(r) + "," + std::to_string(c) + ")]");
  if (row + 1 > r) Add(Move("DOWN", row + 1 - r));
  if (column + 1 > c) Add(Move("RIGHT", column + 1 - c));
}

// Erases the cells [from, to) of `row` that do not look as the screen's
// erase leaves them, moving there from where the cursor got to; false when
// none had to be.
bool DisplayWriter::Erase(int row, int from, int to) {
  Cell blank = screen_->Blank();
  int first = from, last = to - 1;
  while (!values_shown_ && first < to && LookAlike(screen_->At(row, first), blank)) ++first;
  while (!values_shown_ && last >= first && LookAlike(screen_->At(row, last), blank)) --last;
  if (first > last) return false;
  if (!emulating_) {
    emulating_ = true;
    at_row_ = screen_->cursor_row();
    at_column_ = screen_->cursor_column();
  }
  MoveTo(row, first);
  ForCell(blank);
  if (to == setup_.columns) {
    Add("[CLREOL]");
  } else {
    for (int c = first; c <= last; ++c) {
      AddText(' ');
      ++at_column_;
    }
  }
  return true;
}

void DisplayWriter::EndErase(bool changed, int row, int column) {
  if (changed) {
    MoveTo(row, column);
    emulating_ = false;
  } else if (screen_->wrap_pending()) {
    Add(Move("RIGHT", 1));  // the sequence ends a pending wrap
  }
}

void DisplayWriter::MoveTo(int row, int column) {
  if (column != at_column_ && floating_) losses_.fixed_place = true;
  int from_row = at_row_, from_column = at_column_;
  // Each move is where the cursor has got to, should the line end there.
  if (row != from_row) {
    Add(Move(row < from_row ? "UP" : "DOWN", std::abs(row - from_row)));
    at_row_ = row;
  }
  if (column != from_column) {
    Add(Move(column < from_column ? "LEFT" : "RIGHT", std::abs(column - from_column)));
    at_column_ = column;
  }
}
