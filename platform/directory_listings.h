// Names found in their directory whatever their letter case, as DOS finds
// them: a name that is not there as written is looked for in the
// directory's entries.
//
// Reading a large directory costs far more than compiling a line, and a
// source may name a missing include on every screen: DirectoryListings keeps
// each directory's entries for the run, so that a run reads each directory
// once. The first few names are looked for in a listing entry by entry;
// a listing asked more often is sorted by name in upper case once, and
// searched so. Sorting thousands of names costs more than a run of KORVA
// does, which looks for a handful of names in its directory. In a large
// directory, a name with few letters is asked for in each letter case
// instead; see note [asking or reading]. The listings share a fixed budget;
// see note [listing budget] in directory_listings.cc. A name added to a
// directory later in the run under another letter case is not seen by that
// run.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>

// Reads directory `dir` for an entry named like part[0, n) in any letter
// case and writes its name over that part. Of several, the smallest name
// wins, so that the choice does not depend on the order of the directory.
bool MatchInDirectory(const char* dir, char* part, size_t n);

// How many times the process has read a directory, with listings or
// without, for the tests.
size_t DirectoriesReadSoFar();

class DirectoryListings {
 public:
  // As MatchInDirectory, from the directory's kept listing, which the first
  // call for a directory reads.
  bool Match(const char* dir, char* part, size_t n);

  // How many times a directory has been read, for the tests.
  size_t reads() const { return reads_; }

  static constexpr size_t kMaxDir = 256;
  static constexpr int kListings = 64;
  static constexpr size_t kEntries = 32768;
  static constexpr size_t kNameBytes = size_t{384} * 1024;

 private:
  struct Listing {
    char dir[kMaxDir];
    uint32_t first = 0;  // in entries_
    uint32_t count = 0;
    bool whole = false;  // false: too large for the budget, read for each name
    bool sorted = false;
    int scans = 0;  // names looked for entry by entry
  };

  // Looked for entry by entry before the listing is sorted.
  static constexpr int kScansBeforeSorting = 8;
  // Names asked for in each letter case before directories are read.
  static constexpr int kAskedBeforeReading = 8;

  // Reads `dir`, matching part[0, n) as MatchInDirectory does, and keeps its
  // entries when they fit.
  bool ReadAndMatch(const char* dir, char* part, size_t n);
  void Sort(Listing* listing);
  void Clear();

  Listing listings_[kListings];
  int listing_count_ = 0;
  uint32_t entries_[kEntries];  // where each name starts in names_
  uint32_t entries_used_ = 0;
  char names_[kNameBytes];  // the names, each ended by a NUL
  uint32_t names_used_ = 0;
  size_t reads_ = 0;
  int asked_ = 0;
};

// The listings of one run, made when a lookup first needs them; without
// memory for them, directories are read for each name.
class RunListings {
 public:
  // Null when there is no memory for them.
  DirectoryListings* Get();

  // How many times a directory has been read, for the tests.
  size_t reads() const { return listings_ ? listings_->reads() : 0; }

 private:
  std::unique_ptr<DirectoryListings> listings_;
  bool failed_ = false;
};
