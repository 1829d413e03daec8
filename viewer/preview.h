// A run of korvaview: each file played on a caller's screen, one after the
// other, into one output.
#pragma once

#include <string>
#include <vector>

#include "viewer/caller_profile.h"

enum class PreviewFormat { kDefault, kTerminal, kHtml, kText };

struct PreviewOptions {
  bool source = false;  // the files are sources, compiled as KORVA compiles them
  bool ansi = true;     // compiled with /a
  bool wait = true;     // stops wait for a key on a terminal
  PreviewFormat format = PreviewFormat::kDefault;
  const char* output = nullptr;  // the output file; standard output without
  int columns = 80;
  int rows = 25;
  CallerProfile profile;
  std::vector<std::string> files;  // "-" is standard input
};

// Shows the files and gives the exit status: 0 when all were shown, 2 when
// a file could not be read or the output would replace one of them.
int Preview(const PreviewOptions& asked);
