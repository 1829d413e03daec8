// Files as korvacheck reads them: as KORVA finds and reads them, but a read
// that fails is left for the check to report, and the run goes on.
#pragma once

#include <string_view>

#include "platform/file_system.h"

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

 private:
  int failure_ = 0;
};
