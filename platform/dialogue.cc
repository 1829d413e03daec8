#include "platform/dialogue.h"

#include "platform/console.h"

bool AskForFileNames(Console* console, FileName* input, FileName* output) {
  console->Write("  Enter the name of the input file: ");
  console->ReadLine(input);
  if (input->empty()) return false;
  console->Write("  Enter the name of the output file: ");
  console->ReadLine(output);
  return !output->empty();
}

bool OverwriteAllowed(Console* console, std::string_view question) {
  console->Write(question);
  char answer = console->ReadChoice("NYny", false, 'N');
  if (answer == 'N' || answer == 'n') {
    console->WriteLine("  Change the output file name.");
    return false;
  }
  return true;
}
