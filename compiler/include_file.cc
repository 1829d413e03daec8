#include "compiler/include_file.h"

#include "compiler/compile_lines.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

bool OpenIncludeFile(CompileState* state, TextReader* reader) {
  if (!state->include_name.empty() && state->files->OpenForReading(state->include_name, reader))
    return true;
  state->console->WriteLine("  Include file not found.");
  return false;
}

void SpliceIncludeFile(CompileState* state) {
  TextReader reader;
  if (OpenIncludeFile(state, &reader)) {
    Line line;
    while (!reader.AtEnd()) {
      reader.ReadLine(&line);
      CompileIncludedLine(&line, state);
      state->console->Dot();
      if (state->main_line.empty() && !reader.AtEnd()) {
        state->output->WriteLine(state->output_line);
        state->output_line.Clear();
      }
    }
    reader.Close();
  }
  state->include_pending = false;
}
