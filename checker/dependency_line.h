// Dependency lines for make: "MENU.ANS: menu.src news.src", the display file
// KORVA makes of a source, then the source and every include file it reads.
//
// Make reads some bytes of a name as its own syntax. Those it can take are
// escaped: a space, '#' and ':' with a backslash, '$' as "$$", '%' in the
// display file's name (where it would make a pattern), and in the other
// names '*', '?', '[' (which make expands) and '|' (which parts the names);
// the display file's name cannot hold those four. Those it cannot take
// leave the name out: a control byte (a line end would end the rule and
// start a recipe: a name could run a command), ';' and '=' (a recipe and a
// variable), a backslash, a name that reads as an archive member (LIB(M)) or
// begins with '~' (a home directory), and bytes that are no printable text,
// which the line must not carry to a terminal.
#pragma once

#include <string>

#include "checker/diagnostics.h"
#include "checker/source_check.h"

class DirectoryListings;

// The line for the source at `source`, checked into `checked`, in *line,
// its display file looked for in `listings`;
// each include whose name make cannot take is left out, with a warning at
// its INCLUDE to `reporter`, and the whole line, left empty, when it is the
// source's or its display file's.
void DependencyLine(const std::string& source, const SourceChecked& checked,
                    DirectoryListings* listings, Reporter* reporter, std::string* line);
