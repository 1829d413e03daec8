// Files as korvacheck reads them: as KORVA finds and reads them, line by
// line, but a read that fails is left for the check to report, and the run
// goes on.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/text_file.h"

// Opens the regular file at `path` for `reader`, which leaves the errno value
// of a failed read in *failure (set it to 0 first). False, with the reason
// in *error, when it cannot be opened.
bool OpenLines(const std::string& path, TextReader* reader, int* failure, std::string* error);

// False, with the reason in *error, when the reader left a failure.
bool ReadToTheEnd(int failure, std::string* error);

// Include files found as KORVA finds them. A failed read ends the include
// there, as if the file ended, and is kept for TakeFailure.
class CheckedFiles : public FileSystem {
 public:
  bool OpenForReading(std::string_view name, TextReader* reader) override;

  // The errno value of a failed read of the include opened last, once; 0
  // when it was read to its end.
  int TakeFailure() {
    int failure = failure_;
    failure_ = 0;
    return failure;
  }

  // The path on disk and the id of the include opened last.
  const char* opened_path() const { return opened_path_; }
  FileId opened_id() const { return opened_id_; }

 private:
  int failure_ = 0;
  char opened_path_[kMaxPath] = "";
  FileId opened_id_;
};
