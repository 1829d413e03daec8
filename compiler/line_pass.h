// The bracket scanner in one pass over a line: what the piece loop, which
// calls ConsumePiece until the line is empty, gives, with the brackets found
// a word at a time and the common tokens translated without a copy.
#pragma once

#include <cstddef>
#include <string_view>

#include "compiler/compile_state.h"

// Appends the translation of `line` to the *size bytes of a display line
// at `bytes`, as the piece loop appends it to output_line, then merges the
// colour sequences of the whole line as MergeIfAnsi does: true, with the
// line's size in *size. `bytes` has room for a Line and its slack: the
// writer's room (TextWriter::LineRoom) for a main line, output_line's bytes
// for a line of an include file. `line` must have kSlack readable bytes
// past its end, as a line the reader gives has. False, with the bytes
// spoilt and the include state changed, when the line is a main line (no
// include pending) that holds an INCLUDE keyword: such a line is compiled
// piece by piece, so that the include comes between its pieces.
bool CompileLineInOnePass(std::string_view line, CompileState* state, char* bytes, size_t* size);
