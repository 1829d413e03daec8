// KORVA's front end: banner, names and switches, checks on the files, the
// announcement and closing. The main routine calls these in order.
#pragma once

#include "base/bounded_string.h"
#include "compiler/compile_state.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

class Console;

// Everything one run of the compiler owns, from start to exit.
struct KorvaRun {
  FileName input_name;
  FileName output_name;
  bool overwrite_without_asking = false;
  TextReader input;
  TextWriter output;
  DiskFileSystem files;
  CompileState state;
  Console* console = nullptr;

  explicit KorvaRun(Console* c);
};

void ShowBanner(Console* console);

// The command line's syntax, as the dialogue shows it.
void ShowSyntax(Console* console);

// Names and switches from the arguments after the program name. True when
// both files are open and the run may go on.
bool NamesFromCommandLine(int count, char** args, KorvaRun* run);

// The dialogue of a run started without arguments; true as above.
bool AskForNames(KorvaRun* run);

// Upper-cases both names, refuses equal names (ending the program) and a
// missing input, asks before an existing output is overwritten, and creates
// the output. True when the input is open and the output created.
bool CheckAndOpenFiles(KorvaRun* run);

// The light-blue line that names both files and says whether ANSI is on.
void Announce(KorvaRun* run);

void CloseFiles(KorvaRun* run);
