/*
 * Words a tool's usage messages; neither function ends the run.
 */
#include "platform/wrong_usage.h"

#include <stdio.h>

void NameInOptionMessages(char** argv, const char* program) {
  // Only the pointer is stored, so the text must outlive argv's use.
  argv[0] = const_cast<char*>(program);
}

void WrongUsage(const char* program, std::string_view message) {
  if (!message.empty())
    fprintf(stderr, "%s: %.*s\n", program, static_cast<int>(message.size()), message.data());
  fprintf(stderr, "Try '%s --help' for more information.\n", program);
}
