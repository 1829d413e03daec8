// Checks of a source file: what KORVA will silently do to it, found by
// compiling it with the compiler's own code and listening to what happens.
#pragma once

#include <string>

#include "checker/diagnostics.h"
#include "checker/text_check.h"

class CheckedFiles;

// Reports the warnings of the source file at `path`, its includes read from
// `files`, and fills *checked. False when it cannot be read, with the reason
// in *error.
bool CheckSource(const std::string& path, const CheckOptions& options, CheckedFiles* files,
                 Reporter* reporter, SourceChecked* checked, std::string* error);
