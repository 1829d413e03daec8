// A run of korvaview: each file played on a caller's screen, one after the
// other, into one output.
#pragma once

#include "viewer/preview_options.h"

class Console;
class ToolMessages;

// Shows the files and gives the exit status: 0 when all were shown, 2 when
// a file could not be read, the output would replace one of them or cannot
// be written, or the font cannot be used. The view on a terminal is drawn
// on `console`; what goes wrong is told through `messages`.
int Preview(const PreviewOptions& asked, Console* console, ToolMessages* messages);
