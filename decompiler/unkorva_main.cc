// UNKORVA, the decompiler: a display file in, a source file with bracket
// keywords out.

#include "decompiler/decompile_lines.h"
#include "decompiler/front_end.h"
#include "platform/console.h"
#include "platform/help_arguments.h"
#include "platform/runtime_error.h"

int main(int argc, char** argv) {
  UseRunTimeErrors();
  Console* console = Console::Process();
  // Static: each file has a 64 KiB buffer.
  static UnkorvaRun run(console);
  ShowBanner(&run);
  // Asked for help, it starts no dialogue.
  AnswerHelp(argc, argv, console, ShowSyntax, "unkorva 1.00");
  bool ok = argc == 3 ? NamesFromCommandLine(argv + 1, &run) : AskForNames(&run);
  if (ok) DecompileLines(&run.input, &run.output, console);
  CloseFiles(&run);
  console->Exit(0);
}
