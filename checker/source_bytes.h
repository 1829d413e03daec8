// The bytes of a file being checked, read again for each pass over them:
// an editor's unsaved text in memory, or a file on disk, read piece by piece
// so that the memory of a check does not grow with the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class TextReader;

class SourceBytes {
 public:
  virtual ~SourceBytes() = default;

  // Opens the lines for `reader`, which leaves the errno value of a failed
  // read in *failure (set it to 0 first). False, with the reason in *error,
  // when they cannot be opened.
  virtual bool OpenLines(TextReader* reader, int* failure, std::string* error) = 0;

  // Hands the bytes to `take` piece by piece, until it returns false. False,
  // with the reason in *error, when they cannot be read.
  virtual bool ReadPieces(const std::function<bool(std::string_view)>& take,
                          std::string* error) = 0;
};

// Bytes in memory, which must outlive it.
class TextBytes : public SourceBytes {
 public:
  explicit TextBytes(std::string_view text) : text_(text) {}
  bool OpenLines(TextReader* reader, int* failure, std::string* error) override;
  bool ReadPieces(const std::function<bool(std::string_view)>& take, std::string* error) override;

 private:
  std::string_view text_;
};

// The regular file at a path on disk.
class FileBytes : public SourceBytes {
 public:
  explicit FileBytes(std::string path) : path_(std::move(path)) {}
  bool OpenLines(TextReader* reader, int* failure, std::string* error) override;
  bool ReadPieces(const std::function<bool(std::string_view)>& take, std::string* error) override;

 private:
  std::string path_;
};
