// A file to show, open for reading from its start as often as the output
// needs (an image is drawn in two passes): a regular file by its name, or
// standard input, which is copied into a temporary file first when it
// cannot be read again and must be.
#pragma once

#include <string>

#include "art/sauce.h"

class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens `path`, "-" for standard input. `again`: it will be read from its
  // start more than once, or its end looked at before it is read. False
  // with the reason in *error.
  bool Open(const std::string& path, bool again, std::string* error);

  // The descriptor to read, at the start of the file until it is read.
  int fd() const { return fd_; }

  // Back to the start; false with the reason.
  bool Rewind(std::string* error);

  // The SAUCE record at its end, which is read with the file where it is.
  SauceStatus Sauce(SauceRecord* record, std::string* reason);

 private:
  bool Spool(std::string* error);

  int fd_ = -1;
  bool owned_ = false;  // closed by this
};
