/*
 * Ends a tool's run on an I/O failure, using the program name and callback that UseToolErrors
 * stored for the whole process.
 */
#include "platform/tool_errors.h"

#include <errno.h>

#include <string>

#include "platform/fatal.h"
#include "platform/write_all.h"

namespace {

const char* g_program = "";
void (*g_before)() = nullptr;

}  // namespace

void UseToolErrors(const char* program, void (*before)()) {
  g_program = program;
  g_before = before;
  SetIoFailureHandler(EndToolRun);
}

void EndToolRun(const IoFailure& failure) {
  // What `before` writes may fail in turn and come back here.
  if (void (*before)() = g_before) {
    // Cleared before the call, so a failure inside it skips this block and goes on to end the run.
    g_before = nullptr;
    before();
  }
  if (failure.system_error != EPIPE) {
    std::string line = ToolErrorText(g_program, failure) + "\n";
    int ignored;
    WriteAll(2, line, &ignored);
  }
  EndRun(2);
}
