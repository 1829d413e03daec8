// Colour sequence merging: two short colour sequences in a row, such as
// ESC "[31m" ESC "[44m", become one, ESC "[31;44m".
#pragma once

#include "base/bounded_string.h"

// Rewrites `line` in place; each merge makes it two bytes shorter.
void MergeColourSequences(Line* line);

// Merges when the line loops do: with ANSI codes on, and an ESC in the line.
void MergeIfAnsi(bool ansi_enabled, Line* line);
