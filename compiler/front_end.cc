#include "compiler/front_end.h"

#include "base/printable.h"
#include "platform/console.h"
#include "platform/dialogue.h"
#include "platform/run_files.h"

KorvaRun::KorvaRun(Console* c) : console(c) {
  state.files = &files;
  state.output = &output;
  state.console = c;
}

void ShowBanner(Console* console) {
  console->WriteBanner("KORVA: Solvane Embedded Code Compiler - version 1.00",
                       "Turns Solvane source files into display files.");
}

bool NamesFromCommandLine(int count, char** args, KorvaRun* run) {
  run->state.ansi_enabled = false;
  run->overwrite_without_asking = false;
  if (count < 2 || count > 4) return false;
  if (!run->input_name.AssignWhole(args[0]) || !run->output_name.AssignWhole(args[1])) {
    RefuseLongName(run->console);
    return false;
  }
  for (int i = 2; i < count; ++i) {
    std::string_view arg = args[i];
    if (arg == "/a" || arg == "/A") run->state.ansi_enabled = true;
    if (arg == "/o" || arg == "/O") run->overwrite_without_asking = true;
  }
  if (!CheckAndOpenFiles(run)) return false;
  Announce(run);
  return true;
}

void ShowSyntax(Console* console) {
  console->WriteLine("  KORVA in_file out_file /a /o");
  console->WriteLine("    Where:  in_file  = name of the file to be processed");
  console->WriteLine("            out_file = name of resulting file");
  console->WriteLine("            /a       = ANSI codes to be included");
  console->WriteLine("            /o       = overwrite existing output file without question");
  console->WriteLine();
}

bool AskForNames(KorvaRun* run) {
  Console* console = run->console;
  run->state.ansi_enabled = false;
  console->WriteLine("Next time, use the syntax:");
  ShowSyntax(console);
  if (!AskForFileNames(console, &run->input_name, &run->output_name)) return false;
  if (!CheckAndOpenFiles(run)) return false;
  console->Write("  Do you want ANSI codes in your output file (Y/N)? ");
  run->state.ansi_enabled = console->ReadChoice("YN", true, 'N') == 'Y';
  // Announced after the question, so that the line reports the answer.
  Announce(run);
  return true;
}

bool CheckAndOpenFiles(KorvaRun* run) {
  Console* console = run->console;
  const FileName typed_input = run->input_name, typed_output = run->output_name;
  UpperCase(&run->input_name);
  UpperCase(&run->output_name);
  std::string_view input = NameToLookUp(typed_input, run->input_name);
  std::string_view output = NameToLookUp(typed_output, run->output_name);
  // Every name of the run is looked for in one set of listings: upper-cased,
  // a name is seldom there as written, and a large directory read for each
  // lookup costs more than the compiling.
  DirectoryListings* listings = run->files.listings();
  if (run->input_name == run->output_name || NamesLeadToOneFile(input, output, listings)) {
    console->WriteLine("  Input and output file names must be different.");
    console->Exit(0);
  }
  if (!OpenInputFile(console, input, &run->input, listings)) return false;
  // An existing file gets the question even when it cannot be read.
  if (RegularFileExists(output, listings) && !run->overwrite_without_asking) {
    if (!OverwriteAllowed(console, "  Output file exists, overwrite it (y/n)? ")) return false;
  }
  FileId written = CreateOutput(output, &run->output, listings);
  // An include never reads the display file, neither the one that the run
  // replaces nor the one that it writes (a temporary file until the end),
  // by whatever path, /proc/self/fd/N included: it would grow as it is read.
  run->files.Exclude(FindFileId(output, listings));
  run->files.Exclude(written);
  return true;
}

void Announce(KorvaRun* run) {
  Console* console = run->console;
  console->SetForeground(kLightBlue);
  console->Write("  Compiling ");
  // Names come from outside: shown as text, they can never talk to the
  // terminal.
  console->Write(Printable(run->input_name));
  console->Write(" -> ");
  console->Write(Printable(run->output_name));
  console->Write(" with");
  console->WriteLine(run->state.ansi_enabled ? " ANSI codes enabled." : "out ANSI codes enabled.");
  console->SetForeground(kLightGrey);
}

void CloseFiles(KorvaRun* run) { CloseRunFiles(&run->input, &run->output); }
