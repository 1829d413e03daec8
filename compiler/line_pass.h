// The bracket scanner in one pass over a line: what calling ConsumePiece
// until the line is empty gives, with the brackets found a word at a time
// and the common tokens translated without a copy.
#pragma once

#include <string_view>

#include "compiler/compile_state.h"

// Appends the translation of `line` to state->output_line, as the
// ConsumePiece loop does, then merges its colour sequences as MergeIfAnsi
// does. `line` must have kSlack readable bytes past its end, as a line the
// reader gives has. False, with output_line as it was but the include state
// changed, when the line is a main line (no include pending) that holds an
// INCLUDE keyword: such a line is compiled piece by piece, so that the
// include comes between its pieces.
bool CompileLineInOnePass(std::string_view line, CompileState* state);

// CompileLineInOnePass for a main line, with state->output_line empty and
// no include pending, built in `room`, which has room for a Line and its
// slack, as TextWriter::LineRoom gives, rather than in output_line: the
// same bytes, with *size their count. False when the line is one for
// CompileLineInOnePass: with ANSI codes on, a line with an ESC of its own,
// which nothing changed; or a line with an INCLUDE, which changed the
// include state as CompileLineInOnePass does.
bool CompileMainLineInRoom(std::string_view line, CompileState* state, char* room, size_t* size);
