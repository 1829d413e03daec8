#include "viewer/input_file.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/whole_file.h"
#include "platform/write_all.h"

namespace {

std::string InputTooLongToKeep(uint64_t most_kept) {
  return "more than --max-spool=" + std::to_string(most_kept) +
         " bytes to keep for a second look; give a larger --max-spool to show it";
}

}  // namespace

InputFile::~InputFile() {
  if (owned_) close(fd_);
}

bool InputFile::Open(const std::string& path, bool again, uint64_t most_kept, std::string* error) {
  if (path != "-") {
    if (!OpenFileToRead(path, &fd_, error)) return false;
    owned_ = true;
    return true;
  }
  fd_ = 0;
  if (!again) return true;
  // A file given as standard input is read from where the descriptor
  // stands, as the shell left it, in every pass.
  struct stat st;
  if (fstat(0, &st) == 0 && S_ISREG(st.st_mode) && (start_ = lseek(0, 0, SEEK_CUR)) >= 0)
    return true;
  start_ = 0;
  return Spool(most_kept, error);
}

// Standard input into a temporary file that has no name, so that nothing is
// left behind however the run ends; the memory stays small, and the file
// no larger than `most_kept`: a pipe may never end.
bool InputFile::Spool(uint64_t most_kept, std::string* error) {
  const char* dir = getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/korvaview-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) {
    *error = std::string("cannot keep standard input in a temporary file: ") + strerror(errno);
    return false;
  }
  unlink(path.c_str());
  std::string piece;
  uint64_t kept = 0;
  while (ReadPiece(0, &piece, error)) {
    kept += piece.size();
    if (kept > most_kept) {
      *error = InputTooLongToKeep(most_kept);
      close(fd);
      return false;
    }
    int write_error;
    if (!WriteAll(fd, piece, &write_error)) {
      *error =
          std::string("cannot keep standard input in a temporary file: ") + strerror(write_error);
      close(fd);
      return false;
    }
  }
  if (!error->empty()) {
    close(fd);
    return false;
  }
  fd_ = fd;
  owned_ = true;
  return Rewind(error);
}

bool InputFile::Rewind(std::string* error) {
  if (lseek(fd_, start_, SEEK_SET) >= 0) return true;
  *error = strerror(errno);
  return false;
}

// Standard input's file begins where its descriptor stood, for the record
// as for the rest.
SauceStatus InputFile::Sauce(SauceRecord* record, std::string* reason) {
  struct stat st;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < start_)
    return SauceStatus::kNoRecord;
  uint64_t size = static_cast<uint64_t>(st.st_size - start_);
  size_t tail_size = size < kSauceTailSize ? static_cast<size_t>(size) : kSauceTailSize;
  std::string tail(tail_size, '\0');
  ssize_t n;
  do n = pread(fd_, tail.data(), tail_size, static_cast<off_t>(st.st_size - tail_size));
  while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(tail_size)) return SauceStatus::kNoRecord;
  return ReadSauce(tail, size, record, reason);
}
