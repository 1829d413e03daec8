// The compiler's line loop: source lines in, display lines out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "compiler/compile_state.h"

class CompileObserver;
class FileSystem;
class TextReader;

// Reads the next line of `input` and compiles it by state->pass; piece by
// piece, the observer, if any, hears it first. The lines its includes write
// come first; the display line is left in the writer's room
// (TextWriter::LineRoom), for the caller to write with TextWriter::EndLine:
// returns its size.
size_t CompileNextLine(TextReader* input, CompileState* state);

// Compiles a line of an include file by state->pass, appending it to
// state->output_line.
void CompileIncludedLine(std::string_view line, CompileState* state);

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
// after every fifth source line. It chooses state->pass for the run: piece
// by piece when an observer listens, else in one pass.
void CompileLines(TextReader* input, CompileState* state);
