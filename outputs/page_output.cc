/*
 * Gathers text and writes it out once a piece has built up; Close writes the remainder, and for a
 * file also closes and commits it.
 */
#include "outputs/page_output.h"

#include <errno.h>
#include <unistd.h>

#include "platform/io_failure.h"
#include "platform/output_file.h"
#include "platform/write_all.h"

namespace {

constexpr size_t kPiece = 65536;

}  // namespace

bool PageOutput::Open(const char* name, int* error) {
  if (!name) return true;
  if (!CreateOutputFile(name, &fd_, error)) return false;
  name_ = name;
  file_ = true;
  return true;
}

void PageOutput::Write(std::string_view text) {
  text_.append(text);
  if (text_.size() >= kPiece) Flush();
}

void PageOutput::Flush() {
  int error;
  bool written = WriteAll(fd_, text_, &error);
  text_.clear();
  // Clearing keeps the capacity, so one very large write could otherwise hold its memory until the
  // end.
  if (text_.capacity() > 4 * kPiece) text_.shrink_to_fit();
  if (!written) IoFailed(error, IoDirection::kWrite, "WriteFile", name_);
}

void PageOutput::Close() {
  Flush();
  if (!file_) return;
  // Reset before closing, so that a second Close does not close the descriptor again.
  file_ = false;
  if (close(fd_) != 0) IoFailed(errno, IoDirection::kWrite, "CloseFile", name_);
  CommitOutputFile();
}
