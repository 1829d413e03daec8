// The input and the output file of a run, as both programs open and close
// them.
#pragma once

#include <string_view>

#include "platform/file_system.h"

class Console;
class TextReader;
class TextWriter;

// The name to look the file `upper`, a name upper-cased, up by: `typed`,
// the name before upper-casing, when an entry is named so exactly, else
// `upper`, found in any letter case. Of several files whose names differ
// only in letter case the one typed is taken, and a name typed as it is on
// disk is found without reading its directory.
std::string_view NameToLookUp(std::string_view typed, std::string_view upper);

// Opens the input file `name`, looked for in `listings`, for *input. False,
// after an empty line and "  Input file not found or incorrectly
// specified.", when it is no regular file that can be read.
bool OpenInputFile(Console* console, std::string_view name, TextReader* input,
                   DirectoryListings* listings = nullptr);

// Creates the output file `name`, looked for in `listings`, for *output and
// gives the id of the file being written; a failure is an I/O failure of
// "CreateFile".
FileId CreateOutput(std::string_view name, TextWriter* output,
                    DirectoryListings* listings = nullptr);

// Closes the input, then the output, and puts the finished output in place.
void CloseRunFiles(TextReader* input, TextWriter* output);
