// The bracket scanner: cuts a source line into literal text and bracketed
// tokens, one piece a call, and appends their translation to the output line.
#pragma once

#include <cstddef>
#include <string_view>

#include "compiler/compile_state.h"

// The first "]" of a line and the last "[" before it. Positions from 0;
// `open` and `close` are npos when that bracket is absent. When not found,
// `open` is the first "[" of the line.
struct BracketPair {
  bool found = false;
  size_t open = Line::npos;
  size_t close = Line::npos;
};

BracketPair FindBracketPair(std::string_view line);

// Removes the next piece from the front of `line` and appends its translation
// to state->output_line. A non-empty line always loses at least one byte.
void ConsumePiece(Line* line, CompileState* state);

// The same on a view of what is left of a line, which moves past the piece:
// the line loops cut their pieces this way, without moving the rest of the
// line up after each one.
void ConsumePiece(std::string_view* rest, CompileState* state);
