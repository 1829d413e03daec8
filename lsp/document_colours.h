// The colours of a document's colour keywords, as the VGA shows them, and
// the keyword that comes nearest a colour picked in the editor.
//
// [HIGH] makes the foreground colours after it on its line bright, up to a
// [RESET] or [NORMAL], as the PC's screen shows bold text; it leaves the
// backgrounds as they are. The colours a line starts with, and raw ESC
// sequences in the text, are not followed: a keyword shows the colour it
// names, which is what a sysop picks it for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vocab/colours.h"

struct KeywordColour {
  size_t begin = 0;  // the token's bytes
  size_t end = 0;
  Rgb colour;
};

// Each colour keyword of `document` with the colour it shows.
std::vector<KeywordColour> FindKeywordColours(std::string_view document);

// The keyword whose colour is nearest `wanted`, for the colour keyword token
// that starts at byte `begin`: a background for a background, a foreground
// (bright after [HIGH]) for a foreground; "[RED]" with its brackets. False
// when no colour keyword starts there.
bool NearestColourKeyword(std::string_view document, size_t begin, Rgb wanted,
                          std::string* keyword);

class Server;
// textDocument/documentColor and textDocument/colorPresentation.
void RegisterDocumentColours(Server* server);
