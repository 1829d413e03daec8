// KORVA, the compiler: a source file with bracket keywords in, a display file
// out.

#include "compiler/compile_lines.h"
#include "compiler/front_end.h"
#include "platform/console.h"
#include "platform/help_arguments.h"
#include "platform/runtime_error.h"

int main(int argc, char** argv) {
  UseRunTimeErrors();
  Console* console = Console::Process();
  // Static: each file has a 64 KiB buffer.
  static KorvaRun run(console);
  ShowBanner(console);
  AnswerHelp(argc, argv, console, ShowSyntax, "korva 1.00");
  bool ok = argc == 1 ? AskForNames(&run) : NamesFromCommandLine(argc - 1, argv + 1, &run);
  if (ok) {
    CompileLines(&run.input, &run.state);
    CloseFiles(&run);
  }
  console->Exit(0);
}
