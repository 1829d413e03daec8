#include "compiler/compile_lines.h"

#include <cstring>

#include "base/text_sink.h"
#include "compiler/bracket_scanner.h"
#include "compiler/colour_merge.h"
#include "compiler/compile_observer.h"
#include "compiler/include_file.h"
#include "compiler/line_pass.h"
#include "platform/text_file.h"

namespace {

// The piece loop, the plain form of the line pass, which the observer hears:
// cuts `line` into pieces with ConsumePiece, which appends their translation
// to state->output_line, then merges the line's colours. On a main line (no
// include pending) each include is spliced in between the piece that held
// its keyword and the next. The first piece is taken even from an empty
// line; it then does nothing. Not inline: the loop of a run in one pass
// seldom comes here.
[[gnu::noinline]] void CompileInPieces(std::string_view line, CompileState* state) {
  const bool main_line = !state->include_pending;
  std::string_view rest = line;
  do {
    state->piece_column = line.size() - rest.size();
    ConsumePiece(&rest, state);
    if (main_line && state->include_pending) SpliceIncludeFile(rest.empty(), state);
  } while (!rest.empty());
  MergeIfAnsi(state->ansi_enabled, &state->output_line);
}

}  // namespace

size_t CompileNextLine(TextReader* input, CompileState* state) {
  state->output_line.Clear();
  state->include_pending = false;
  std::string_view line = input->ReadLine();
  TextWriter* output = state->output;
  if (state->pass == LinePass::kOnePass) {
    size_t size = 0;
    if (CompileLineInOnePass(line, state, output->LineRoom(), &size)) return size;
    // A line with an include, begun again piece by piece.
    state->include_pending = false;
  } else if (state->observer) {
    // Only a run piece by piece is heard.
    state->observer->MainLine(line, input->dropped());
  }
  CompileInPieces(line, state);
  // The writer's room comes after the lines of the includes.
  const Line& compiled = state->output_line;
  std::memcpy(output->LineRoom(), compiled.data(), compiled.size());
  return compiled.size();
}

void CompileIncludedLine(std::string_view line, CompileState* state) {
  if (state->pass == LinePass::kPieceByPiece) {
    CompileInPieces(line, state);
    return;
  }
  size_t size = state->output_line.size();
  CompileLineInOnePass(line, state, state->output_line.data(), &size);
  state->output_line.Resize(size);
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

// Flattened, so that CompileNextLine, the step of every line, is inline in
// the loop.
[[gnu::flatten]] void CompileLines(TextReader* input, CompileState* state) {
  // The line pass gives the lines that the pieces give, but tells an
  // observer nothing of them.
  state->pass = state->observer ? LinePass::kPieceByPiece : LinePass::kOnePass;
  // A dot after every fifth line: the lines left before the next.
  constexpr int kLinesADot = 5;
  int to_dot = kLinesADot;
  state->console->Write("  Parsing the input file");
  while (!input->AtEnd()) {
    size_t size = CompileNextLine(input, state);
    if (--to_dot == 0) {
      state->console->Dot();
      to_dot = kLinesADot;
    }
    // The line is written after the dot, as a failure to write it would
    // come after the dot's text.
    state->output->EndLine(size);
  }
  state->console->WriteLine("Done!");
  state->console->WriteLine();
}
