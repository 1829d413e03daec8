// How the GNU-style tools, korvacheck and korvaview, end on an I/O failure:
// what they hold for their output is written first, then one line on
// standard error that names the file ("korvacheck: news.src: cannot read:
// Input/output error"), and exit status 2. A reader that closed the pipe,
// such as head, has seen enough: that failure is not worth a line.
#pragma once

#include "platform/io_failure.h"

// Makes the tool's way the I/O-failure handler of this process. `before`,
// when given, writes out what the program holds; it runs once.
void UseToolErrors(const char* program, void (*before)());

// The handler itself.
[[noreturn]] void EndToolRun(const IoFailure& failure);
