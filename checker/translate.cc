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

}  // namespace

std::string Compiled(std::string_view source, bool ansi) {
  std::string display, console_text;
  Console console(&console_text);
  NoFiles files;
  TextReader input;
  input.OpenMemory(source);
  TextWriter output;
  output.OpenMemory(&display);
  CompileState state;
  state.ansi_enabled = ansi;
  state.files = &files;
  state.output = &output;
  state.console = &console;
  CompileLines(&input, &state);
  output.Close();
  return display;
}

std::string Decompiled(std::string_view display) {
  std::string source, console_text;
  Console console(&console_text);
  TextReader input;
  input.OpenMemory(display);
  TextWriter output;
  output.OpenMemory(&source);
  DecompileLines(&input, &output, &console);
  output.Close();
  return source;
}

std::string WithoutLineEnd(std::string text) {
  if (text.size() >= 2 && text.ends_with("\r\n")) text.resize(text.size() - 2);
  return text;
}
