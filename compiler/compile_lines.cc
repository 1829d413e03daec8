#include "compiler/compile_lines.h"

#include "base/text_sink.h"
#include "compiler/bracket_scanner.h"
#include "compiler/colour_merge.h"
#include "compiler/compile_observer.h"
#include "compiler/include_file.h"
#include "compiler/line_pass.h"
#include "platform/text_file.h"
#include "vocab/control_bytes.h"

void CompileMainLine(CompileState* state) {
  // The first piece is taken even from an empty line; it then does nothing.
  const size_t size = state->main_line.size();
  do {
    if (state->observer) state->piece_column = size - state->main_line.size();
    ConsumePiece(&state->main_line, state);
    if (state->include_pending) SpliceIncludeFile(state);
  } while (!state->main_line.empty());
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
  state->output_line.Clear();
  state->include_pending = false;
  std::string_view line = input->ReadLine();
  if (state->observer) {
    // The observer hears each piece as ConsumePiece cuts it.
    state->observer->MainLine(line, input->dropped());
  } else if (CompileLineInOnePass(line, state)) {
    return;
  } else {
    // A line with an include, begun again.
    state->include_pending = false;
  }
  state->main_line = line;
  CompileMainLine(state);
}

namespace {

// CompileNextLine for a run without an observer, with the line built where
// the writer writes it, when it can be: true with its size in *size, for
// TextWriter::EndLine, and output_line empty; false with the line in
// output_line, as CompileNextLine leaves it.
bool CompileNextLineInRoom(TextReader* input, CompileState* state, size_t* size) {
  state->output_line.Clear();
  state->include_pending = false;
  std::string_view line = input->ReadLine();
  if (CompileMainLineInRoom(line, state, state->output->LineRoom(), size)) return true;
  if (!state->include_pending && CompileLineInOnePass(line, state)) return false;
  // A line with an include, begun again.
  state->include_pending = false;
  state->main_line = line;
  CompileMainLine(state);
  return false;
}

}  // namespace

void CompileLines(TextReader* input, CompileState* state) {
  // A dot after every fifth line: the lines left before the next.
  int to_dot = 5;
  state->console->Write("  Parsing the input file");
  while (!input->AtEnd()) {
    size_t size = 0;
    bool in_room = false;
    if (state->observer)
      CompileNextLine(input, state);
    else
      in_room = CompileNextLineInRoom(input, state, &size);
    if (--to_dot == 0) {
      state->console->Dot();
      to_dot = 5;
    }
    // The line is written after the dot, as a failure to write it would
    // come after the dot's text.
    if (in_room)
      state->output->EndLine(size);
    else
      state->output->WriteLine(state->output_line);
  }
  state->console->WriteLine("Done!");
  state->console->WriteLine();
}
