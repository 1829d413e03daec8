// Where a check reads its includes: a FileSystem that also says where the
// include opened last is, whether it was read to its end, and where names
// are looked for. korvacheck's files on disk give it, and so can a set of
// files that serves an editor's unsaved documents before the disk.
#pragma once

#include <string>
#include <string_view>

#include "platform/directory_listings.h"
#include "platform/file_system.h"

class IncludeFiles : public FileSystem {
 public:
  // The errno value of a failed read of the include opened last, once; 0
  // when it was read to its end.
  virtual int TakeFailure() = 0;

  // The path of the include opened last, and its id on disk: not valid for
  // one that is not on disk, which is then known by its path.
  virtual std::string_view opened_path() const = 0;
  virtual FileId opened_id() const = 0;

  // Where names are looked for; null to read their directories each time.
  virtual DirectoryListings* listings() = 0;
};

// Any FileSystem as IncludeFiles, for one check: an include is known by the
// name it was opened by, its reads do not fail, and the directories in which
// names are looked for on disk are read once.
class NamedIncludes : public IncludeFiles {
 public:
  explicit NamedIncludes(FileSystem* files) : files_(files) {}

  bool OpenForReading(std::string_view name, TextReader* reader) override;
  int TakeFailure() override { return 0; }
  std::string_view opened_path() const override { return opened_; }
  FileId opened_id() const override { return FileId(); }
  DirectoryListings* listings() override { return listings_.Get(); }

 private:
  FileSystem* files_;
  RunListings listings_;
  std::string opened_;
};
