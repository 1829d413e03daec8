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

namespace {

// Compiles a main line that has been read into state->output_line: in one
// pass, or, when it holds an include, piece by piece, so that the include
// comes between its pieces. An include found already (include_pending) is
// looked for again with the pieces.
void CompileReadLine(std::string_view line, CompileState* state) {
  if (!state->include_pending && CompileLineInOnePass(line, state)) return;
  // A line with an include, begun again.
  state->include_pending = false;
  state->main_line = line;
  CompileMainLine(state);
}

}  // namespace

void CompileNextLine(TextReader* input, CompileState* state) {
  state->output_line.Clear();
  state->include_pending = false;
  std::string_view line = input->ReadLine();
  if (!state->observer) {
    CompileReadLine(line, state);
    return;
  }
  // The observer hears each piece as ConsumePiece cuts it.
  state->observer->MainLine(line, input->dropped());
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
  CompileReadLine(line, state);
  return false;
}

}  // namespace

void CompileLines(TextReader* input, CompileState* state) {
  // A dot after every fifth line: the lines left before the next.
  constexpr int kLinesADot = 5;
  int to_dot = kLinesADot;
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
      to_dot = kLinesADot;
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
