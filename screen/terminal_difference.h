// Whether two kinds of terminal show a file alike, and where they part: the
// file is played for the sample caller on a screen of each kind, byte by
// byte side by side, and their pictures (each screen's rows, those that
// scrolled off its top first) are compared cell by cell as they look.
//
// note [parting]: the two screens are together while everything that can
// change what they show next is the same: the cursor, a pending wrap, the
// colours, the saved cursor, the sequence being read, and every cell as it
// looks. The byte after which they are no longer together is where they
// part; a later byte may bring them together again (a colour the one kind
// lacks, put right before anything is drawn in it). When the pictures
// differ, the cause is the last parting, as the two were alike before it.
// A full row parts them at once (the one kind goes to the next row, the
// other waits for the next character), and they come together again at
// that character; what keeps them apart is the first byte or sequence
// after the row that is no colour, so that is the cause told. While they
// are together, a run of characters, or a sequence, is played whole: within
// it the screens act alike (a character drawn at the same place is the same
// cell), and they can part only at its end, a run that fills the last
// column; apart, each byte is played alone, to find where they meet again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "screen/caller_profile.h"
#include "screen/screen.h"
#include "screen/screen_setup.h"
#include "screen/terminal_rules.h"

struct TerminalDifference {
  // What the screens were doing where they parted.
  enum class Cause {
    kFullRowLineEnd,    // a full row, then CR or LF
    kMoveAfterFullRow,  // a full row, then a move right (ESC [ C)
    kAfterFullRow,      // a full row, then another sequence or control byte
    kFullRow,           // a full row, and nothing after it that parts them
    kNul,
    kTabByte,
    kScroll,           // a line feed that scrolls
    kClear,            // ESC [ 2 J
    kBrightColours,    // SGR 90-97 or 100-107
    kExtendedColours,  // SGR 38 or 48: 256 colours or RGB
    kColours,          // another parameter of the colour sequence
    kLineSequence,     // ESC [ M or ESC [ N
    kSequence,         // another sequence
    kCode,             // a code of the BBS's, whose text or prompt it writes
    kByte,             // another byte
  };
  Cause cause = Cause::kByte;
  // Of the byte, or of the ESC that opens the sequence, in the bytes played.
  uint64_t offset = 0;
  std::string bytes;  // that byte or sequence
  // The first cell that differs, from 1: the screen counts from the file's
  // start or a clear, its rows from its top, the rows that scrolled off
  // first.
  int64_t screen = 1;
  int64_t row = 1;
  int column = 1;
};

class TerminalComparison {
 public:
  TerminalComparison(const CallerProfile* profile, const ScreenSetup& setup,
                     const TerminalRules& first, const TerminalRules& second);
  ~TerminalComparison();

  // Plays the next bytes of the file on both. False once the pictures are
  // known to differ: the rest of the file changes nothing of that.
  bool Play(std::string_view bytes);

  // The end of the file. Whether the pictures differ, and where, in
  // *difference.
  bool Finish(TerminalDifference* difference);

  // How often the screens have parted so far: a reader that plays the
  // file in parts learns which part the last parting was in.
  size_t partings() const { return partings_; }

 private:
  class Side;
  // The escape sequences as they are read, to name the one where the
  // screens part.
  enum class Reading { kText, kEscape, kSequence };

  // Plays the bytes that the screens take at once from the start of
  // `bytes`; gives how many.
  size_t PlayPiece(std::string_view bytes);
  // Reads `byte` as the screens do; whether a byte or a sequence ends there,
  // which the screens act on, and whether a sequence, in *sequence_ended.
  bool Read(char byte, bool* sequence_ended);
  // Compares the rows that both have finished; sets found_ at the first
  // that differs.
  void CompareFinishedRows();
  // Whether all but the cells are the same in both, and whether the cells
  // look alike; see note [parting].
  bool SameState();
  bool CellsAlike();
  // Whether the cells look alike after `byte`, when they did before it:
  // those it may have changed.
  bool CellsAlikeAfter(unsigned char byte, bool sequence_ended);
  // The cause of a parting by `byte`, which ends a sequence when
  // `sequence_ended`.
  void Parted(unsigned char byte, bool sequence_ended);
  // After a full row: what comes next, which may keep them apart.
  void AfterFullRow(unsigned char byte, bool sequence_ended);
  // Names the cause, at `byte` or at the sequence it ended.
  void Name(TerminalDifference::Cause cause, bool sequence_ended, unsigned char byte);
  // Names the cause at the BBS's code that began at `start`.
  void Name(TerminalDifference::Cause cause, uint64_t start);

  std::unique_ptr<Side> first_, second_;
  int columns_;
  const ScreenRow blank_;  // what a screen that has ended shows beside the other's
  bool found_ = false;
  bool finished_ = false;
  bool together_ = true;
  bool after_full_row_ = false;
  // A cell that differed when last looked at, looked at first the next time.
  int witness_row_ = 0, witness_column_ = 0;
  uint64_t offset_ = 0;  // of the next byte
  Reading reading_ = Reading::kText;
  uint64_t sequence_start_ = 0;
  std::string sequence_;  // the last, from its ESC
  char final_byte_ = 0;   // of the last sequence
  size_t partings_ = 0;
  uint64_t code_start_ = 0;
  std::string code_;  // the last of the BBS's codes, with its letter
  TerminalDifference difference_;
};
