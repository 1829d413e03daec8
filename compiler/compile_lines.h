// The compiler's line loop: source lines in, display lines out.
#pragma once

#include <string>
#include <string_view>

#include "compiler/compile_state.h"

class CompileObserver;
class FileSystem;
class TextReader;

// Compiles state->main_line into state->output_line, splicing in each include
// file between the piece that held its keyword and the next piece.
void CompileMainLine(CompileState* state);

// Reads the next line of `input` and compiles it into state->output_line,
// which the caller writes; the lines its includes write come first.
void CompileNextLine(TextReader* input, CompileState* state);

// Compiles a source held in memory, appending its display file to *display
// and the console text to *console; either may be null, and what would go
// there is dropped. Include files come from `files`, none without it, and an
// observer, when given, hears what the translation does.
void CompileText(std::string_view source, bool ansi, FileSystem* files, CompileObserver* observer,
                 std::string* display, std::string* console);

// The same for the lines of `input`, such as a file read line by line.
void CompileText(TextReader* input, bool ansi, FileSystem* files, CompileObserver* observer,
                 std::string* display, std::string* console);

// Compiles every line of `input` into state->output: one display line for
// each source line, plus the lines its includes write, with a progress dot
// after every fifth source line.
void CompileLines(TextReader* input, CompileState* state);
