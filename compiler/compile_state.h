// The state that the compiler's line translation shares for one run.
#pragma once

#include "base/bounded_string.h"

class CompileObserver;
class FileSystem;
class TextSink;
class TextWriter;

// How a run compiles its lines: each in one pass (the line pass), or piece
// by piece with ConsumePiece, which is what an observer hears. Both give
// the same display lines.
enum class LinePass { kOnePass, kPieceByPiece };

struct CompileState {
  // Keywords of ANSI sequences write them; off, they leave nothing.
  bool ansi_enabled = false;

  // Chosen once for the run, by CompileLines; piece by piece when nothing
  // chose, which every observer hears.
  LinePass pass = LinePass::kPieceByPiece;

  // The display text of the line being compiled piece by piece, and of the
  // lines of an include file; the line pass builds a main line in the
  // writer's room instead.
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
