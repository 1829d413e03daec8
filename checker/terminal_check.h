// The terminal warning: a file that the DOS console and a VT100 terminal
// show differently, for the sample caller, found by playing it on a screen
// of each kind (see note [parting] in screen/terminal_difference.h). It
// names the first cell that differs and the byte or sequence where the two
// parted, at that byte's place in the file.
#pragma once

#include <string>
#include <vector>

#include "checker/diagnostics.h"

class FileSystem;
class SourceBytes;

// Adds the warning of the display file at `path`, shown as korvaview shows
// it (its SAUCE record's width and iCE colours), to *found. False when it
// cannot be read, with the reason in *error.
bool FindTerminalParting(const std::string& path, std::vector<Diagnostic>* found,
                         std::string* error);

// The same for a source's bytes, of what KORVA makes of them, includes
// from `files`: the warning stands at the line whose display bytes part
// the two.
bool FindSourceTerminalParting(SourceBytes* source, bool ansi, FileSystem* files,
                               std::vector<Diagnostic>* found, std::string* error);
