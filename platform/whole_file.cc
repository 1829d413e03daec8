#include "platform/whole_file.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "platform/file_system.h"

bool OpenFileToRead(const std::string& path, int* fd, std::string* error) {
  // The look-up leaves errno as its last failed call set it: ENOENT or
  // ENOTDIR when the name leads nowhere, unchanged when it leads to what is
  // no regular file. Any other value is the system's reason, such as a file
  // that may not be read or no descriptor left.
  errno = 0;
  if (OpenRegularFile(path, fd, nullptr)) return true;
  if (errno == 0 || errno == ENOENT || errno == ENOTDIR)
    *error = "not found, or no regular file";
  else
    *error = strerror(errno);
  return false;
}

bool ReadPiece(int fd, std::string* piece, std::string* error) {
  // Read on the stack and copied: making the string 64 KiB long first
  // would clear all of it on each read, which costs more than the read of
  // a small file.
  char buffer[65536];
  ssize_t n;
  do n = read(fd, buffer, sizeof buffer);
  while (n < 0 && errno == EINTR);
  if (n < 0) *error = strerror(errno);
  piece->assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  return n > 0;
}

bool ReadAll(int fd, std::string* bytes, std::string* error) {
  bytes->clear();
  // Old text left here would make a complete read look failed, as the result is judged by *error
  // alone.
  error->clear();
  std::string piece;
  while (ReadPiece(fd, &piece, error)) bytes->append(piece);
  return error->empty();
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  int fd;
  if (!OpenFileToRead(path, &fd, error)) return false;
  bool read = ReadAll(fd, bytes, error);
  close(fd);
  return read;
}
