// One line through the compiler or the decompiler in memory, for checks that
// compare what comes out with what went in.
#pragma once

#include <string>
#include <string_view>

// The display bytes of one source line, without the line end; includes are
// not found.
std::string CompileText(std::string_view source_line, bool ansi);

// The source text of one display line, without the line end; a long-line
// break shows as CR LF inside it.
std::string DecompileText(std::string_view display_line);
