// A failed read, write, open or close that the run cannot go on from.
//
// Readers and writers report it here, and the handler that the program has
// set decides how it ends: KORVA and UNKORVA with "Runtime error N at
// WHERE." and exit status N, the other tools with a message that names the
// file and status 2.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_errors.h"

struct IoFailure {
  int code = 0;          // the DOS error number
  int system_error = 0;  // the errno value, 0 when there is none
  IoDirection direction = IoDirection::kRead;
  const char* where = "";  // the operation: "ReadFile", "CreateFile", ...
  std::string_view file;   // the file's name, empty when not known
};

// Ends the run for `failure`; must not return. It may also throw, which
// only the tests do.
using IoFailureHandler = void (*)(const IoFailure& failure);

// The handler of this process. Without one, a failure writes the run-time
// error to standard error and ends with status N.
void SetIoFailureHandler(IoFailureHandler handler);

// Reports a failure of the system call that set `system_error`.
[[noreturn]] void IoFailed(int system_error, IoDirection direction, const char* where,
                           std::string_view file);

// Reports a failure under a DOS number of its own, for an operation whose
// system error means something else than usual (`system_error` may be 0).
[[noreturn]] void IoFailedWithCode(int code, int system_error, IoDirection direction,
                                   const char* where, std::string_view file);

// The DOS number for a system error (errno value).
int DosErrorCode(int system_error, IoDirection direction);

// "Runtime error 100 at ReadFile."
std::string RunTimeErrorText(const IoFailure& failure);

// "korvacheck: news.src: cannot read: Input/output error"
std::string ToolErrorText(std::string_view program, const IoFailure& failure);
