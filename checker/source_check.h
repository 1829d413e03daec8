// Checks of a source file: what KORVA will silently do to it, found by
// compiling it with the compiler's own code and listening to what happens.
#pragma once

#include <string>

#include "checker/diagnostics.h"

struct CheckOptions {
  bool ansi = false;     // compile as with /a
  bool display = false;  // the files are display files
};

// Reports the warnings of the source file at `path`. False when it cannot be
// read, with the reason in *error.
bool CheckSource(const std::string& path, const CheckOptions& options, Reporter* reporter,
                 std::string* error);

// Reads all of a file; false with the reason in *error.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);
