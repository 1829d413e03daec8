// The decompiler's line loop in one pass over a line: what DecompileLine
// gives, with the codes of the line found sixteen bytes at a time and the
// common escape sequences read in one step.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/line_builder.h"

class TextReader;
class TextWriter;

// DecompileLine of the next line of `input`, which must not be at its end,
// as ReadLine gives it: the same source lines, built in the writer's room
// (TextWriter::LineRoom), and the same position. When the reader has the
// line ahead of it, its end is found in the same pass as its code bytes.
size_t DecompileNextLineInOnePass(TextReader* input, TextWriter* output);

// ReadEscapeSequence for the sequences art is made of, all within the line:
// ESC "[" and one to four parameters of one or two digits with "m", two
// with "H", or one with "A" to "D" or "J"; or ESC "[" and a byte that is
// neither a digit nor ";". True when the sequence at line[*pos] is one of
// them and was read; false, with nothing changed, for any other. `line`
// must have kSlack readable bytes past its end.
bool ReadCommonSequence(std::string_view line, LineBuilder* source, size_t* pos);
