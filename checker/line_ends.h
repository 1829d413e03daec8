// Checks of a file's bytes as the text-line reader will split them: line
// ends that are none (a bare LF in a source) and a Ctrl-Z before the end.
// Their warnings speak of the whole file (how many bare LFs, how much
// follows the Ctrl-Z), so the bytes are scanned before the lines are read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/diagnostics.h"
#include "checker/text_position.h"

class LineEndScan {
 public:
  explicit LineEndScan(bool display) : display_(display) {}

  // The next bytes of the file, in any pieces.
  void Add(std::string_view bytes);

  // The warnings, once all of the file has been added.
  std::vector<Diagnostic> Warnings() const;

 private:
  // Whether a display file's end after its Ctrl-Z is a SAUCE record, as
  // korvaview reads one.
  bool HasSauce() const;
  // Whether a display file with no Ctrl-Z ends in a SAUCE record, which
  // the caller then sees as text.
  bool EndsInSauceText() const;

  bool display_;
  TextPosition at_, first_bare_lf_;
  size_t line_ends_ = 0, bare_lf_ = 0;
  bool ended_ = false;  // a Ctrl-Z came, at at_
  size_t after_end_ = 0;
  uint64_t size_ = 0;  // of the file so far
  std::string tail_;   // the Ctrl-Z and the last bytes after it, of a display file
  std::string last_;   // a display file's last bytes, while no Ctrl-Z has come
};

class SourceBytes;

// Scans the bytes of a file and adds its warnings to *found. False when they
// cannot be read, with the reason in *error.
bool ScanLineEnds(SourceBytes* bytes, bool display, std::vector<Diagnostic>* found,
                  std::string* error);
