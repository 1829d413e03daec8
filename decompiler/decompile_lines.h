// The decompiler's line loop: display lines in, source lines out.
#pragma once

#include <cstddef>

#include "platform/bounded_string.h"

class Console;
class TextReader;
class TextWriter;

// A source line grows past this many bytes only through keyword texts; the
// next ordinary byte then ends it.
constexpr size_t kLongSourceLine = 220;

// Translates one display line into source lines written to `output`: one,
// or more when the text grows long. Returns the position the scan reached,
// counted from 1: one past the last byte consumed.
size_t DecompileLine(const Line& display_line, TextWriter* output);

// Decompiles every line of `input` into `output`, with its progress on the
// console. Always true.
bool DecompileLines(TextReader* input, TextWriter* output, Console* console);
