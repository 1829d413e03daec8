// The round trip of a display file: the first byte that does not come back
// through UNKORVA and KORVA /a. Each line is decompiled and its source
// compiled again as the file is read, and what comes back is compared with
// the file's own bytes as they are read, so that no copy of either is held.
#pragma once

#include <string>
#include <vector>

#include "checker/diagnostics.h"

// Adds the warning at the first byte of the display file at `path` that
// does not come back, if there is one, to *found. False when the file cannot
// be read, with the reason in *error.
bool FindRoundTripDifference(const std::string& path, std::vector<Diagnostic>* found,
                             std::string* error);
