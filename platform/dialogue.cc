/*
 * Turns console answers into yes or no results: a name counts only when it is neither empty nor
 * too long, and each refusal comes back as false.
 */
#include "platform/dialogue.h"

#include "platform/console.h"

namespace {

// Reads a typed name; false when it is empty, or too long and refused at
// once.
bool ReadName(Console* console, FileName* name) {
  if (console->ReadLine(name)) return !name->empty();
  RefuseLongName(console);
  return false;
}

}  // namespace

bool AskForFileNames(Console* console, FileName* input, FileName* output) {
  console->Write("  Enter the name of the input file: ");
  if (!ReadName(console, input)) return false;
  console->Write("  Enter the name of the output file: ");
  return ReadName(console, output);
}

void RefuseLongName(Console* console) {
  console->WriteLine("  File name longer than 80 characters.");
}

bool OverwriteAllowed(Console* console, std::string_view question) {
  console->Write(question);
  // The key comes back in the case typed, so both cases are tested below; end of input answers
  // 'N', which never overwrites.
  char answer = console->ReadChoice("NYny", false, 'N');
  if (answer == 'N' || answer == 'n') {
    console->WriteLine("  Change the output file name.");
    return false;
  }
  return true;
}
