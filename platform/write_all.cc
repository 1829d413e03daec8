/*
 * Writes until nothing is left: when 10 of 30 bytes go out, the view shrinks to the other 20.
 */
#include "platform/write_all.h"

#include <errno.h>
#include <unistd.h>

bool WriteAll(int fd, std::string_view bytes, int* error) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
