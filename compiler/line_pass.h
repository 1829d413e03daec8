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
