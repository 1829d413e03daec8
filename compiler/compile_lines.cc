#include "compiler/compile_lines.h"

#include "base/text_sink.h"
#include "compiler/bracket_scanner.h"
#include "compiler/colour_merge.h"
#include "compiler/compile_observer.h"
#include "compiler/include_file.h"
#include "platform/text_file.h"
#include "vocab/control_bytes.h"

void CompileMainLine(CompileState* state) {
  // The pieces are cut off a view of the line. The line itself is shortened
  // only for an include, which looks at what is left of it. The first piece
  // is taken even from an empty line; it then does nothing.
  std::string_view rest = state->main_line;
  size_t erased = 0;
  do {
    if (state->observer) state->piece_column = erased + state->main_line.size() - rest.size();
    ConsumePiece(&rest, state);
    if (state->include_pending) {
      size_t consumed = state->main_line.size() - rest.size();
      state->main_line.EraseFront(consumed);
      erased += consumed;
      SpliceIncludeFile(state);
      rest = state->main_line;
    }
  } while (!rest.empty());
  state->main_line.Clear();
  MergeIfAnsi(state->ansi_enabled, &state->output_line);
}

void CompileText(std::string_view source, bool ansi, FileSystem* files, CompileObserver* observer,
                 std::string* display, std::string* console) {
  TextReader input;
  input.OpenMemory(source);
  CompileText(&input, ansi, files, observer, display, console);
}

void CompileText(TextReader* input, bool ansi, FileSystem* files, CompileObserver* observer,
                 std::string* display, std::string* console) {
  StringSink progress(console);
  TextWriter output;
  output.OpenMemory(display);
  CompileState state;
  state.ansi_enabled = ansi;
  state.files = files;
  state.output = &output;
  state.console = &progress;
  state.observer = observer;
  CompileLines(input, &state);
  output.Close();
}

void CompileNextLine(TextReader* input, CompileState* state) {
  state->main_line.Clear();
  state->output_line.Clear();
  state->include_pending = false;
  input->ReadLine(&state->main_line);
  if (state->observer) state->observer->MainLine(state->main_line, input->dropped());
  CompileMainLine(state);
}

void CompileLines(TextReader* input, CompileState* state) {
  unsigned long line_count = 0;
  state->console->Write("  Parsing the input file");
  while (!input->AtEnd()) {
    ++line_count;
    CompileNextLine(input, state);
    if (line_count % 5 == 0) state->console->Dot();
    state->output->WriteLine(state->output_line);
  }
  state->console->WriteLine("Done!");
  state->console->WriteLine();
}
