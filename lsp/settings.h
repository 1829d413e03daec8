// The client's settings of korva-lsp, the "korva" section of its
// configuration, given at initialize (initializationOptions) and again with
// workspace/didChangeConfiguration:
//
//   {"korva": {"werror": false, "errors": ["include"], "disabled": ["long-line"],
//              "ansi": true, "compileFolder": "/srv/bbs/screens"}}
//
// A setting missing, or of the wrong type, keeps its default; a warning name
// that korvacheck does not know is left out.
#pragma once

#include <string>
#include <vector>

#include "checker/diagnostics.h"
#include "lsp/json_fields.h"

struct Settings {
  bool werror = false;            // every warning an error, as -Werror
  std::vector<Warning> errors;    // these errors, as -Werror=NAME
  std::vector<Warning> disabled;  // these not checked, as -Wno-NAME
  bool ansi = true;               // compile as with /a
  std::string compile_folder;     // empty: each document's own folder
};

// The settings in `options`: the "korva" member of an object that has one,
// else the object itself.
Settings SettingsFrom(const json& options);
