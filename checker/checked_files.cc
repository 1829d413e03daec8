#include "checker/checked_files.h"

bool CheckedFiles::OpenForReading(std::string_view name, TextReader* reader) {
  int fd;
  if (!OpenRegularFile(name, &fd, nullptr)) return false;
  failure_ = 0;
  reader->OpenDescriptor(fd, name, &failure_);
  return true;
}
