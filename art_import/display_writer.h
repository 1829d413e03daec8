// A display file that shows what another shows, made only of what UNKORVA
// reads back as keywords and KORVA writes again byte for byte, so that a
// sysop can bring ANSI art in as a source to edit.
//
// The input is played on a caller's screen, line by line. A line that
// already comes back through UNKORVA and KORVA /a as it is, is copied as it
// is. Every other line is written anew from what the screen does with it:
// each character, move, erase and code of the BBS's in the same order, in
// the vocabulary's terms, with a colour written only where a character's
// colours change, blanks already on the screen skipped, and a row too long
// for one display line continued on the next with a move back to where it
// stopped. See note [display writer] in the .cc file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/caller_profile.h"
#include "screen/player.h"
#include "screen/screen_setup.h"

class TextSink;

// What the written file cannot keep of the input, each once.
struct DisplayLosses {
  bool more_moved = false;         // extra line ends move where MORE stops
  bool nearest_colours = false;    // 256 and RGB colours, as the nearest of the 16
  bool bright_background = false;  // without iCE colours there is no such thing
  bool fsedit = false;             // FSEDIT's code reads back as no keyword
  bool code_in_sequence = false;   // a code of the BBS's inside an escape sequence
  bool escape_cell = false;        // ESC shown as a character
  bool fixed_place = false;        // after a letter code, written for the sample caller's place

  // Whether the written file shows the same picture as the input (apart
  // from where MORE stops) for the sample caller, and for any caller.
  bool picture_kept() const { return !bright_background && !code_in_sequence && !escape_cell; }
  bool same_for_every_caller() const { return picture_kept() && !fixed_place && !fsedit; }

  // One line for each loss, for standard error.
  std::vector<std::string> Texts() const;
};

class DisplayWriter : private ScreenObserver, private CodeObserver {
 public:
  // Plays the input on the caller's screen of `setup` with `profile`'s data,
  // and writes the display file to `out`, in whole lines.
  DisplayWriter(const ScreenSetup& setup, const CallerProfile* profile, TextSink* out);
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
  // A piece of the source line being built, with where the cursor stood
  // before it, to end the display line there if the line grows too long.
  struct Piece {
    std::string source;
    int row = 0, column = 0;
    bool wrap = false;       // the last column was written: the next character wraps
    bool floating = false;   // the column depends on a caller's value before it
    bool breakable = true;   // the line may end before it
    bool text = false;       // a byte of text, not a keyword
    bool character = false;  // a byte of text drawn as a character, which takes a wrap
  };

  // Where the cursor of what is written stands.
  struct Place {
    int row = 0, column = 0;
    bool wrap = false, floating = false;
    Cell last_cell;  // with a wrap pending, the one the cursor waits after
  };

  enum class LineEnd { kNone, kCrLf, kCr };

  // The input, line by line.
  void TakeLine(LineEnd end);
  bool CanCopy() const;
  void StartLine(bool copy);

  // ScreenObserver and CodeObserver.
  void WillPut(unsigned char byte) override;
  void WillControl(unsigned char byte) override;
  void WillSequence(char final_byte, const std::vector<int>& parameters) override;
  void WillEscape(char byte) override;
  void WriteErase(char final_byte, int mode);
  void FollowCopied(char final_byte, const std::vector<int>& parameters);
  void RestoreFloating();
  void CodeBegins(int number) override;
  void CodeEnds() override;

  // What is written.
  void Add(std::string source, bool breakable = true, bool in_this_line = false, bool text = false);
  void AddText(unsigned char byte);
  void ForCell(const Cell& target, bool in_this_line = false);
  std::string ColoursFor(const Cell& target, TextAttributes* attributes);
  void SyncExactly();
  void GoTo(int row, int column);
  bool Erase(int row, int from, int to);
  void EndErase(bool changed, int row, int column);
  void MoveTo(int row, int column);
  void FlushSkipped(bool before_line_end);
  void EndPendingCr();
  Place ScreenPlace() const;
  Place Here() const;
  void Hold(const Place& place);
  bool CanBreakBefore(const Piece& piece) const;
  size_t BreakAt(const Piece& now, size_t coming, bool at_end);
  void Break(bool coming_character, size_t coming, bool at_end);
  void AddFixed(std::string source);
  std::string Redrawn(Cell cell);
  void DueLineEnd();
  void EndLine();
  void WriteLine(const std::string& source);
  void RecountBracketFrom(size_t first);

  ScreenSetup setup_;
  TextSink* out_;
  Presenter* presenter_;
  Player player_;
  Screen* screen_;

  // The input line being read.
  std::string line_;
  bool line_long_ = false;  // longer than any line that can be copied: played as read
  bool after_cr_ = false;
  bool ended_ = false;  // a Ctrl-Z was read

  // The source line being built and the state of what is written.
  std::vector<Piece> pieces_;
  size_t length_ = 0;
  bool line_end_due_ = false;  // the line is complete and ends before the next piece
  bool cr_pending_ = false;    // a CR, which a LF may follow
  Place cr_place_;             // where the pending CR was read
  // While a line end is due, the screen is past it but what is written is
  // not: pieces that go before the line end stand where it was read.
  bool held_ = false;
  Place held_place_;
  TextAttributes written_;  // the attributes of what is written, as far as it goes
  // The column, and the row, depend on a caller's value before them.
  bool floating_ = false;
  bool row_floating_ = false;
  bool saved_floating_ = false;
  bool saved_row_floating_ = false;
  int cr_left_ = 0;  // how far left the pending CR goes
  // The screen shows a caller's value: what it shows, there and where the
  // text after it went, is the sample caller's, and is not passed over.
  bool values_shown_ = false;
  // Blanks already on the screen, passed over and not yet written.
  int skipped_ = 0;
  int skipped_row_ = 0, skipped_column_ = 0;
  bool skipped_plain_ = false;  // spaces in the colours written would draw them
  Cell skipped_last_;
  int text_bracket_ = -1;  // the piece of a "[" of text not yet closed
  bool in_code_ = false;
  bool active_ = false;  // the line is written anew
  // While a sequence the vocabulary has not got is drawn with moves, where
  // the cursor has got to: the screen's is already past the sequence.
  bool emulating_ = false;
  int at_row_ = 0, at_column_ = 0;

  DisplayLosses losses_;
  int64_t lines_copied_ = 0;
  int64_t lines_anew_ = 0;
};
