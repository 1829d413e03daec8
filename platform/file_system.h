// Files found by DOS-style names.
//
// A name behaves as on a DOS file system: "\" separates directories as well
// as "/", and each directory and file of the path is found whatever the
// letter case of its name on disk, an exact match first. A Linux name may
// hold a backslash: a name found with its backslashes as ordinary bytes is
// that file, and only one that is not is read with DOS's separator.
//
// Every lookup takes the listings of its run, so that a run reads each
// directory once however many names it looks for (see RunListings); without
// them, a name not there as written reads its directory each time.
// Only regular files can be opened for reading, and opening never blocks: a
// directory, a FIFO or a device counts as a file that cannot be opened.
#pragma once

#include <sys/types.h>

#include <string_view>

#include "platform/directory_listings.h"
#include "platform/text_file.h"

// Identity of an entry on disk: two names that lead to one file have one id.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool valid = false;
  bool operator==(const FileId& o) const {
    return valid && o.valid && dev == o.dev && ino == o.ino;
  }
};

constexpr size_t kMaxPath = 256;

enum class Lookup { kFound, kNotFound, kPathNotFound };

// Finds the entry that `name` leads to and gives its path on disk in `path`.
// When only the last part of the name is not found, `path` holds the found
// directories followed by that part as written (the path to create). A part
// not found as written is looked for in `listings` when they are given,
// else by reading its directory.
Lookup FindDosPath(std::string_view name, char (&path)[kMaxPath],
                   DirectoryListings* listings = nullptr);

// The id of the entry that `name` leads to; not valid when there is none.
FileId FindFileId(std::string_view name, DirectoryListings* listings = nullptr);

// The id of the file open as `fd`; not valid when it cannot be told.
FileId DescriptorFileId(int fd);

// Whether two names are one, or lead to one entry on disk by another path or
// a link: writing the one would destroy the other.
bool NamesLeadToOneFile(std::string_view a, std::string_view b,
                        DirectoryListings* listings = nullptr);

// Whether `name` leads to a regular file.
bool RegularFileExists(std::string_view name, DirectoryListings* listings = nullptr);

// Opens the regular file that `name` leads to for reading; false when there is
// none or it cannot be opened.
bool OpenRegularFile(std::string_view name, int* fd, FileId* id,
                     DirectoryListings* listings = nullptr);

// Where text files are opened for reading: the disk in the programs, memory
// in tests and in-memory runs.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool OpenForReading(std::string_view name, TextReader* reader) = 0;
};

// Small files are read once and kept for the rest of the run: a source may
// include the same file on every screen, and opening it each time costs more
// system calls than compiling its lines costs work. Likewise the directories
// in which names are looked for in any letter case, which the run's other
// lookups share through listings().
constexpr int kKeptFiles = 4;
constexpr size_t kMaxKeptFile = 4096;

class DiskFileSystem : public FileSystem {
 public:
  bool OpenForReading(std::string_view name, TextReader* reader) override;

  // A file that must never be read, such as the output being written: the
  // old one that it replaces and the new one, by any name. Up to two.
  void Exclude(FileId id);

  // The listings in which the run's names are looked for.
  DirectoryListings* listings() { return listings_.Get(); }

  // How many times a directory has been read, for the tests.
  size_t directory_reads() const { return listings_.reads(); }

 private:
  struct Kept {
    bool used = false;
    FileName name;
    size_t size = 0;
    char bytes[kMaxKeptFile];
  };

  // Reads all of `fd` into the next slot; false, with the file as it was
  // opened, when it is larger than a slot.
  bool Keep(std::string_view name, int fd, Kept** kept);

  static constexpr int kMaxExcluded = 2;
  FileId excluded_[kMaxExcluded];
  int excluded_count_ = 0;
  RunListings listings_;
  Kept kept_[kKeptFiles];
  int next_ = 0;
};
