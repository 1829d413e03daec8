/*
 * Opens the file an INCLUDE keyword named and feeds its lines through CompileIncludedLine into the
 * shared output line, telling the observer, if any, of each step.
 */
#include "compiler/include_file.h"

#include "base/text_sink.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

bool OpenIncludeFile(CompileState* state, TextReader* reader) {
  if (!state->include_name.empty() && !state->include_name_cut && state->files &&
      state->files->OpenForReading(state->include_name, reader))
    return true;
  state->console->WriteLine("  Include file not found.");
  return false;
}

void SpliceIncludeFile(bool main_line_ended, CompileState* state) {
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
      if (main_line_ended && !reader.AtEnd()) {
        state->output->WriteLine(state->output_line);
        // CompileIncludedLine appends, so without this the next display line would repeat this
        // one.
        state->output_line.Clear();
      }
    }
    reader.Close();
  }
  if (observer) observer->IncludeEnds();
  // Cleared only now: while it is set, CompileInPieces splices nothing, so an INCLUDE inside the
  // file opens no further file.
  state->include_pending = false;
}
