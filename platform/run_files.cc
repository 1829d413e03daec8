/*
 * Opens a run's input and output as descriptors and hands each to its reader or writer, which then
 * owns and closes it. Failure to open the input is reported and returned; failure to create the
 * output goes to the I/O-failure handler. CloseRunFiles comes last.
 */
#include "platform/run_files.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/io_failure.h"
#include "platform/output_file.h"
#include "platform/text_file.h"

std::string_view NameToLookUp(std::string_view typed, std::string_view upper) {
  char path[kMaxPath];
  // A name of kMaxPath bytes leaves no room for the NUL, and an embedded NUL would make lstat test
  // a shorter name.
  if (typed == upper || typed.size() >= kMaxPath || typed.find('\0') != std::string_view::npos)
    return upper;
  memcpy(path, typed.data(), typed.size());
  path[typed.size()] = '\0';
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link still counts as an entry.
  return lstat(path, &st) == 0 ? typed : upper;
}

bool OpenInputFile(Console* console, std::string_view name, TextReader* input,
                   DirectoryListings* listings) {
  int fd;
  if (!OpenRegularFile(name, &fd, nullptr, listings)) {
    console->WriteLine();
    console->WriteLine("  Input file not found or incorrectly specified.");
    return false;
  }
  input->OpenDescriptor(fd, name);
  return true;
}

FileId CreateOutput(std::string_view name, TextWriter* output, DirectoryListings* listings) {
  int fd, error;
  // Creating, a missing entry can only be a directory of the path.
  if (!CreateOutputFile(name, &fd, &error, listings))
    IoFailedWithCode(error == ENOENT ? kPathNotFound : DosErrorCode(error, IoDirection::kWrite),
                     error, IoDirection::kWrite, "CreateFile", name);
  output->OpenDescriptor(fd, name);
  // Must follow OpenDescriptor, which resets the writer's space state and sets the descriptor used
  // here.
  if (OutputIsTemporary()) output->TakeSpaceAhead();
  return DescriptorFileId(fd);
}

void CloseRunFiles(TextReader* input, TextWriter* output) {
  input->Close();
  output->Close();
  // Close flushes the last buffered lines, so committing earlier could put an incomplete file in
  // place.
  CommitOutputFile();
}
