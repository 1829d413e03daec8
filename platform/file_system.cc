#include "platform/file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/directory_listings.h"
#include "platform/io_failure.h"

namespace {

FileId IdOf(const struct stat& st) {
  FileId id;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.valid = true;
  return id;
}

// Trailing slashes do not count as a further part: in "a/b//", b is the last one.
bool IsLastPart(const char* path, size_t end, size_t len) {
  for (size_t i = end; i < len; ++i)
    if (path[i] != '/') return false;
  return true;
}

// Finds the parts of path[0, len), which "/" separates, rewriting each one
// found in another letter case as it is on disk.
Lookup FindParts(char* path, size_t len, DirectoryListings* listings) {
  // Each matched part has the length of the part as written, so the path
  // can be rewritten in place.
  size_t i = 0;
  while (i < len) {
    if (path[i] == '/') {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < len && path[i] != '/') ++i;
    size_t n = i - start;
    if ((n == 1 && path[start] == '.') || (n == 2 && path[start] == '.' && path[start + 1] == '.'))
      continue;
    bool last = IsLastPart(path, i, len);
    char saved = path[i];
    path[i] = '\0';
    struct stat st;
    bool exact = lstat(path, &st) == 0;
    path[i] = saved;
    if (exact) continue;
    char dir[kMaxPath];
    if (start == 0) {
      strcpy(dir, ".");
    } else {
      memcpy(dir, path, start);
      dir[start] = '\0';
    }
    bool matched =
        listings ? listings->Match(dir, path + start, n) : MatchInDirectory(dir, path + start, n);
    if (!matched) return last ? Lookup::kNotFound : Lookup::kPathNotFound;
  }
  return Lookup::kFound;
}

}  // namespace

Lookup FindDosPath(std::string_view name, char (&path)[kMaxPath], DirectoryListings* listings) {
  path[0] = '\0';
  if (name.size() >= kMaxPath || name.find('\0') != std::string_view::npos)
    return Lookup::kNotFound;
  size_t len = name.size();
  memcpy(path, name.data(), len);
  path[len] = '\0';
  if (name.find('\\') == std::string_view::npos) return FindParts(path, len, listings);
  // A backslash is an ordinary byte of a Linux name: a file that has it in
  // its name is found by it before "\" is read as DOS's separator.
  if (FindParts(path, len, listings) == Lookup::kFound) return Lookup::kFound;
  memcpy(path, name.data(), len);
  for (size_t i = 0; i < len; ++i)
    if (path[i] == '\\') path[i] = '/';
  return FindParts(path, len, listings);
}

FileId FindFileId(std::string_view name, DirectoryListings* listings) {
  char path[kMaxPath];
  struct stat st;
  if (FindDosPath(name, path, listings) == Lookup::kFound && stat(path, &st) == 0) return IdOf(st);
  return FileId();
}

FileId DescriptorFileId(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? IdOf(st) : FileId();
}

bool NamesLeadToOneFile(std::string_view a, std::string_view b, DirectoryListings* listings) {
  return a == b || FindFileId(a, listings) == FindFileId(b, listings);
}

bool RegularFileExists(std::string_view name, DirectoryListings* listings) {
  char path[kMaxPath];
  struct stat st;
  return FindDosPath(name, path, listings) == Lookup::kFound && stat(path, &st) == 0 &&
         S_ISREG(st.st_mode);
}

bool OpenRegularFile(std::string_view name, int* fd, FileId* id, DirectoryListings* listings) {
  char path[kMaxPath];
  struct stat st;
  // Looking first keeps open() away from devices and FIFOs; O_NONBLOCK and
  // the second look cover an entry that changes in between. The flag stays:
  // reading a regular file ignores it, and clearing it would cost two more
  // system calls for every include.
  if (FindDosPath(name, path, listings) != Lookup::kFound || stat(path, &st) != 0 ||
      !S_ISREG(st.st_mode))
    return false;
  int f = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) return false;
  if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(f);
    return false;
  }
  *fd = f;
  if (id) *id = IdOf(st);
  return true;
}

void DiskFileSystem::Exclude(FileId id) {
  if (id.valid && excluded_count_ < kMaxExcluded) excluded_[excluded_count_++] = id;
}

bool DiskFileSystem::OpenForReading(std::string_view name, TextReader* reader) {
  for (Kept& kept : kept_) {
    if (kept.used && kept.name == name) {
      reader->OpenMemory(std::string_view(kept.bytes, kept.size));
      return true;
    }
  }
  int fd;
  FileId id;
  if (!OpenRegularFile(name, &fd, &id, listings_.Get())) return false;
  for (int i = 0; i < excluded_count_; ++i) {
    if (id == excluded_[i]) {
      close(fd);
      return false;
    }
  }
  Kept* kept;
  if (Keep(name, fd, &kept)) {
    close(fd);
    reader->OpenMemory(std::string_view(kept->bytes, kept->size));
  } else {
    reader->OpenDescriptor(fd, name);
  }
  return true;
}

bool DiskFileSystem::Keep(std::string_view name, int fd, Kept** kept) {
  struct stat st;
  if (name.size() > FileName::kMax || fstat(fd, &st) != 0 || st.st_size > off_t{kMaxKeptFile})
    return false;
  Kept* slot = &kept_[next_];
  // The slot's old bytes are overwritten before the new file is known to fit, so it must not match
  // a name meanwhile.
  slot->used = false;
  size_t size = 0;
  char more;
  for (;;) {
    // With the slot full, one more byte is asked for: a file of exactly 4096 bytes then gives 0
    // and is kept, a longer one gives 1 and is not.
    bool room = size < kMaxKeptFile;
    ssize_t n = read(fd, room ? slot->bytes + size : &more, room ? kMaxKeptFile - size : 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      IoFailed(error, IoDirection::kRead, "ReadFile", name);
    }
    if (n == 0) break;
    if (!room) {
      // Grown since it was looked at: it is read the usual way, from the start.
      lseek(fd, 0, SEEK_SET);
      return false;
    }
    size += static_cast<size_t>(n);
  }
  slot->used = true;
  slot->name.Assign(name);
  slot->size = size;
  // Slots are reused in turn, 0 to 3 and then 0 again; a file that was not kept does not advance
  // the turn.
  next_ = (next_ + 1) % kKeptFiles;
  *kept = slot;
  return true;
}
