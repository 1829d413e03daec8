// Where korvaview's page, text or drawing goes: standard output, or the
// output file, created as KORVA creates its display file (a temporary file
// renamed over the old one at the end). It is written in pieces as it
// grows, so that a long file takes little memory; a failed write is an I/O
// failure of "WriteFile".
#pragma once

#include <string>

class PageOutput {
 public:
  // Standard output, unless `name` is given. False, with the errno value in
  // *error, when the file cannot be created.
  bool Open(const char* name, int* error);

  // What is still to be written; presenters append to it.
  std::string* text() { return &text_; }

  // Writes out what has grown past a piece, or all of it.
  void Flush(bool all);

  // Writes out the rest and puts the output file in place.
  void Close();

  bool is_file() const { return file_; }

 private:
  std::string text_;
  std::string name_ = "standard output";
  int fd_ = 1;
  bool file_ = false;
};
