// korvacheck's warnings of the open documents, published to the editor
// (textDocument/publishDiagnostics) when a document opens or changes, when
// an open include of it changes, and when the settings change.
//
// A warning is shown where it is in the document: from its column to its
// end column on its line, or its one byte. A warning inside an include
// file is shown at the INCLUDE that reads it, its text after the place in
// the include ("HEADER.SRC:2:5: ..."), with that place as related
// information. Its code is the warning's -W name; it is an error (severity
// 1) where the settings make its kind one, else a warning (2).
//
// Each check runs in the document's compile folder (lsp/compile_folder.h).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "checker/diagnostics.h"
#include "lsp/json_fields.h"

class Server;
class Session;
struct OpenDocument;

void RegisterDiagnostics(Server* server);

// A warning of a check of an open document.
struct DocumentWarning {
  size_t begin = 0, end = 0;  // the bytes of the document it is shown at
  std::string file;           // the file it is in: the document's, or an include's name
  std::string include_path;   // the include's absolute path; empty in the document
  Diagnostic diagnostic;      // as the checker gave it, line and column in `file`
  bool error = false;
};

// What a check of an open document found.
struct DocumentChecked {
  std::vector<DocumentWarning> warnings;
  // The absolute paths of the files it includes, found or not.
  std::set<std::string> includes;
};

// Checks `document`'s text in its compile folder, with the includes as the
// editor has them. False, with the reason in *error, when the folder cannot
// be entered.
bool CheckDocument(Session& session, const OpenDocument& document, DocumentChecked* checked,
                   std::string* error);

// The LSP Diagnostic of a warning in `document` itself, as published.
json DocumentDiagnosticJson(const OpenDocument& document, const DocumentWarning& warning);
