/*
 * Opens files for the line reader, which leaves a failed read as an errno value, and turns that
 * value into text.
 */
#include "checker/checked_files.h"

#include <string.h>

#include "platform/whole_file.h"

bool OpenLines(const std::string& path, TextReader* reader, int* failure, std::string* error) {
  int fd;
  if (!OpenFileToRead(path, &fd, error)) return false;
  reader->OpenDescriptor(fd, path, failure);
  return true;
}

bool ReadToTheEnd(int failure, std::string* error) {
  if (failure == 0) return true;
  *error = strerror(failure);
  return false;
}

bool CheckedFiles::OpenForReading(std::string_view name, TextReader* reader) {
  int fd;
  // The path found leads to itself, each part as it is on disk.
  if (FindDosPath(name, opened_path_) != Lookup::kFound ||
      !OpenRegularFile(opened_path_, &fd, &opened_id_))
    return false;
  // Cleared before the reader gets its address, so a failure of the include before is not taken
  // for this one's.
  failure_ = 0;
  reader->OpenDescriptor(fd, name, &failure_);
  return true;
}
