// A display file that shows what another shows, made only of what UNKORVA
// reads back as keywords and KORVA writes again byte for byte, so that a
// sysop can bring ANSI art in as a source to edit.
//
// The input is played on a caller's screen, a terminal of the kind it is
// read as, line by line; what is written shows the same on DOS's console, a
// VT100 and the BBS caller's terminal (note [full rows] in the .cc file). A
// line that already comes back through UNKORVA and KORVA /a as it is, and
// shows alike on every kind, is copied as it is. Every other line is written anew from what the
// screen does with it: each character, move, erase and code of the BBS's in the same order, in the
// vocabulary's terms, with a colour written only where a character's colours change, blanks already
// on the screen skipped, and a row too long for one display line continued on the next with a move
// back to where it stopped. See note [display writer] in the .cc file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art_import/cursor_knowledge.h"
#include "art_import/display_losses.h"
#include "art_import/line_being_built.h"
#include "art_import/more_stops.h"
#include "art_import/skipped_blanks.h"
#include "art_import/written_colours.h"
#include "art_import/written_place.h"
#include "screen/caller_profile.h"
#include "screen/player.h"
#include "screen/screen_setup.h"

class TerminalComparison;
class TextSink;

class DisplayWriter : private ScreenObserver, private CodeObserver {
 public:
  // Plays the input on the caller's screen of `setup` with `profile`'s data,
  // a terminal of `reading`, and writes the display file to `out`, in whole
  // lines.
  DisplayWriter(const ScreenSetup& setup, const CallerProfile* profile, TextSink* out,
                const TerminalRules& reading);
  ~DisplayWriter() override;

  // The input's display bytes, in pieces of any size. Nothing after a
  // Ctrl-Z is read, so a SAUCE record is left out.
  void Write(std::string_view bytes);
  // The end of the input.
  void Finish();

  const DisplayLosses& losses() const { return losses_; }
  int64_t lines_copied() const { return lines_copied_; }
  int64_t lines_written_anew() const { return lines_anew_; }

 private:
  enum class LineEnd { kNone, kCrLf, kCr };

  // A CR read, which a LF may follow to make a line end of the input's.
  struct PendingCr {
    bool pending = false;
    Place place;   // where it was read
    int left = 0;  // how far left it goes, for any caller
  };

  // The input, line by line.
  void TakeLine(LineEnd end);
  bool CanCopy() const;
  void StartLine(bool copy);

  // ScreenObserver and CodeObserver: what the screen does, in the
  // vocabulary's terms.
  void WillPut(unsigned char byte) override;
  void WillControl(unsigned char byte) override;
  void WillSequence(char final_byte, const std::vector<int>& parameters) override;
  void WillEscape(char byte) override;
  void CodeBegins(int number) override;
  void CodeEnds() override;
  bool PassedOver(unsigned char byte, const Cell& target);
  void WriteErase(char final_byte, int mode);
  void FollowCopied(char final_byte, const std::vector<int>& parameters);
  void GoTo(int row, int column);
  bool Erase(int row, int from, int to);
  void EndErase(bool changed, int row, int column);
  void MoveTo(int row, int column);
  void WriteSkippedBlanks();
  void ForgetSkippedBlanks();
  void WriteTab();
  Cell RowScrolledIn();
  void KeepWrapBelow();
  // Before a piece that is `coming` (a character, a piece that moves no
  // cursor, or another), after a full row: the cursor put where the
  // terminal read has it, unless the piece takes it there or leaves it.
  enum class Coming { kCharacter, kStill, kOther };
  void EndFullRow(Coming coming);
  void EndPendingCr();
  void DueLineEnd();

  // What is written: pieces added to the line being built, after the line
  // end that is due, if one is.
  void AddKeyword(std::string_view source);
  void AddMove(int move, int count);
  void AddText(unsigned char byte);
  void AddColoursFor(const Cell& target);
  // A move that undoes what a line end does to the cursor: the line may not
  // end before it.
  void AddLineEndMove(int move, int count);
  void SyncExactly();
  void Append(Piece piece);
  void PlacePiece(Piece piece);
  void Break(bool coming_character, size_t coming, bool at_end);
  std::string Redrawn(Cell cell);
  void EndLine();
  void EndLastLine();
  void WriteLine(const std::string& source);
  // Display lines written out.
  void Emit(const std::string& display);

  // Where the cursor stands: the screen's, and the one of what is written.
  Place ScreenPlace() const;
  Place WrittenPlace() const;

  ScreenSetup setup_;
  const CallerProfile* profile_;
  TextSink* out_;
  Presenter* presenter_;
  Player player_;
  Screen* screen_;

  // The input line being read.
  std::string input_line_;
  bool input_long_ = false;  // longer than any line that can be copied: played as read
  bool after_cr_ = false;
  bool ended_ = false;  // a Ctrl-Z was read

  // What is written, and what is known of it.
  bool active_ = false;   // the input line is written anew
  bool in_code_ = false;  // the screen draws a code's value, which the code's keyword writes
  // The row whose last column the value of the code being drawn filled
  // last, or -1: see note [full rows].
  int value_filled_row_ = -1;
  LineBeingBuilt line_;
  CursorKnowledge cursor_;
  DrawnCursor drawn_;
  WrittenColours colours_;
  SkippedBlanks skipped_;
  PendingCr cr_;
  // A character written in the last column, of `row`: see note [full rows].
  struct FullRow {
    bool written = false;
    int row = 0;
    bool floating = false;  // where a caller's value may have put it elsewhere
  } full_row_;
  MoreStops more_stops_;
  // What is written, played on the screen that a file without a SAUCE
  // record is shown on, where the setup is another: the kinds may part
  // there.
  std::unique_ptr<TerminalComparison> on_default_screen_;

  DisplayLosses losses_;
  int64_t lines_copied_ = 0;
  int64_t lines_anew_ = 0;
};
