// The source line that the display writer builds, piece by piece, and
// where it breaks a line that grows too long.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "art_import/written_place.h"

// The largest argument a keyword is written with: three digits.
constexpr int kMaxArgument = 999;

// A piece of the source line, with where the cursor stood before it, to
// end the display line there if the line grows too long.
struct Piece {
  std::string source;
  Place at;
  bool breakable = true;   // the line may end before it
  bool text = false;       // a byte of text, not a keyword
  bool character = false;  // a byte of text drawn as a character, which takes a wrap
  // Colour keywords, or a code of the BBS's that draws nothing: they move
  // no cursor and end no wrap.
  bool still = false;
  // It draws the last column of a row: see note [full rows] in
  // display_writer.cc.
  bool fills_row = false;
  int move = 0;  // kUp..kLeft when it is one cursor move, `count` long
  int count = 0;

  static Piece Keyword(std::string source);
  static Piece Colour(std::string source);
  // At least 1, at most kMaxArgument.
  static Piece Move(int move, int count);
  static Piece Text(unsigned char byte);
};

// note [line breaks]
// A source line holds at most kLongSourceLine bytes, past which UNKORVA
// breaks a line, and keeps room for a move up at its end: a line that
// would grow past that is broken first. It ends where the cursor stood at a
// known column, before the latest piece that has such a place (and none
// that follows a caller's value), so that what goes on fits the next line;
// the next line begins with the move back up and across to that place, so
// that nothing of the screen changes, also when the cursor is on its last
// row (the move up comes before the line end then, and the screen does not
// scroll). The move back is fixed: no line ends before it again. Where no
// place will do, the line ends where it is, and goes on at the column the
// sample caller's value leaves.
//
// With the last column written, the line end is the wrap itself, where a
// character comes next; where none comes, the last column is drawn again
// after the move back, so that the cursor waits past it as it did.
//
// A line end of the input's may be due, the line complete and ending
// before the next piece; a broken line that was due stays so. While it is
// due, the screen is past the line end and what is written is not: pieces
// that go before the line end stand where it was read, the place held.
// So a place is held only while a line end is due, or about to be made so
// by the CR or LF that holds it.
//
// No line ends right after a piece that fills a row, colours or codes
// that draw nothing between or not: a line end there would take the cursor to different rows on
// different terminals.
class LineBeingBuilt {
 public:
  const std::vector<Piece>& pieces() const { return pieces_; }
  bool empty() const { return pieces_.empty(); }
  size_t length() const { return length_; }
  // Whether `more` bytes fit the line, with the room for its end.
  bool Fits(size_t more) const;

  // Whether every piece is a cursor move: the line draws nothing.
  bool OnlyMoves() const;

  bool end_due() const { return end_due_; }
  bool held() const { return held_; }
  const Place& held_place() const { return held_place_; }

  // The text after a "[" of text not yet closed, in *inner; false when no
  // such "[" is open.
  bool TextInBracket(std::string* inner) const;

  // Where the line is to end, before a piece `now` with `coming` bytes to go
  // on after it: before the latest piece where the cursor's place is known
  // and what goes on fits the next line, or else at its end (the pieces'
  // count), where *at_sample_place is set when the place is not known.
  // With `at_end` it ends at its end.
  size_t BreakPlace(const Piece& now, size_t coming, bool at_end, bool* at_sample_place) const;

  // `move` taken into the last piece, when that is one move the same way
  // and the sum fits; false otherwise.
  bool MoveMerged(const Piece& move);
  void Appended(Piece piece);
  // The line is complete, and ends before the next piece.
  void EndDue() { end_due_ = true; }
  // Until the line ends, pieces stand at `place`.
  void Held(const Place& place);
  // The line's source, the line now empty.
  std::string Ended();
  // The line's source up to `at` (a BreakPlace), with the move up that its
  // place needs; the line now the move back there, `redrawn` when that is
  // to be drawn again, and the pieces from `at`. A line end due stays due.
  std::string BrokenAt(size_t at, const Piece& now, const std::string& redrawn);

 private:
  // The line's source, the line now empty of pieces.
  std::string Emptied();
  // Whether the pieces before `at`, but still ones, end with one that
  // fills a row.
  bool AfterFullRow(size_t at) const;
  // `at`, or where it follows a piece that fills a row, before that piece;
  // after `first`.
  size_t BeforeFullRow(size_t first, size_t at) const;
  void RecountBracketFrom(size_t first);

  std::vector<Piece> pieces_;
  size_t length_ = 0;
  int text_bracket_ = -1;  // the piece of a "[" of text not yet closed
  bool end_due_ = false;
  bool held_ = false;
  Place held_place_;
};
