// The questions both programs ask at the console: the two file names, and
// whether an existing output may be overwritten.
#pragma once

#include <string_view>

#include "base/bounded_string.h"

class Console;

// Asks for the input name, then the output name; false, without the second
// question, as soon as one is empty or refused as too long.
bool AskForFileNames(Console* console, FileName* input, FileName* output);

// "  File name longer than 80 characters.": a name cut to its first 80
// would lead to another file, so the run is refused instead.
void RefuseLongName(Console* console);

// Asks `question` and takes "y" or "n" in either case; on "n", and at the end
// of input, asks for another name and gives false.
bool OverwriteAllowed(Console* console, std::string_view question);
