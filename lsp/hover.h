// Hover on a keyword: what KORVA writes for it, shown readably, what it
// stands for, what the sample caller sees of a field, and the first lines
// of an included file; and the server's textDocument/hover.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lsp/server.h"

class FileSystem;

struct HoverOptions {
  bool ansi = true;  // compile as with /a
};

struct Hover {
  size_t begin = 0;  // the token's bytes
  size_t end = 0;
  std::string markdown;
};

// The hover of the keyword token at byte `offset` of `document`; false when
// the offset is on no keyword. An INCLUDE's file is looked for in `files`
// as KORVA looks for it, from the current directory.
bool HoverAt(std::string_view document, size_t offset, const HoverOptions& options,
             FileSystem* files, Hover* hover);

// A display code or ANSI sequence as a reader writes it: "Ctrl-F A" for
// Ctrl-F "A", "ESC[5;10H", "Ctrl-L".
std::string ReadableCode(std::string_view code);

// The number of lines of an included file that a hover shows.
constexpr int kIncludeLinesShown = 10;

// Hovers in the document's compile folder, with the includes as the editor
// has them, and ANSI codes as the settings say.
void RegisterHover(Server* server);
