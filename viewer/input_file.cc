#include "viewer/input_file.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/whole_file.h"
#include "platform/write_all.h"

InputFile::~InputFile() {
  if (owned_) close(fd_);
}

bool InputFile::Open(const std::string& path, bool again, std::string* error) {
  if (path != "-") {
    if (!OpenFileToRead(path, &fd_, error)) return false;
    owned_ = true;
    return true;
  }
  fd_ = 0;
  struct stat st;
  if (!again || (fstat(0, &st) == 0 && S_ISREG(st.st_mode) && lseek(0, 0, SEEK_CUR) >= 0))
    return true;
  return Spool(error);
}

// Standard input into a temporary file that has no name, so that nothing is
// left behind however the run ends; the memory stays small.
bool InputFile::Spool(std::string* error) {
  const char* dir = getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/korvaview-XXXXXX";
  int fd = mkstemp(path.data());
  if (fd < 0) {
    *error = std::string("cannot keep standard input in a temporary file: ") + strerror(errno);
    return false;
  }
  unlink(path.c_str());
  std::string piece;
  while (ReadPiece(0, &piece, error)) {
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
  if (lseek(fd_, 0, SEEK_SET) >= 0) return true;
  *error = strerror(errno);
  return false;
}

SauceStatus InputFile::Sauce(SauceRecord* record, std::string* reason) {
  struct stat st;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return SauceStatus::kNoRecord;
  uint64_t size = static_cast<uint64_t>(st.st_size);
  size_t tail_size = size < kSauceTailSize ? static_cast<size_t>(size) : kSauceTailSize;
  std::string tail(tail_size, '\0');
  ssize_t n;
  do n = pread(fd_, tail.data(), tail_size, static_cast<off_t>(size - tail_size));
  while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(tail_size)) return SauceStatus::kNoRecord;
  return ReadSauce(tail, size, record, reason);
}
