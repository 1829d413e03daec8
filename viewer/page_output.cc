/*
 * Gathers output text in memory and writes it to a descriptor in pieces, committing a named output
 * file only once it is closed.
 */
#include "viewer/page_output.h"

#include <errno.h>
#include <unistd.h>

#include "platform/io_failure.h"
#include "platform/output_file.h"
#include "platform/write_all.h"

bool PageOutput::Open(const char* name, int* error) {
  if (!name) return true;
  if (!CreateOutputFile(name, &fd_, error)) return false;
  name_ = name;
  file_ = true;
  return true;
}

void PageOutput::Flush(bool all) {
  if (!all && text_.size() < 65536) return;
  int error;
  bool written = WriteAll(fd_, text_, &error);
  text_.clear();
  if (!written) IoFailed(error, IoDirection::kWrite, "WriteFile", name_);
}

void PageOutput::Close() {
  Flush(true);
  if (!file_) return;
  // Cleared first, so that a second Close neither closes the descriptor again nor commits twice.
  file_ = false;
  if (close(fd_) != 0) IoFailed(errno, IoDirection::kWrite, "CloseFile", name_);
  CommitOutputFile();
}
