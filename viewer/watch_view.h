// korvaview --watch: one file drawn on the terminal, a source compiled as
// KORVA compiles it or a display file, and drawn again each time it or one
// of its includes changes on disk, for a sysop who edits it beside the
// view. While the file cannot be read, the last picture stays, with the
// reason on the terminal's last line; q or Esc ends the watch, as Ctrl-C
// does, with the terminal left as it was.
#pragma once

#include "viewer/preview_options.h"

class Console;
class ToolMessages;

// Watches the one file of `options` on `console`, which must be a
// terminal for its output and its keys; the exit status: 0 once ended by a
// key, 2 without a terminal, after its message through `messages`.
int WatchView(const PreviewOptions& options, Console* console, ToolMessages* messages);
