// A file to show, open for reading from its start as often as the output
// needs (an image is drawn in two passes): a regular file by its name, or
// standard input from where its descriptor stands, which is copied into a
// temporary file first when it cannot be read again and must be.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "art/sauce.h"

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens `path`, "-" for standard input. `again`: it will be read from its
  // start more than once, or its end looked at before it is read; standard
  // input that cannot be is then kept, up to `most_kept` bytes. False with
  // the reason in *error.
  bool Open(const std::string& path, bool again, uint64_t most_kept, std::string* error);

  // The descriptor to read, at the start of the file until it is read.
  int fd() const { return fd_; }

  // Back to the start; false with the reason.
  bool Rewind(std::string* error);

  // The SAUCE record at its end, which is read with the file where it is.
  SauceStatus Sauce(SauceRecord* record, std::string* reason);

 private:
  bool Spool(uint64_t most_kept, std::string* error);

  int fd_ = -1;
  off_t start_ = 0;     // where standard input stood when it was opened
  bool owned_ = false;  // closed by this
};
