// Files as korvacheck reads them: as KORVA finds and reads them, line by
// line, but a read that fails is left for the check to report, and the run
// goes on.
#pragma once

#include <stddef.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "checker/include_files.h"
#include "platform/directory_listings.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

// Opens the regular file at `path` for `reader`, which leaves the errno value
// of a failed read in *failure (set it to 0 first). False, with the reason
// in *error, when it cannot be opened.
bool OpenLines(const std::string& path, TextReader* reader, int* failure, std::string* error);

// False, with the reason in *error, when the reader left a failure.
bool ReadToTheEnd(int failure, std::string* error);

// Includes read in earlier checks, for a program that checks the same
// screens again and again (korva-lsp on every change). A copy is given
// again only while its file's identity and stat are what they were when it
// was read, so that a file saved by another program, even with the same
// size within the same second, or put in its place by a rename, is read
// again; one stat a file a check costs far less than opening and reading it.
class IncludeStore {
 public:
  // The bytes kept for `path`, whose stat is `st`; null when none are kept
  // or the file is no longer the one they were read from.
  const std::string* Find(const std::string& path, const struct stat& st);

  // Keeps `bytes`, read from `path` with the stat `st`, unless that would
  // take more than kMaxKeptInAll.
  void Keep(const std::string& path, const struct stat& st, const std::string& bytes);

  // Drops the copies not asked for or kept since the last call, so that
  // what is kept follows what the checks read and does not grow.
  void EndCheck();

  size_t kept_bytes() const { return kept_bytes_; }

 private:
  struct Kept {
    struct stat st;
    std::string bytes;
    bool used = false;
  };

  std::map<std::string, Kept, std::less<>> kept_;  // by the path as found
  size_t kept_bytes_ = 0;
  IncludeStore* store_ = nullptr;
};

// Include files found as KORVA finds them, for all the sources of a run. A
// failed read ends the include there, as if the file ended, and is kept for
// TakeFailure.
//
// As in KORVA, an include read to its end is kept for the rest of the run,
// and the names are looked for in one set of listings: a board's screens
// include the same few files, and reading them, or the directory, again for
// every screen makes checking many screens cost far more than checking one
// the more screens there are.
class CheckedFiles : public IncludeFiles {
 public:
  bool OpenForReading(std::string_view name, TextReader* reader) override;

  int TakeFailure() override {
    int failure = failure_;
    failure_ = 0;
    return failure;
  }

  // The path on disk and the id of the include opened last.
  std::string_view opened_path() const override { return opened_path_; }
  FileId opened_id() const override { return opened_id_; }

  // Where the run's names are looked for.
  DirectoryListings* listings() override { return listings_.Get(); }

  // Takes and keeps the includes read in `store` too, across checks.
  void KeepAcrossChecks(IncludeStore* store) { store_ = store; }

  // The largest include kept, and how much all those kept may take.
  static constexpr size_t kMaxKept = 64 * 1024;
  static constexpr size_t kMaxKeptInAll = 8 * 1024 * 1024;

 private:
  struct Kept {
    std::string path;
    FileId id;
    std::string bytes;
  };

  // Reads all of the include open as `fd` into a kept copy under `name`;
  // null, with the file as it was opened, when it is too large to keep or a
  // read fails (the line-by-line read meets the failure again).
  const Kept* Keep(std::string_view name, int fd);

  // The include at opened_path_ from the store, kept under `name`; null
  // when the store has no copy of the file as it is now.
  const Kept* KeepStored(std::string_view name);

  int failure_ = 0;
  char opened_path_[kMaxPath] = "";
  FileId opened_id_;
  RunListings listings_;
  std::map<std::string, Kept, std::less<>> kept_;  // by the name the INCLUDE gives
  size_t kept_bytes_ = 0;
  IncludeStore* store_ = nullptr;
};
