// Where korvaview's page, text or drawing goes: standard output, or the
// output file, created as KORVA creates its display file (a temporary file
// renamed over the old one at the end). It is written in pieces as it
// grows, so that a file of any length takes little memory; a failed write
// is an I/O failure of "WriteFile".
#pragma once

#include <string>
#include <string_view>

#include "base/text_sink.h"

class PageOutput : public TextSink {
 public:
  // Standard output, unless `name` is given. False, with the errno value in
  // *error, when the file cannot be created.
  bool Open(const char* name, int* error);

  void Write(std::string_view text) override;

  // Writes out what is held.
  void Flush();

  // Writes out the rest and puts the output file in place.
  void Close();

  bool is_file() const { return file_; }

 private:
  std::string text_;
  std::string name_ = "standard output";
  int fd_ = 1;
  bool file_ = false;
};
