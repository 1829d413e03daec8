// Include files: [INCLUDE name] splices another source file into the display
// file where the keyword stands. Includes do not nest.
#pragma once

#include "compiler/compile_state.h"

class TextReader;

// Opens the file named by state->include_name. False, after writing
// "  Include file not found." to the console, when it cannot be opened, its
// name was cut, or there are no files to open.
bool OpenIncludeFile(CompileState* state, TextReader* reader);

// Compiles every line of the include file into the output, with
// CompileIncludedLine. When `main_line_ended`, with nothing left on the
// main line after the keyword, each included line becomes a display line of
// its own (the last one stays in the output line for the caller); otherwise
// they are all joined into the output line. Always returns with
// include_pending clear.
void SpliceIncludeFile(bool main_line_ended, CompileState* state);
