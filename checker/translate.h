// Text through the compiler or the decompiler in memory, for checks
// that compare what comes out with what went in.
#pragma once

#include <string>
#include <string_view>

class FileSystem;

// The display file of a source, include files from `files`, none without
// it.
std::string Compiled(std::string_view source, bool ansi, FileSystem* files = nullptr);

// The source file of a display file.
std::string Decompiled(std::string_view display);

// The text without its last CR LF: the translation of a single line.
std::string WithoutLineEnd(std::string text);
