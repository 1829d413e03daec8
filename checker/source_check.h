// Checks of a source file: what KORVA will silently do to it, found by
// compiling it with the compiler's own code and listening to what happens.
#pragma once

#include <string>
#include <vector>

#include "checker/diagnostics.h"

struct CheckOptions {
  bool ansi = false;       // compile as with /a
  bool display = false;    // the files are display files
  bool roundtrip = false;  // also report what does not come back as written
};

// Reports the warnings of the source file at `path`, and gives the names of
// the include files that KORVA reads for it, each once, in *includes. False
// when it cannot be read, with the reason in *error.
bool CheckSource(const std::string& path, const CheckOptions& options, Reporter* reporter,
                 std::vector<std::string>* includes, std::string* error);
