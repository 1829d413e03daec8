#include "platform/run_files.h"

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

bool OpenInputFile(Console* console, std::string_view name, TextReader* input) {
  int fd;
  if (!OpenRegularFile(name, &fd, nullptr)) {
    console->WriteLine();
    console->WriteLine("  Input file not found or incorrectly specified.");
    return false;
  }
  input->OpenDescriptor(fd);
  return true;
}

void CreateOutput(std::string_view name, TextWriter* output) {
  int fd, error;
  if (!CreateOutputFile(name, &fd, &error)) RunTimeError(error, "CreateFile");
  output->OpenDescriptor(fd);
}

void CloseRunFiles(TextReader* input, TextWriter* output) {
  input->Close();
  output->Close();
  CommitOutputFile();
}
