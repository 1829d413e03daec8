// The files that a document's [INCLUDE name] tokens bring in, for the
// editor's links and its "go to definition": each name resolved as KORVA
// resolves it, from the current directory (the compile folder), in any
// letter case and with DOS's separators.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/server.h"

class IncludeFiles;

struct IncludeLink {
  size_t begin = 0;  // the name's bytes in the document
  size_t end = 0;
  std::string path;  // the file's absolute path
};

// A link for each INCLUDE whose file KORVA would open from `files`, which
// serves an editor's unsaved documents before the disk (lsp/editor_files.h)
// and tells where the file it opened is.
std::vector<IncludeLink> FindIncludeLinks(std::string_view document, IncludeFiles* files);

// The file of the INCLUDE token at byte `offset`; false when the offset is
// on none, or KORVA would not find its file.
bool FindIncludeAt(std::string_view document, size_t offset, IncludeFiles* files,
                   IncludeLink* link);

// textDocument/documentLink and textDocument/definition, in the document's
// compile folder, with the includes as the editor has them.
void RegisterIncludeLinks(Server* server);
