// Checks of a file's bytes as the text-line reader will split them: line
// ends that are none (a bare LF in a source) and a Ctrl-Z before the end.
#pragma once

#include <string>
#include <string_view>

#include "checker/diagnostics.h"

void CheckLineEnds(const std::string& file, std::string_view bytes, bool display,
                   Reporter* reporter);
