// A source file compiled as KORVA compiles it, line by line, with its
// display bytes handed on as they are written, so that a source of any
// length takes little memory. Include files are found as KORVA finds them;
// one that is not found is told on standard error.
#pragma once

#include <string>

class TextSink;

// Compiles the source that `fd` reads (from where it stands; the
// descriptor stays open) into `sink`, with ANSI codes when `ansi`, until it
// ends or `*go_on`, when given, turns false.
void CompileSource(int fd, const std::string& path, bool ansi, TextSink* sink,
                   const bool* go_on = nullptr);
