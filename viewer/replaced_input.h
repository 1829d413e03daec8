// The rules that keep korvaview's output from harm, for every run that
// writes one: it never writes over a file that the run reads, and never
// puts bytes that are not for a terminal on one.
#pragma once

#include <string_view>

#include "viewer/preview_options.h"

class ToolMessages;

// Whether the output of `options` goes to no terminal, where its format is
// not for one: an image, or the raw bytes of a display file or a source.
// `to_terminal`: standard output is the output and is a terminal. False,
// after the message that says what to do:
//
//   --png writes an image, not for a terminal: give -o FILE
bool OutputSuitsTheFormat(const PreviewOptions& options, bool to_terminal, ToolMessages* messages);

// Whether the output of `options` replaces no file that the run reads: an
// input, by the same name or another name or a link to it, the file that
// standard input reads for an input of "-", or the font file `font` (empty
// for none). The output is the output file, or standard output when it is
// a regular file, whose sources' includes are looked at here too: one that
// is standard output ends the run (see note [an include that is the output]
// in replaced_input.cc). False, after the message that names the file, as
// cat names it:
//
//   korvaview: page.html: the output would replace the file page.html
//   korvaview: big.ans: input file is output file
bool OutputReplacesNoFileRead(const PreviewOptions& options, std::string_view font,
                              ToolMessages* messages);
