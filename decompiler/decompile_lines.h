// The decompiler's line loop: display lines in, source lines out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/bounded_string.h"
#include "decompiler/source_line.h"

class DecompileObserver;
class TextSink;
class TextReader;
class TextWriter;

// The plain loop, which the line pass gives the same as: translates one
// display line into source lines written to `output`: one, or more when the
// text grows long. Returns the position the scan reached, counted from 1:
// one past the last byte consumed. An observer, when given, hears of each
// code and sequence, each cut and each break. The line must have kSlack
// readable bytes past its end, as a Line and a line the reader gives have.
size_t DecompileLine(std::string_view display_line, TextWriter* output,
                     DecompileObserver* observer = nullptr);

// Decompiles a display file held in memory, appending its source file to
// *source and the console text to *console; either may be null, and what
// would go there is dropped.
void DecompileText(std::string_view display, std::string* source, std::string* console);

// Decompiles every line of `input` into `output`, with its progress on the
// console: each line in one pass, or, when an observer listens, with
// DecompileLine, which it hears.
void DecompileLines(TextReader* input, TextWriter* output, TextSink* console,
                    DecompileObserver* observer = nullptr);
