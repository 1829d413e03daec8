/*
 * Opens sources and include files for line-by-line reading and keeps the bytes of small includes,
 * so that they need not be read again. An include is looked for first among the copies of this
 * run, by the name asked for, then in the optional IncludeStore shared between checks, by its path
 * and stat, and last on disk. Whichever way it is found, opened_path_ and opened_id_ describe it
 * afterwards.
 */
#include "checker/checked_files.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/whole_file.h"

// The reader takes the address of the failure, not its value, so the variable must live as long as
// the reading goes on.
bool OpenLines(const std::string& path, TextReader* reader, int* failure, std::string* error) {
  int fd;
  if (!OpenFileToRead(path, &fd, error)) return false;
  reader->OpenDescriptor(fd, path, failure);
  return true;
}

bool ReadToTheEnd(int failure, std::string* error) {
  if (failure == 0) return true;
  *error = strerror(failure);
  return false;
}

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  // The ctime is compared too, because a program can set the mtime back but the change of the
  // inode still moves the ctime.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

const std::string* IncludeStore::Find(const std::string& path, const struct stat& st) {
  auto found = kept_.find(path);
  if (found == kept_.end() || !SameFile(found->second.st, st)) return nullptr;
  // Being asked for is what carries a copy through the next EndCheck.
  found->second.used = true;
  return &found->second.bytes;
}

void IncludeStore::Keep(const std::string& path, const struct stat& st, const std::string& bytes) {
  auto found = kept_.find(path);
  // The old copy goes first, so that its size is not counted twice; if the new one does not fit,
  // the path is left with no copy, not a stale one.
  if (found != kept_.end()) {
    kept_bytes_ -= found->second.bytes.size();
    kept_.erase(found);
  }
  if (kept_bytes_ + bytes.size() > CheckedFiles::kMaxKeptInAll) return;
  kept_bytes_ += bytes.size();
  kept_[path] = {st, bytes, true};
}

void IncludeStore::EndCheck() {
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      kept_bytes_ -= it->second.bytes.size();
      // erase returns the next entry, so only the other branch steps on.
      it = kept_.erase(it);
    }
  }
}

bool CheckedFiles::OpenForReading(std::string_view name, TextReader* reader) {
  failure_ = 0;
  auto found = kept_.find(name);
  const Kept* kept = found == kept_.end() ? nullptr : &found->second;
  if (!kept) {
    int fd;
    // The path found leads to itself, each part as it is on disk.
    if (FindDosPath(name, opened_path_, listings_.Get()) != Lookup::kFound) return false;
    kept = KeepStored(name);
    if (!kept) {
      if (!OpenRegularFile(opened_path_, &fd, &opened_id_)) return false;
      kept = Keep(name, fd);
      if (!kept) {
        reader->OpenDescriptor(fd, name, &failure_);
        return true;
      }
      // The copy holds the whole file, so the descriptor is closed here; on the path above, it is
      // handed to the reader instead.
      close(fd);
    }
  }
  memcpy(opened_path_, kept->path.c_str(), kept->path.size() + 1);
  opened_id_ = kept->id;
  reader->OpenMemory(kept->bytes);
  return true;
}

const CheckedFiles::Kept* CheckedFiles::Keep(std::string_view name, int fd) {
  // The stat is taken before the read: a file changed meanwhile no longer matches it, so the store
  // will not give the copy out again.
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size > off_t{kMaxKept} ||
      kept_bytes_ + static_cast<size_t>(st.st_size) > kMaxKeptInAll)
    return nullptr;
  std::string bytes, error;
  // The size is tested again because the file may have grown since fstat. Rewinding lets the
  // caller's reader start at the first byte.
  if (!ReadAll(fd, &bytes, &error) || bytes.size() > kMaxKept) {
    lseek(fd, 0, SEEK_SET);
    return nullptr;
  }
  // Must come before the std::move below, which takes the bytes away.
  if (store_) store_->Keep(opened_path_, st, bytes);
  kept_bytes_ += bytes.size();
  Kept& kept = kept_[std::string(name)];
  kept = {opened_path_, opened_id_, std::move(bytes)};
  return &kept;
}

const CheckedFiles::Kept* CheckedFiles::KeepStored(std::string_view name) {
  struct stat st;
  if (!store_ || stat(opened_path_, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const std::string* bytes = store_->Find(opened_path_, st);
  if (!bytes || kept_bytes_ + bytes->size() > kMaxKeptInAll) return nullptr;
  opened_id_.dev = st.st_dev;
  opened_id_.ino = st.st_ino;
  opened_id_.valid = true;
  kept_bytes_ += bytes->size();
  Kept& kept = kept_[std::string(name)];
  // The bytes are copied, so the run's copy outlives the store dropping its own.
  kept = {opened_path_, opened_id_, *bytes};
  return &kept;
}
