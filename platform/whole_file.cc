#include "platform/whole_file.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "platform/file_system.h"

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  int fd;
  if (!OpenRegularFile(path, &fd, nullptr)) {
    *error = "not found, or no regular file";
    return false;
  }
  bytes->clear();
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}
