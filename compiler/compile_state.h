// The state that the compiler's line translation shares for one run.
#pragma once

#include <string_view>

#include "base/bounded_string.h"

class CompileObserver;
class FileSystem;
class TextSink;
class TextWriter;

struct CompileState {
  // Keywords of ANSI sequences write them; off, they leave nothing.
  bool ansi_enabled = false;

  // What is left of the main source line being compiled: a view of the line
  // as the reader gave it, which stays valid while an include is spliced in.
  std::string_view main_line;
  // The display text of the line being compiled.
  Line output_line;

  // Set by an INCLUDE keyword until its file has been spliced in; while it is
  // set every bracketed token counts as recognised.
  bool include_pending = false;
  FileName include_name;
  // The name was longer than a file name holds: cut, it would name another
  // file, so none is looked for.
  bool include_name_cut = false;

  // Where the piece being cut starts in the line being compiled, for the
  // observer.
  size_t piece_column = 0;
  CompileObserver* observer = nullptr;  // none in the compiler

  FileSystem* files = nullptr;   // where include files are found
  TextWriter* output = nullptr;  // the display file
  TextSink* console = nullptr;   // progress dots and the include message
};
