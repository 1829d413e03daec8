// Checks of a source: what KORVA will silently do to it, found by compiling
// it with the compiler's own code and listening to what happens. The source
// is given as its bytes, such as an editor's unsaved text, or read from
// disk (see source_check.h); both are checked by one path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker/diagnostics.h"

class FileSystem;
class IncludeFiles;
class SourceBytes;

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

// Reports the warnings of the source named `path` whose bytes `source`
// gives, its includes read from `files`, and fills *checked. False when
// they cannot be read, with the reason in *error.
bool CheckSourceBytes(const std::string& path, SourceBytes* source, const CheckOptions& options,
                      IncludeFiles* files, Reporter* reporter, SourceChecked* checked,
                      std::string* error);

// The same for `text`, the bytes of the source named `path` (not read from
// disk), such as an editor's unsaved text, includes from `files`. False
// when an include could not be read to its end, with its name and the
// reason in *error, after the warnings.
bool CheckSourceText(const std::string& path, std::string_view text, const CheckOptions& options,
                     IncludeFiles* files, Reporter* reporter, std::string* error);

// The same, includes from any FileSystem, each known by the name it is
// opened by.
bool CheckSourceText(const std::string& path, std::string_view text, const CheckOptions& options,
                     FileSystem* files, Reporter* reporter, std::string* error);
