/*
 * Gives a check's bytes as lines or as pieces: text in memory as one piece, a file on disk opened
 * anew on each call.
 */
#include "checker/source_bytes.h"

#include <unistd.h>

#include "checker/checked_files.h"
#include "platform/text_file.h"
#include "platform/whole_file.h"

bool TextBytes::OpenLines(TextReader* reader, int*, std::string*) {
  reader->OpenMemory(text_);
  return true;
}

bool TextBytes::ReadPieces(const std::function<bool(std::string_view)>& take, std::string*) {
  take(text_);
  return true;
}

bool FileBytes::OpenLines(TextReader* reader, int* failure, std::string* error) {
  return ::OpenLines(path_, reader, failure, error);
}

bool FileBytes::ReadPieces(const std::function<bool(std::string_view)>& take, std::string* error) {
  int fd;
  if (!OpenFileToRead(path_, &fd, error)) return false;
  std::string piece;
  // Cleared first, since text left here is all that tells a failed read from a `take` that stops
  // early, which returns true.
  error->clear();
  while (ReadPiece(fd, &piece, error) && take(std::string_view(piece))) {
  }
  close(fd);
  return error->empty();
}
