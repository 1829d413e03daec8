/*
 * Resolves the source's path once, through the listings the run shares, and checks the bytes found
 * there under the path as given.
 */
#include "checker/source_check.h"

#include "checker/checked_files.h"
#include "checker/source_bytes.h"
#include "platform/file_system.h"

bool CheckSource(const std::string& path, const CheckOptions& options, CheckedFiles* files,
                 Reporter* reporter, SourceChecked* checked, std::string* error) {
  // Found once, then opened by the path on disk.
  char found[kMaxPath];
  // Any result but kFound keeps the path as given.
  checked->path = FindDosPath(path, found, files->listings()) == Lookup::kFound ? found : path;
  FileBytes source(checked->path);
  return CheckSourceBytes(path, &source, options, files, reporter, checked, error);
}
