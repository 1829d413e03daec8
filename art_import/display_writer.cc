#include "art_import/display_writer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/text_sink.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_state.h"
#include "compiler/keyword_translation.h"
#include "decompiler/decompile_lines.h"
#include "screen/terminal_difference.h"
#include "vocab/colours.h"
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
// The handlers below translate what the screen is about to do into the
// changes of the writer's parts: what is known of the cursor for any caller
// (note [cursor knowledge]), the blanks passed over (note [skipped blanks]),
// the colours written, and the line being built, which is broken where it
// grows too long (note [line breaks]). A line end counts as a line feed for
// the BBS's MORE prompt, so where a row takes more lines than before, MORE
// stops may come elsewhere; the writer's own screen does not prompt for
// MORE, and the rows where the prompts of the two files differ are reported
// instead (note [MORE stops]).
//
// note [full rows]
// The input is read as one kind of terminal shows it, and the file written
// shows the same on every kind. They part where a character fills a row:
// DOS's console (and a canvas) takes the cursor to the next row at once, a
// VT100 and a BBS caller's terminal keep it on the character until the next
// one comes. So after a character in the last column only the next row's
// first character, which every kind draws at the start of the next row,
// and colours, which move no cursor, are written as they come; before any
// other piece (a line end, a move, an erase, a tab) an absolute move puts
// the cursor where the terminal read has it. In the bottom-right cell DOS's
// console has scrolled the screen and the others have not: there a blank on
// black is written at the start of the next row, which scrolls the others
// too, in a row that every kind brings in black, and then the absolute move
// takes the cursor back to that row's start.
//
// The other bytes that kinds draw otherwise are written as what the
// terminal read does with them: a TAB as the blanks it paints or the move
// it makes, a NUL as a blank or not at all, a clear of the screen with the
// cursor put where that terminal leaves it, and a row that a line feed
// scrolls in as black, as DOS's console brings it in.

namespace {

constexpr size_t kMaxCopiedLine = Line::kMax;

// The characters the writer cannot write: those of the bytes that the BBS
// or a terminal reads as a code or a move (ESC, shown as the PC's arrow
// inside a sequence; on a canvas, the BBS's codes and backspace). The
// triangle pointing left stands for each.
constexpr unsigned char kCodeStandIn = 0x11;

bool WritableAsItself(unsigned char byte) {
  const char b = static_cast<char>(byte);
  return !IsCodeByte(b) && !IsCursorControl(byte) && b != kCtrlZ;
}

class NoPresenter : public Presenter {
 public:
  void FileBegins(std::string_view) override {}
  void RowScrolled(const ScreenRow&) override {}
  void Marked(const Mark&) override {}
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen&, ScreenEnd) override {}
  void FileEnds() override {}
};

// Whether a line of the input comes back through UNKORVA and KORVA /a as it
// is, with a source line that a sysop may add to without its being broken,
// so that it can be copied.
bool ComesBack(const std::string& line) {
  std::string display = line + "\r\n";
  std::string source, again;
  DecompileText(display, &source, nullptr);
  if (source.size() > kLongSourceLine + 2) return false;
  CompileText(source, true, nullptr, nullptr, &again, nullptr);
  return again == display;
}

// DEL, drawn as a house.
constexpr char kDel = 127;

// PabloDraw's RGB colour, ESC [ ... t.
constexpr char kPabloColour = 't';

// Whether a parameter of the colour sequence sets the same on every kind
// of terminal: not reverse video, which DOS's console draws black on grey,
// nor the default colours, which it reads past.
bool SetsColoursAlike(int p) {
  return p == kSgrReset || p == kSgrBold || p == kSgrBlink ||
         (p >= kSgrForeground && p < kSgrDefaultForeground) ||
         (p >= kSgrBackground && p < kSgrDefaultBackground);
}

// Whether the blank that an erase, or a scroll, leaves is black after the
// colour parameter `p`, as it was before when `black`; reverse video, and
// blink with iCE colours, count as not black.
bool ErasesBlackAfter(int p, bool black, bool ice) {
  if (p == kSgrReset) return true;
  // With iCE colours a blink that is on still brightens black.
  if (p == kSgrDefaultBackground || p == kSgrBackground) return black || !ice;
  if (p > kSgrBackground && p < kSgrDefaultBackground) return false;
  if (p == kSgrReverse || (p == kSgrBlink && ice)) return false;
  return black;
}

// Whether a line of the input, begun at the start of a row in colours that
// erase black when `black`, shows the same on every kind of terminal, so
// that it can be copied: text and the BBS's codes that stop short of the
// last column (see note [full rows]), and colours that every kind sets
// alike; where its line end `scrolls`, in colours that erase black, the
// row that every kind brings in then. On a terminal `reading` that draws
// the BBS's codes, they are no codes.
bool ShowsAlikeEverywhere(std::string_view line, int columns, bool black, bool ice, bool scrolls,
                          const CallerProfile& profile, const TerminalRules& reading) {
  const bool codes_drawn = reading.bbs_codes == TerminalRules::BbsCodes::kDrawn;
  int column = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char byte = line[i];
    if (byte == kEsc) {
      if (i + 1 >= line.size() || line[i + 1] != '[') return false;
      int p = 0;
      for (i += 2; i < line.size() && line[i] != 'm'; ++i) {
        if (line[i] == ';') {
          if (!SetsColoursAlike(p)) return false;
          black = ErasesBlackAfter(p, black, ice);
          p = 0;
        } else if (IsDigit(line[i]) && p < 1000) {
          p = p * 10 + (line[i] - '0');
        } else {
          return false;
        }
      }
      if (i == line.size() || !SetsColoursAlike(p)) return false;
      black = ErasesBlackAfter(p, black, ice);
    } else if (codes_drawn && byte != kEsc && IsCodeByte(byte)) {
      return false;
    } else if ((byte == kCtrlF || byte == kCtrlK) && i + 1 < line.size()) {
      column += static_cast<int>(profile.Value(FindLetterCode(byte, line[++i])).size());
    } else if (byte == kCtrlL) {
      column = 0;
    } else if (byte == kCtrlA) {
      // PAUSE's prompt is drawn where the cursor is, and taken away again.
      if (column + static_cast<int>(std::string_view(kPausePrompt).size()) >= columns) return false;
    } else if (IsCodeByte(byte)) {
      continue;
    } else if (static_cast<unsigned char>(byte) < ' ' || byte == kDel) {
      return false;
    } else {
      ++column;
    }
  }
  return column < columns && (black || !scrolls);
}

}  // namespace

DisplayWriter::DisplayWriter(const ScreenSetup& setup, const CallerProfile* profile, TextSink* out,
                             const TerminalRules& reading)
    : setup_(setup),
      profile_(profile),
      out_(out),
      presenter_(new NoPresenter),
      player_(profile, setup.columns, setup.rows, presenter_, setup.ice, reading),
      screen_(player_.screen()),
      colours_(setup.ice),
      more_stops_(setup, profile, reading) {
  player_.set_more_prompts(false);
  player_.set_code_observer(this);
  screen_->set_observer(this);
  const ScreenSetup assumed;
  if (setup.columns != assumed.columns || setup.rows != assumed.rows)
    on_default_screen_ =
        std::make_unique<TerminalComparison>(profile, assumed, kDosTerminal, kVt100Terminal);
}

DisplayWriter::~DisplayWriter() { delete presenter_; }

// ---- The input, line by line, as the line reader splits it. ----

void DisplayWriter::Write(std::string_view bytes) {
  if (!ended_) more_stops_.InputPlayed(bytes);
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
    input_line_ += c;
    // No line this long comes back: it is written anew as it is read.
    if (input_line_.size() > kMaxCopiedLine && (!input_long_ || input_line_.size() >= 4096)) {
      if (!input_long_) StartLine(false);
      input_long_ = true;
      player_.Play(input_line_);
      input_line_.clear();
    }
  }
}

void DisplayWriter::Finish() {
  if (after_cr_) {
    after_cr_ = false;
    TakeLine(LineEnd::kCr);
  } else if (!input_line_.empty() || input_long_) {
    TakeLine(LineEnd::kNone);
  }
  ForgetSkippedBlanks();
  EndPendingCr();
  EndLastLine();
  losses_.more_rows = more_stops_.Finish(losses_.picture_kept());
  losses_.more_moved = !losses_.more_rows.empty();
  TerminalDifference difference;
  if (on_default_screen_ && on_default_screen_->Finish(&difference)) {
    losses_.parts_on_default_screen = true;
    losses_.screen_columns = setup_.columns;
    losses_.screen_rows = setup_.rows;
  }
}

void DisplayWriter::EndLastLine() {
  if (line_.empty() && !line_.end_due()) return;
  // Moves after the last line end draw nothing, and a line end of their own
  // would be one more line feed, before which MORE may stop.
  if (!line_.end_due() && line_.OnlyMoves()) return;
  // The last line had no line end of its own; the one it gets must not
  // scroll the screen, also where a caller's value moves the row.
  if (!line_.end_due() && (cursor_.row_floats() || screen_->cursor_row() == setup_.rows - 1))
    AddMove(kUp, 1);
  EndLine();
}

void DisplayWriter::StartLine(bool copy) {
  EndPendingCr();
  if (copy && (!line_.empty() || line_.end_due())) {
    SyncExactly();
    EndLine();
  }
  active_ = !copy;
}

void DisplayWriter::TakeLine(LineEnd end) {
  static const char kEnds[][3] = {"", "\r\n", "\r"};
  const char* terminator = kEnds[static_cast<int>(end)];
  if (!input_long_ && end == LineEnd::kCrLf && CanCopy()) {
    StartLine(true);
    Emit(input_line_ + "\r\n");
    player_.Play(input_line_);
    // A code's first byte last takes the line end's CR for its letter: the
    // cursor does not go back, and stays where a caller's value left it.
    bool returns = !player_.awaiting_letter();
    player_.Play("\r\n");
    colours_.Changed(screen_->attributes());
    if (returns) cursor_.Returned();
    ++lines_copied_;
  } else {
    if (!input_long_) StartLine(false);
    player_.Play(input_line_ + terminator);
    ++lines_anew_;
  }
  input_line_.clear();
  input_long_ = false;
}

// A line is copied when it comes back as it is and what is written so far
// can be left in the state the input left the screen in.
bool DisplayWriter::CanCopy() const {
  // A line copied as it is begins where the last one left the cursor: at
  // the start of a row, after a line end of the input's own. A CR alone on
  // the top row is followed by a line end and a move back up, which would
  // come before it.
  bool at_start = cr_.pending && !line_.end_due() ? cr_.place.row > 0 && !cursor_.row_floats()
                                                  : line_.empty() || line_.end_due();
  // Nor can it begin inside an escape sequence, which the written file
  // never leaves open, or after blanks passed over and not yet written.
  if (!at_start || screen_->in_sequence() || !skipped_.empty()) return false;
  const TextAttributes& a = screen_->attributes();
  if (a.foreground > 7 || a.background > 7 || a.reverse || a.conceal) return false;
  // The colours it begins in are written before the line end that is due,
  // which scrolls the screen in them from the last row.
  bool scrolls = line_.end_due() && (cursor_.row_floats() || WrittenPlace().row == setup_.rows - 1);
  if (scrolls && !colours_.ErasesAs(ErasedCell(a, setup_.ice))) return false;
  // Every kind brings in a black row where DOS's console does.
  const bool black = ErasedCell(a, setup_.ice).background == 0;
  if (scrolls && !black) return false;
  // Its own line end, from the row under the last or further down.
  bool own_end_scrolls = cursor_.row_floats() || WrittenPlace().row >= setup_.rows - 2;
  if (!ShowsAlikeEverywhere(input_line_, setup_.columns, black, setup_.ice, own_end_scrolls,
                            *profile_, screen_->rules()))
    return false;
  return ComesBack(input_line_);
}

// ---- What the screen does, in the vocabulary's terms. ----

void DisplayWriter::WillPut(unsigned char byte) {
  if (active_ && in_code_) {
    // A value that goes on past the bottom-right cell scrolls the screen:
    // the BBS's terminal brings the new row in on the background of now.
    if (value_filled_row_ == setup_.rows - 1 && screen_->Blank().background != 0)
      losses_.value_scrolls_coloured = true;
    const bool fills = screen_->cursor_column() == setup_.columns - 1;
    value_filled_row_ = fills ? screen_->cursor_row() : -1;
    return;
  }
  if (!active_) return;
  EndPendingCr();
  Cell target = screen_->Drawn(byte);
  // Concealed, the character shows as the blank it is drawn as.
  byte = target.byte;
  if (PassedOver(byte, target)) return;
  WriteSkippedBlanks();
  EndFullRow(Coming::kCharacter);  // before the colours it is drawn in
  // A control byte drawn as its glyph shows nothing on xterm or tmux; a NUL
  // drawn shows as a blank, which a space is on every kind.
  if (!WritableAsItself(byte)) {
    (byte == kEsc ? losses_.escape_cell : losses_.code_glyph) = true;
    byte = kCodeStandIn;
    target.byte = byte;
  } else if ((byte < ' ' && byte != 0) || byte == kDel) {
    losses_.control_glyphs = true;
  }
  if (byte == 0) byte = ' ';
  AddColoursFor(target);
  AddText(byte);
}

// A blank that the screen already shows is passed over, not written: see
// note [skipped blanks].
bool DisplayWriter::PassedOver(unsigned char byte, const Cell& target) {
  int row = screen_->cursor_row(), column = screen_->cursor_column();
  if (screen_->wrap_pending() || cursor_.values_shown() || !IsBlankByte(byte) ||
      !LookAlike(screen_->At(row, column), target) || !skipped_.Continues(row, column))
    return false;
  skipped_.Skipped(row, column, target, colours_.ErasesAs(target));
  return true;
}

void DisplayWriter::WillControl(unsigned char byte) {
  if (!active_ || in_code_) return;
  // On a canvas LF is a new line, as CR LF is.
  if (byte == kLF && screen_->rules().line_feed == TerminalRules::LineFeed::kNewLine &&
      !cr_.pending)
    WillControl(kCR);
  if (byte == kTab) {
    WriteTab();
    return;
  }
  if (byte == kCR) {
    EndPendingCr();
    ForgetSkippedBlanks();  // the cursor goes back to the row's start
    cr_.place = WrittenPlace();
    cr_.left = cursor_.FurthestColumn(screen_->cursor_column(), setup_.columns);
    cursor_.Returned();
    cr_.pending = true;
    return;
  }
  if (byte == kLF) {
    // A CR and a LF are a line end of the input's; a LF alone is a line end
    // and a move back to the column, or after a caller's value, a LF.
    bool line_end = cr_.pending;
    cr_.pending = false;
    // A CR read after a line end leaves the cursor where it was: the LF
    // takes a line end of its own, and what it needs goes after the last.
    if (line_end && line_.end_due())
      EndLine();
    else if (line_end)
      line_.Held(cr_.place);
    if (line_end || !cursor_.column_floats())
      ForgetSkippedBlanks();
    else
      WriteSkippedBlanks();
    // On the last row it scrolls the screen: see note [full rows].
    if (cursor_.row_floats() || screen_->cursor_row() == setup_.rows - 1)
      AddColoursFor(RowScrolledIn());
    if (line_end) {
      DueLineEnd();
      return;
    }
    if (!cursor_.column_floats()) {
      int column = screen_->cursor_column();
      DueLineEnd();
      line_.Held(WrittenPlace());
      if (column > 0) AddLineEndMove(kRight, column);
      if (screen_->wrap_pending() &&
          screen_->rules().line_feed == TerminalRules::LineFeed::kDownKeepingWrap)
        KeepWrapBelow();
      return;
    }
    AddText(byte);
    return;
  }
  EndPendingCr();
  WriteSkippedBlanks();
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
    // A terminal that reads them past shows no colour of them to lose.
    bool read =
        screen_->rules().extended_colours != TerminalRules::ExtendedColours::kEachParameterAlone;
    for (int p : parameters)
      losses_.nearest_colours =
          losses_.nearest_colours ||
          (read && (p == kSgrExtendedForeground || p == kSgrExtendedBackground));
    return;  // colours are written where a character needs them
  }
  if (final_byte == kPabloColour &&
      screen_->rules().pablo_colours != TerminalRules::PabloColours::kIgnored) {
    losses_.nearest_colours = true;
    return;
  }
  WriteSkippedBlanks();
  int column = screen_->cursor_column();
  switch (final_byte) {
    case 'A': AddMove(kUp, parameter(0)); return;
    case 'B': AddMove(kDown, parameter(0)); return;
    case 'C': AddMove(kRight, parameter(0)); return;
    case 'D':
      AddMove(kLeft, parameter(0));
      // At the row's start, also for a caller whose value ends further right.
      if (parameter(0) >= cursor_.FurthestColumn(column, setup_.columns)) cursor_.Returned();
      return;
    case 'H':
    case 'f':
      GoTo(std::clamp(parameter(0), 1, setup_.rows) - 1,
           std::clamp(parameter(1), 1, setup_.columns) - 1);
      return;
    case 'J':
    case 'K': WriteErase(final_byte, parameters.empty() ? 0 : parameters[0]); return;
    case 's':
      AddKeyword(KeywordText(kSaveCsrKeyword));
      cursor_.Saved();
      return;
    case 'u':
      AddKeyword(KeywordText(kRestCsrKeyword));
      cursor_.Restored();
      return;
    default:
      // A sequence the screen does not know still ends a pending wrap,
      // which for another caller may be pending where it is not here.
      if (cursor_.column_floats()) losses_.fixed_place = true;
      if (screen_->wrap_pending()) AddMove(kRight, 1);
      return;
  }
}

// An erase of the display (J) or of the line (K) in `mode`, as the terminal
// read does it, with the keywords there are.
void DisplayWriter::WriteErase(char final_byte, int mode) {
  int row = screen_->cursor_row(), column = screen_->cursor_column();
  bool display = final_byte == 'J';
  mode = screen_->ErasedMode(final_byte, mode);
  if (mode < 0) {
    EndErase(false, row, column);
    return;
  }
  if (display && mode == 2) {
    // The cursor goes home, or stays, as the terminal read has it; every
    // kind goes to a place given.
    bool homes = screen_->rules().clear_screen != TerminalRules::ClearScreen::kClearsInPlace;
    if (!homes && cursor_.floats()) losses_.fixed_place = true;
    // A canvas shows the page after it alone; every other kind each screen.
    if (screen_->rules().clear_screen == TerminalRules::ClearScreen::kStartsPageAnew &&
        !screen_->LooksCleared())
      losses_.pages_before_clear = true;
    AddColoursFor(screen_->Blank());
    AddKeyword(KeywordText(kClrScnKeyword));
    cursor_.Cleared();
    GoTo(homes ? 0 : row, homes ? 0 : column);
    return;
  }
  if (cursor_.floats()) {
    if (!display && mode == 0) {
      // What it erases is another caller's line as much as this one's.
      AddColoursFor(screen_->Blank());
      AddKeyword(KeywordText(kClrEolKeyword));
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

// Erases the cells [from, to) of `row` that do not look as the screen's
// erase leaves them, moving there from where the cursor got to; false when
// none had to be. Where values are shown, every cell is erased: another
// caller's screen holds other cells there (see note [cursor knowledge]).
bool DisplayWriter::Erase(int row, int from, int to) {
  Cell blank = screen_->Blank();
  const bool trimmed = !cursor_.values_shown();
  int first = from, last = to - 1;
  while (trimmed && first < to && LookAlike(screen_->At(row, first), blank)) ++first;
  while (trimmed && last >= first && LookAlike(screen_->At(row, last), blank)) --last;
  if (first > last) return false;
  if (!drawn_.drawing()) drawn_.Began(screen_->cursor_row(), screen_->cursor_column());
  MoveTo(row, first);
  AddColoursFor(blank);
  if (to == setup_.columns) {
    AddKeyword(KeywordText(kClrEolKeyword));
  } else {
    for (int c = first; c <= last; ++c) {
      AddText(' ');
      drawn_.Moved(0, 1);
    }
  }
  return true;
}

void DisplayWriter::EndErase(bool changed, int row, int column) {
  if (changed) {
    MoveTo(row, column);
    drawn_.Ended();
  } else if (screen_->wrap_pending()) {
    AddMove(kRight, 1);  // the sequence ends a pending wrap
  }
}

void DisplayWriter::MoveTo(int row, int column) {
  if (column != drawn_.column() && cursor_.column_floats()) losses_.fixed_place = true;
  // Each move is where the cursor has got to, should the line end there.
  if (int rows = row - drawn_.row(); rows != 0) {
    AddMove(rows < 0 ? kUp : kDown, std::abs(rows));
    drawn_.Moved(rows, 0);
  }
  if (int columns = column - drawn_.column(); columns != 0) {
    AddMove(columns < 0 ? kLeft : kRight, std::abs(columns));
    drawn_.Moved(0, columns);
  }
}

void DisplayWriter::GoTo(int row, int column) {
  cursor_.Positioned();
  if (row == 0 && column == 0) {
    AddKeyword(KeywordText(kHomeKeyword));
    return;
  }
  int r = std::min(row + 1, kMaxArgument), c = std::min(column + 1, kMaxArgument);
  AddKeyword(GotoxyText(r, c));
  if (row + 1 > r) AddMove(kDown, row + 1 - r);
  if (column + 1 > c) AddMove(kRight, column + 1 - c);
}

void DisplayWriter::WillEscape(char byte) {
  // ESC 7 leaves a pending wrap as it is, and its keyword ends it; after a
  // caller's value the wrap may be pending for one caller and not another.
  Place here = ScreenPlace();
  bool saving = byte == '7' && active_ && !in_code_;
  if (saving && cursor_.column_floats()) losses_.fixed_place = true;
  if (!saving || !here.wrap) {
    WillSequence(byte == '7' ? 's' : 'u', {});
    return;
  }
  WriteSkippedBlanks();
  EndFullRow(Coming::kOther);
  Piece saved = Piece::Keyword(std::string(KeywordText(kSaveCsrKeyword)) + Redrawn(here.last_cell));
  saved.fills_row = true;
  Append(std::move(saved));
  full_row_ = {true, here.row, here.floating};
  cursor_.Saved();
}

// A line copied as it is still takes the cursor, and the screen, to where
// they depend on a caller's value, or back.
void DisplayWriter::FollowCopied(char final_byte, const std::vector<int>& parameters) {
  switch (final_byte) {
    case 'H':
    case 'f': cursor_.Positioned(); return;
    case 'J':
      if (screen_->ErasedMode('J', parameters.empty() ? 0 : parameters[0]) == 2) cursor_.Cleared();
      return;
    case 's': cursor_.Saved(); return;
    case 'u': cursor_.Restored(); return;
    default: return;
  }
}

void DisplayWriter::CodeBegins(int number) {
  // The prompt is the BBS's, drawn where the cursor is and taken away with
  // backspaces, which from the next row do not reach it.
  if (number == kPauseKeyword &&
      (cursor_.column_floats() ||
       screen_->cursor_column() + static_cast<int>(std::string_view(kPausePrompt).size()) >=
           setup_.columns))
    losses_.pause_wraps = true;
  if (!active_) {
    if (number == kClsKeyword) cursor_.Cleared();
    if (IsLetterCodeKeyword(number)) cursor_.ValueShown();
    return;
  }
  EndPendingCr();
  WriteSkippedBlanks();
  if (screen_->in_sequence()) losses_.code_in_sequence = true;
  if (number == kFseditKeyword) {
    // Its value goes through as text, the sample caller's.
    losses_.fsedit = true;
    return;
  }
  in_code_ = true;
  // The prompt, or the caller's value, takes a full row's wrap as any
  // character does; the codes that draw nothing leave it waiting.
  const bool draws = number == kPauseKeyword || IsLetterCodeKeyword(number);
  if (draws) EndFullRow(Coming::kCharacter);
  if (number == kClsKeyword) {
    AddColoursFor(screen_->Blank());
    cursor_.Cleared();
  } else if (draws) {
    // The prompt, or the caller's value, is drawn in the colours of now.
    AddColoursFor(screen_->Drawn('x'));
  }
  Piece code = Piece::Keyword(std::string(KeywordText(number)));
  code.still = !draws && number != kClsKeyword;
  Append(std::move(code));
  if (IsLetterCodeKeyword(number)) cursor_.ValueShown();
}

void DisplayWriter::CodeEnds() {
  in_code_ = false;
  // A caller's value that ends in the last column leaves a full row, as a
  // character there does: what follows is written as after one.
  if (value_filled_row_ >= 0) full_row_ = {true, value_filled_row_, true};
  value_filled_row_ = -1;
}

void DisplayWriter::WriteSkippedBlanks() {
  if (skipped_.empty()) return;
  SkippedBlanks::Run run = skipped_.Taken();
  // Written after the cursor has passed them: no place to end a line.
  drawn_.Began(run.row, run.column);
  // The last column takes a blank written, so that the next character wraps.
  bool to_end = run.column + run.count == setup_.columns;
  int moves = to_end ? run.count - 1 : run.count;
  // A few blanks are written where that is shorter than the move, the
  // colours they need with them.
  size_t colours = run.plain ? 0 : ColourText(kSgrReset).size();  // and the like
  if (moves > 0 && moves <= 4 &&
      colours + static_cast<size_t>(moves) < MoveText(kRight, moves).size()) {
    for (int i = 0; i < moves; ++i) {
      AddColoursFor(run.last);
      AddText(' ');
      drawn_.Moved(0, 1);
    }
  } else if (moves > 0) {
    AddMove(kRight, moves);
    drawn_.Moved(0, moves);
  }
  if (to_end) {
    AddColoursFor(run.last);
    AddText(' ');
  }
  drawn_.Ended();
}

// Blanks passed over that what comes next puts the cursor in the place of:
// but where they fill the row on a terminal that wraps at once, which takes
// the cursor to the next row, so that they are written.
void DisplayWriter::ForgetSkippedBlanks() {
  if (skipped_.FillsRow(setup_.columns) &&
      screen_->rules().last_column == TerminalRules::LastColumn::kWrapsAtOnce)
    WriteSkippedBlanks();
  else
    skipped_.Forgotten();
}

// A TAB as the terminal read does it: see note [full rows].
void DisplayWriter::WriteTab() {
  switch (screen_->rules().tab) {
    case TerminalRules::Tab::kPaintsToNextStop:
      // Its blanks are heard as characters, as many as the sample caller's
      // place takes to the next stop.
      if (cursor_.column_floats()) losses_.fixed_place = true;
      return;
    case TerminalRules::Tab::kToNextStop:
    case TerminalRules::Tab::kEightOn: {
      EndPendingCr();
      WriteSkippedBlanks();
      // A wrap pending stays so, as the terminal read leaves it.
      if (screen_->wrap_pending()) return;
      int column = screen_->cursor_column(), stop = screen_->TabStop(column);
      if (stop == column) return;
      if (cursor_.column_floats()) losses_.fixed_place = true;
      AddMove(kRight, stop - column);
      return;
    }
  }
}

// The blank row that a line feed brings in at the bottom: black on every
// kind of terminal when it is written so; where the terminal read brings
// it in on another background, that is lost.
Cell DisplayWriter::RowScrolledIn() {
  if (screen_->rules().new_row != TerminalRules::NewRow::kBlack && screen_->Blank().background != 0)
    losses_.coloured_new_row = true;
  return Cell();
}

// A LF that keeps a wrap pending, as a VT100's does, after the line end and
// the move back to the last column: that column drawn again, so that the
// next character wraps.
void DisplayWriter::KeepWrapBelow() {
  int row = screen_->cursor_row();
  Cell below = row + 1 < setup_.rows ? screen_->At(row + 1, setup_.columns - 1) : RowScrolledIn();
  Piece again = Piece::Keyword(Redrawn(below));
  again.breakable = false;
  again.fills_row = true;
  Append(std::move(again));
  full_row_ = {true, std::min(row + 1, setup_.rows - 1), cursor_.floats()};
}

// see note [full rows]
void DisplayWriter::EndFullRow(Coming coming) {
  if (!full_row_.written) return;
  // A line end due comes first.
  if (line_.end_due()) coming = Coming::kOther;
  const bool corner = full_row_.row == setup_.rows - 1;
  const bool at_once = screen_->rules().last_column == TerminalRules::LastColumn::kWrapsAtOnce;
  // In the corner, whether the terminal read has scrolled, or is about to
  // for the character that comes; where it waits, the colours for that
  // character wait too.
  const bool scrolled = corner && (at_once || coming == Coming::kCharacter);
  if (corner && !scrolled && coming == Coming::kStill) return;
  if (!corner && coming != Coming::kOther) {
    // A character takes the cursor to the next row on every kind.
    if (coming == Coming::kCharacter) full_row_.written = false;
    return;
  }
  full_row_.written = false;
  if (full_row_.floating) losses_.fixed_place = true;
  std::string source;
  if (scrolled && setup_.columns == 1) {
    // The blank would fill the corner again, and scroll DOS's console once
    // more: on a screen one column wide no byte scrolls the others alone.
    losses_.corner_scrolls = true;
    source = GotoxyText(std::min(setup_.rows, kMaxArgument), 1);
  } else if (scrolled) {
    TextAttributes attributes;
    source = colours_.To(Cell(), &attributes, &losses_.bright_background) + " ";
    colours_.Changed(attributes);
    source += GotoxyText(std::min(setup_.rows, kMaxArgument), 1);
  } else if (at_once) {
    source = GotoxyText(std::min(full_row_.row + 2, kMaxArgument), 1);
  } else {
    // DOS's console has scrolled, and no other kind can follow it there.
    if (corner) losses_.corner_scrolls = true;
    source = GotoxyText(std::min(full_row_.row + 1, kMaxArgument),
                        std::min(setup_.columns, kMaxArgument));
  }
  Piece place = Piece::Keyword(std::move(source));
  place.breakable = false;
  PlacePiece(std::move(place));
  cursor_.Positioned();
}

void DisplayWriter::EndPendingCr() {
  if (!cr_.pending) return;
  cr_.pending = false;
  // A line that has ended is at the start of a row already.
  if (line_.end_due()) return;
  if (cursor_.row_floats()) {
    // The row depends on a caller's value, and a line end and a move up
    // could scroll, or go past the top: a move left returns as the CR does.
    // At the row's start already, it still ends a pending wrap.
    int left = cr_.left == 0 && cr_.place.wrap ? 1 : cr_.left;
    for (; left > 0; left -= kMaxArgument) AddMove(kLeft, left);
    return;
  }
  // The CR returns without moving down; a line end moves down too, which a
  // move up undoes, before it on any row but the top (where the screen
  // would not scroll), after it on the top row.
  if (cr_.place.row > 0) {
    // The move stands where the CR was read; what goes before the line end
    // after it, a row up.
    line_.Held(cr_.place);
    AddLineEndMove(kUp, 1);
    Place above = cr_.place;
    --above.row;
    above.wrap = false;
    line_.Held(above);
    DueLineEnd();
  } else {
    DueLineEnd();
    AddLineEndMove(kUp, 1);
  }
}

// The line ends before the next piece; one that was due already ends now,
// an empty line of its own.
void DisplayWriter::DueLineEnd() {
  if (line_.end_due()) EndLine();
  line_.EndDue();
}

// ---- What is written. ----

void DisplayWriter::AddKeyword(std::string_view source) {
  Append(Piece::Keyword(std::string(source)));
}

void DisplayWriter::AddMove(int move, int count) { Append(Piece::Move(move, count)); }

void DisplayWriter::AddLineEndMove(int move, int count) {
  Piece piece = Piece::Move(move, count);
  piece.breakable = false;
  Append(std::move(piece));
}

void DisplayWriter::AddText(unsigned char byte) {
  EndFullRow(IsCursorControl(byte) ? Coming::kOther : Coming::kCharacter);
  std::string inner;
  if (byte == kCloseBracket && line_.TextInBracket(&inner)) {
    // Text that would be a bracketed keyword would be compiled as one: a
    // colour that changes nothing, just before the "]", keeps it text.
    CompileState state;
    state.ansi_enabled = true;
    ShortText code;
    if (TranslateToken(inner, &state, &code))
      Append(Piece::Colour(std::string(UnchangedColour(colours_.attributes()))));
  }
  Append(Piece::Text(byte));
}

void DisplayWriter::AddColoursFor(const Cell& target) {
  EndFullRow(Coming::kStill);
  TextAttributes attributes;
  std::string keywords = colours_.To(target, &attributes, &losses_.bright_background);
  Append(Piece::Colour(std::move(keywords)));
  colours_.Changed(attributes);
}

// Leaves what is written in the attributes the input left, so that a line
// copied next draws in the same colours: before the line end that is due,
// if one is.
void DisplayWriter::SyncExactly() {
  EndFullRow(Coming::kStill);
  const TextAttributes& target = screen_->attributes();
  if (colours_.attributes() == target) return;
  PlacePiece(Piece::Colour(ColourKeywords(colours_.attributes(), target)));
  colours_.Changed(target);
}

void DisplayWriter::Append(Piece piece) {
  if (piece.source.empty()) return;
  EndFullRow(piece.character ? Coming::kCharacter : piece.still ? Coming::kStill : Coming::kOther);
  if (line_.end_due()) EndLine();
  PlacePiece(std::move(piece));
}

// Puts `piece` in the line where the cursor of what is written stands,
// breaking the line first where it would grow too long.
void DisplayWriter::PlacePiece(Piece piece) {
  if (piece.source.empty() || line_.MoveMerged(piece)) return;
  const size_t size = piece.source.size();
  while (!line_.Fits(size)) {
    // What goes on to the next line may be too long for it too; then it is
    // broken in turn, and where there is no place for that, at its end.
    size_t before = line_.length();
    Break(piece.character, size, false);
    if (!line_.Fits(size) && line_.length() >= before) Break(piece.character, size, true);
  }
  piece.at = WrittenPlace();
  if (piece.character && !piece.at.wrap && piece.at.column == setup_.columns - 1) {
    piece.fills_row = true;
    full_row_ = {true, piece.at.row, piece.at.floating};
  }
  line_.Appended(std::move(piece));
}

// Ends the display line at the latest place where the cursor's column is
// known, and begins the next with the move back there: see note [line
// breaks].
void DisplayWriter::Break(bool coming_character, size_t coming, bool at_end) {
  Piece now;
  now.at = WrittenPlace();
  now.character = coming_character;
  bool at_sample_place = false;
  size_t at = line_.BreakPlace(now, coming, at_end, &at_sample_place);
  if (at_sample_place) losses_.fixed_place = true;
  // The cursor waits past the last column, and what comes is no character
  // to take the wrap: only drawing that column again brings it back there.
  std::string redrawn;
  if (at == line_.pieces().size() && now.at.wrap && !coming_character)
    redrawn = Redrawn(now.at.last_cell);
  WriteLine(line_.BrokenAt(at, now, redrawn));
  if (!redrawn.empty()) full_row_ = {true, now.at.row, now.at.floating};
}

// What draws `cell` where the cursor is, which leaves it waiting past the
// last column, and leaves the colours written as they were: one piece, no
// place to end a line in.
std::string DisplayWriter::Redrawn(Cell cell) {
  if (!WritableAsItself(cell.byte)) cell.byte = kCodeStandIn;
  TextAttributes attributes;
  std::string source = colours_.To(cell, &attributes, &losses_.bright_background);
  // A bracket between keywords could read as one with them.
  bool bracket = cell.byte == kOpenBracket || cell.byte == kCloseBracket;
  std::string no_change(bracket ? UnchangedColour(attributes) : "");
  source += no_change + static_cast<char>(cell.byte) + no_change;
  return source + ColourKeywords(attributes, colours_.attributes());
}

void DisplayWriter::EndLine() {
  EndFullRow(Coming::kOther);
  WriteLine(line_.Ended());
}

void DisplayWriter::WriteLine(const std::string& source) {
  std::string display;
  CompileText(source, true, nullptr, nullptr, &display, nullptr);
  if (display.empty()) display = "\r\n";
  Emit(display);
}

void DisplayWriter::Emit(const std::string& display) {
  more_stops_.WrittenPlayed(display);
  if (on_default_screen_) on_default_screen_->Play(display);
  out_->Write(display);
}

Place DisplayWriter::ScreenPlace() const {
  Place place;
  place.row = screen_->cursor_row();
  place.column = screen_->cursor_column();
  place.wrap = screen_->wrap_pending();
  if (place.wrap) place.last_cell = screen_->At(place.row, place.column);
  place.floating = cursor_.floats();
  return place;
}

// Where moves drawn have got the cursor to, with no wrap pending; where a
// line end due was read; or the screen's.
Place DisplayWriter::WrittenPlace() const {
  if (drawn_.drawing()) {
    Place place;
    place.row = drawn_.row();
    place.column = drawn_.column();
    place.floating = cursor_.floats();
    return place;
  }
  return line_.held() ? line_.held_place() : ScreenPlace();
}
