// Where UNKORVA loses part of a display file's picture, the way to bring
// the file in whole: korvaview --src writes a source that KORVA compiles
// back to the same picture. Where the DOS console and a VT100 terminal show
// a file differently, korvaview --ans writes one that shows the same on
// both.
#pragma once

#include <string>
#include <string_view>

#include "checker/diagnostics.h"

// Whether a warning of this kind on a display file is part of its picture
// that UNKORVA and KORVA lose.
bool LosesPicture(Warning warning);

// The note on `path` that suggests korvaview --src, a command to copy and
// paste: "PATH: note: ... korvaview --src -o ART.SRC ART.ANS ...".
std::string BringInHint(std::string_view path);

// The note on `path`, a source when `source`, that suggests korvaview --ans:
// "PATH: note: ... korvaview --ans -o ART-2.ANS ART.ANS ...".
std::string TerminalHint(std::string_view path, bool source);
