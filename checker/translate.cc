#include "checker/translate.h"

#include "compiler/compile_lines.h"
#include "compiler/compile_state.h"
#include "decompiler/decompile_lines.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

namespace {

class NoFiles : public FileSystem {
 public:
  bool OpenForReading(std::string_view, TextReader*) override { return false; }
};

std::string WithoutLineEnd(std::string text) {
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

}  // namespace

std::string CompileText(std::string_view source_line, bool ansi) {
  std::string display, console_text;
  Console console(&console_text);
  NoFiles files;
  TextReader input;
  input.OpenMemory(source_line);
  TextWriter output;
  output.OpenMemory(&display);
  CompileState state;
  state.ansi_enabled = ansi;
  state.files = &files;
  state.output = &output;
  state.console = &console;
  CompileLines(&input, &state);
  output.Close();
  return WithoutLineEnd(display);
}

std::string DecompileText(std::string_view display_line) {
  std::string source;
  TextWriter output;
  output.OpenMemory(&source);
  DecompileLine(Line(display_line), &output);
  output.Close();
  return WithoutLineEnd(source);
}
