/*
 * Compares the only argument with a few fixed words and, on a match, writes the answer and exits.
 */
#include "platform/help_arguments.h"

#include "platform/console.h"

HelpAsked HelpAskedBy(int argc, char** argv) {
  // argv[0] counts too, so one argument makes argc 2; past this check argv[1] is there to read.
  if (argc != 2) return HelpAsked::kNo;
  std::string_view arg = argv[1];
  if (arg == "--help" || arg == "-h" || arg == "/?") return HelpAsked::kSyntax;
  if (arg == "--version" || arg == "-V") return HelpAsked::kVersion;
  return HelpAsked::kNo;
}

void AnswerHelp(int argc, char** argv, Console* console, void (*syntax)(Console*),
                std::string_view version) {
  switch (HelpAskedBy(argc, argv)) {
    case HelpAsked::kSyntax:
      console->WriteLine("Syntax:");
      syntax(console);
      console->Exit(0);
    case HelpAsked::kVersion: console->WriteLine(version); console->Exit(0);
    case HelpAsked::kNo: return;
  }
}
