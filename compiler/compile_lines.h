// The compiler's line loop: source lines in, display lines out.
#pragma once

#include "compiler/compile_state.h"

class TextReader;

// Compiles state->main_line into state->output_line, splicing in each include
// file between the piece that held its keyword and the next piece.
void CompileMainLine(CompileState* state);

// Compiles one line of an include file into state->output_line.
void CompileIncludedLine(Line* line, CompileState* state);

// Compiles every line of `input` into state->output: one display line for
// each source line, plus the lines its includes write, with a progress dot
// after every fifth source line. Always true.
bool CompileLines(TextReader* input, CompileState* state);
