#include "art_import/line_being_built.h"

#include <algorithm>
#include <utility>

#include "decompiler/source_line.h"
#include "vocab/display_texts.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

// What a move up before a line end costs the line, kept free for it.
constexpr size_t kBreakRoom = 7;  // "[UP(1)]"
constexpr size_t kRoom = kLongSourceLine - kBreakRoom;
// What the move back at the start of a broken line costs at most.
constexpr size_t kMoveBack = 18;  // "[UP(1)][RIGHT(999)]"

bool CanBreakBefore(const Piece& piece) {
  if (!piece.breakable) return false;
  // With the last column written, a line end is the wrap itself, as long as
  // a character comes next.
  return !piece.at.floating && (!piece.at.wrap || piece.character);
}

// The fixed piece that takes the cursor back to `place` at the start of
// the next line, after the line end and, but on the top row, a move up:
// the cursor comes to the start of the row, or from the top row to the
// row below. Empty when the wrap itself takes it there.
Piece MoveBack(const Place& place, bool wrap) {
  Piece back;
  if (!wrap && place.row == 0) back = Piece::Move(kUp, 1);
  if (!wrap && place.column > 0) {
    Piece right = Piece::Move(kRight, place.column);
    // Two moves are no one move that another could be merged into.
    back = back.source.empty() ? right : Piece::Keyword(back.source + right.source);
  }
  back.breakable = false;
  return back;
}

}  // namespace

Piece Piece::Keyword(std::string source) {
  Piece piece;
  piece.source = std::move(source);
  return piece;
}

Piece Piece::Colour(std::string source) {
  Piece piece = Keyword(std::move(source));
  piece.still = true;
  return piece;
}

Piece Piece::Move(int move, int count) {
  Piece piece;
  piece.move = move;
  piece.count = std::clamp(count, 1, kMaxArgument);
  piece.source = MoveText(move, piece.count);
  return piece;
}

Piece Piece::Text(unsigned char byte) {
  Piece piece;
  piece.source.assign(1, static_cast<char>(byte));
  piece.text = true;
  piece.character = !IsCursorControl(byte);
  return piece;
}

bool LineBeingBuilt::Fits(size_t more) const { return length_ + more <= kRoom; }

bool LineBeingBuilt::TextInBracket(std::string* inner) const {
  if (text_bracket_ < 0) return false;
  inner->clear();
  for (size_t i = static_cast<size_t>(text_bracket_) + 1; i < pieces_.size(); ++i)
    *inner += pieces_[i].source;
  return true;
}

size_t LineBeingBuilt::BreakPlace(const Piece& now, size_t coming, bool at_end,
                                  bool* at_sample_place) const {
  // The first piece of a line is its move back, which no line may end
  // before again.
  size_t first = !pieces_.empty() && !pieces_[0].breakable ? 1 : 0;
  size_t at = pieces_.size();
  if (CanBreakBefore(now) && !AfterFullRow(at)) return at;
  if (at_end) {
    *at_sample_place = true;
    return BeforeFullRow(first, at);
  }
  while (at > first + 1 && (!CanBreakBefore(pieces_[at - 1]) || AfterFullRow(at - 1))) --at;
  --at;
  // What goes on must fit on the next line, after its move back.
  size_t rest = 0;
  for (size_t i = at; i < pieces_.size(); ++i) rest += pieces_[i].source.size();
  bool fits = rest + kMoveBack + coming <= kRoom;
  if (at <= first || !CanBreakBefore(pieces_[at]) || AfterFullRow(at) || !fits) {
    // Every place in the line follows a caller's value: the line ends
    // here, and goes on at the column the sample caller's value leaves.
    *at_sample_place = true;
    at = BeforeFullRow(first, pieces_.size());
  }
  return at;
}

bool LineBeingBuilt::MoveMerged(const Piece& move) {
  // Two moves the same way are one: each stops at the screen's edge, and
  // so does their sum.
  if (move.move == 0 || pieces_.empty()) return false;
  Piece& last = pieces_.back();
  if (last.move != move.move || move.count + last.count > kMaxArgument) return false;
  std::string merged = MoveText(move.move, move.count + last.count);
  if (length_ - last.source.size() + merged.size() > kRoom) return false;
  length_ += merged.size() - last.source.size();
  last.source = std::move(merged);
  last.count += move.count;
  return true;
}

void LineBeingBuilt::Appended(Piece piece) {
  length_ += piece.source.size();
  pieces_.push_back(std::move(piece));
  RecountBracketFrom(pieces_.size() - 1);
}

void LineBeingBuilt::Held(const Place& place) {
  held_ = true;
  held_place_ = place;
}

std::string LineBeingBuilt::Ended() {
  end_due_ = false;
  held_ = false;
  return Emptied();
}

// see note [line breaks]
std::string LineBeingBuilt::BrokenAt(size_t at, const Piece& now, const std::string& redrawn) {
  const bool at_now = at == pieces_.size();
  const Place place = at_now ? now.at : pieces_[at].at;
  const bool wrap = at_now ? now.at.wrap && now.character : place.wrap;
  std::vector<Piece> rest(pieces_.begin() + static_cast<long>(at), pieces_.end());
  pieces_.resize(at);
  if (!wrap && place.row > 0) pieces_.push_back(Piece::Move(kUp, 1));
  std::string source = Emptied();
  Piece back = MoveBack(place, wrap);
  if (!back.source.empty()) Appended(std::move(back));
  if (!redrawn.empty()) {
    Piece again = Piece::Keyword(redrawn);
    again.breakable = false;
    Appended(std::move(again));
  }
  for (Piece& p : rest) {
    length_ += p.source.size();
    pieces_.push_back(std::move(p));
  }
  RecountBracketFrom(0);
  return source;
}

std::string LineBeingBuilt::Emptied() {
  std::string source;
  for (const Piece& p : pieces_) source += p.source;
  pieces_.clear();
  length_ = 0;
  text_bracket_ = -1;
  return source;
}

void LineBeingBuilt::RecountBracketFrom(size_t first) {
  for (size_t i = first; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    if (!p.text || p.source[0] == kCloseBracket)
      text_bracket_ = -1;
    else if (p.source[0] == kOpenBracket)
      text_bracket_ = static_cast<int>(i);
  }
}

bool LineBeingBuilt::AfterFullRow(size_t at) const {
  while (at > 0 && pieces_[at - 1].still) --at;
  return at > 0 && pieces_[at - 1].fills_row;
}

size_t LineBeingBuilt::BeforeFullRow(size_t first, size_t at) const {
  while (at > first + 1 && AfterFullRow(at)) --at;
  return at;
}

bool LineBeingBuilt::OnlyMoves() const {
  for (const Piece& piece : pieces_)
    if (piece.move == 0) return false;
  return true;
}
