#include "checker/checked_files.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/whole_file.h"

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

bool CheckedFiles::OpenForReading(std::string_view name, TextReader* reader) {
  failure_ = 0;
  auto found = kept_.find(name);
  const Kept* kept = found == kept_.end() ? nullptr : &found->second;
  if (!kept) {
    int fd;
    // The path found leads to itself, each part as it is on disk.
    if (FindDosPath(name, opened_path_, listings_.Get()) != Lookup::kFound ||
        !OpenRegularFile(opened_path_, &fd, &opened_id_))
      return false;
    kept = Keep(name, fd);
    if (!kept) {
      reader->OpenDescriptor(fd, name, &failure_);
      return true;
    }
    close(fd);
  }
  memcpy(opened_path_, kept->path.c_str(), kept->path.size() + 1);
  opened_id_ = kept->id;
  reader->OpenMemory(kept->bytes);
  return true;
}

const CheckedFiles::Kept* CheckedFiles::Keep(std::string_view name, int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size > off_t{kMaxKept} ||
      kept_bytes_ + static_cast<size_t>(st.st_size) > kMaxKeptInAll)
    return nullptr;
  std::string bytes, error;
  if (!ReadAll(fd, &bytes, &error) || bytes.size() > kMaxKept) {
    lseek(fd, 0, SEEK_SET);
    return nullptr;
  }
  kept_bytes_ += bytes.size();
  Kept& kept = kept_[std::string(name)];
  kept = {opened_path_, opened_id_, std::move(bytes)};
  return &kept;
}
