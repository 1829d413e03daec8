// korvaview --ans and --src: a display file, ANSI art or a source, written
// again as a display file that shows what it shows and comes back through
// UNKORVA and KORVA /a byte for byte, or as the source UNKORVA makes of that,
// for a sysop to edit.
#pragma once

#include "viewer/preview_options.h"

class ToolMessages;

// Writes the one file of `options` to its output, and tells what goes wrong
// through `messages`; the exit status.
int BringIn(const PreviewOptions& options, ToolMessages* messages);
