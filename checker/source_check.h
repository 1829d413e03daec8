// Checks of a source file: what KORVA will silently do to it, found by
// compiling it with the compiler's own code and listening to what happens.
#pragma once

#include <string>
#include <vector>

#include "checker/diagnostics.h"

class CheckedFiles;

struct CheckOptions {
  bool ansi = true;        // compile as with /a
  bool display = false;    // the files are display files
  bool roundtrip = false;  // also report what does not come back as written
};

// What a check of a source finds besides its warnings.
struct SourceChecked {
  // The source's path on disk, as make must name it.
  std::string path;
  // An include file that KORVA reads: its path on disk, and the INCLUDE
  // that first reads it.
  struct Include {
    std::string path;
    size_t line, column;
  };
  // Each file once, whatever the names it goes by; not the source. An
  // include that is not found is here by the name the INCLUDE gives it.
  std::vector<Include> includes;
  // The first include file that could not be read to its end, and why;
  // empty when all could.
  std::string unread_include, read_error;
};

// Reports the warnings of the source file at `path`, its includes read from
// `files`, and fills *checked. False when it cannot be read, with the reason
// in *error.
bool CheckSource(const std::string& path, const CheckOptions& options, CheckedFiles* files,
                 Reporter* reporter, SourceChecked* checked, std::string* error);
