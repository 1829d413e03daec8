#include "platform/space_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How far past the next write the space taken reaches: several writes, so
// that it is taken once for all of them.
constexpr size_t kAhead = size_t{4} * 1024 * 1024;

}  // namespace

void SpaceAhead::Open(int fd) {
  fd_ = fd;
  taking_ = false;
  taken_any_ = false;
  taken_ = 0;
#if defined(__linux__)
  struct stat st;
  taking_ = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
#endif
}

void SpaceAhead::Take(size_t end) {
#if defined(__linux__)
  // The file keeps the size of its bytes written; the space past them is
  // only held for it. A call that fails may still have taken some.
  taken_any_ = true;
  size_t to = end + kAhead;
  if (fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(taken_),
                static_cast<off_t>(to - taken_)) == 0) {
    taken_ = to;
    return;
  }
  // No file system that has no space ahead to give, nor a disk too full
  // for it, is asked again: the writes say how far there is room.
  taking_ = false;
#else
  (void)end;
#endif
}

void SpaceAhead::CloseAfterFailedWrite() {
  if (!taken_any_) return;
  off_t end = lseek(fd_, 0, SEEK_END);
  if (end >= 0) Close(static_cast<size_t>(end));
}

void SpaceAhead::Close(size_t size) {
  taking_ = false;
  if (!taken_any_) return;
  taken_any_ = false;
  // A file cut to the size it has gives back the blocks past its end.
  (void)!ftruncate(fd_, static_cast<off_t>(size));
}
