// Disk space taken for a file ahead of its writes. A file system that
// places a file's blocks only as they are written back does, for each page
// of each write, the bookkeeping of a block still to place; space taken
// beforehand for the bytes to come spares it that, and a long output costs
// the system about a third less to write. Only a regular file that starts
// empty takes space ahead, and what is left past its end is given back at
// the close or a failed write; where the system cannot take space ahead,
// nothing changes.
#pragma once

#include <cstddef>

class SpaceAhead {
 public:
  // For the file open on `fd`, which its writer writes from its start.
  void Open(int fd);

  // Before the bytes up to `end` are written: takes the space up to some
  // way past it, when the space taken ends before it.
  void Before(size_t end) {
    if (end > taken_ && taking_) Take(end);
  }

  // After the last write, with the file's size: gives back what was taken
  // past it. Taking space is a help, not a promise: a failure to take it or
  // to give it back is no failure of the writes.
  void Close(size_t size);
  // The same after a failed write, which may have written part of its bytes:
  // what it left is the file's, and only the space past that goes back.
  void CloseAfterFailedWrite();

 private:
  void Take(size_t end);

  int fd_ = -1;
  bool taking_ = false;  // space may be taken for the file
  bool taken_any_ = false;
  size_t taken_ = 0;  // the space taken runs to here
};
