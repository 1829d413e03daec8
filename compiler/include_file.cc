/*
 * Splices an include file into the display text at the point where its keyword stood. The file is
 * opened by the name kept in the state, and its lines are compiled one by one onto the output
 * line, which may already hold text from before the keyword. What is left of the main line decides
 * whether they become separate display lines or are joined.
 */
#include "compiler/include_file.h"

#include "base/text_sink.h"
#include "compiler/bracket_scanner.h"
#include "compiler/colour_merge.h"
#include "compiler/compile_observer.h"
#include "compiler/line_pass.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

namespace {

// Compiles one line of the include file into state->output_line: piece by
// piece for an observer, which hears each one, else in one pass, which
// gives the same.
void CompileIncludedLine(std::string_view line, CompileState* state) {
  if (!state->observer) {
    CompileLineInOnePass(line, state);
    return;
  }
  std::string_view rest = line;
  do {
    // Set before the call, as ConsumePiece shortens `rest`.
    state->piece_column = line.size() - rest.size();
    ConsumePiece(&rest, state);
  } while (!rest.empty());
  MergeIfAnsi(state->ansi_enabled, &state->output_line);
}

}  // namespace

bool OpenIncludeFile(CompileState* state, TextReader* reader) {
  if (!state->include_name.empty() && !state->include_name_cut && state->files &&
      state->files->OpenForReading(state->include_name, reader))
    return true;
  state->console->WriteLine("  Include file not found.");
  return false;
}

void SpliceIncludeFile(CompileState* state) {
  TextReader reader;
  CompileObserver* observer = state->observer;
  bool found = OpenIncludeFile(state, &reader);
  if (observer) observer->IncludeBegins(state->include_name, found);
  if (found) {
    while (!reader.AtEnd()) {
      std::string_view line = reader.ReadLine();
      if (observer) observer->IncludedLine(line, reader.dropped());
      CompileIncludedLine(line, state);
      state->console->Dot();
      // The last line is left unwritten because the caller writes the output line: after
      // "a[INCLUDE f]" with lines "1" and "2", "a1" is written here and "2" by the caller.
      if (state->main_line.empty() && !reader.AtEnd()) {
        state->output->WriteLine(state->output_line);
        state->output_line.Clear();
      }
    }
    reader.Close();
  }
  if (observer) observer->IncludeEnds();
  // Cleared only after the whole file, so an INCLUDE keyword inside it opens nothing.
  state->include_pending = false;
}
