// Checks of a display file: what UNKORVA will silently do to it, found by
// decompiling it with the decompiler's own code and listening to what
// happens.
#pragma once

#include <string>

#include "checker/diagnostics.h"

// Reports the warnings of the display file at `path`. False when it cannot
// be read, with the reason in *error.
// With `roundtrip`, also the first byte that differs after decompiling and
// compiling again.
bool CheckDisplay(const std::string& path, bool roundtrip, Reporter* reporter, std::string* error);
