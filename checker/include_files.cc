/*
 * Opens includes through another FileSystem; with none, every open fails.
 */
#include "checker/include_files.h"

bool NamedIncludes::OpenForReading(std::string_view name, TextReader* reader) {
  // Kept even when the open fails.
  opened_ = name;
  return files_ && files_->OpenForReading(name, reader);
}
