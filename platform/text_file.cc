#include "platform/text_file.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "platform/control_bytes.h"
#include "platform/runtime_error.h"

namespace {

// The length of the run before the first CR or Ctrl-Z in [p, p + n). Two
// memchr scans beat one byte loop that tests for both.
size_t LineEndOrFileEnd(const char* p, size_t n) {
  const void* cr = memchr(p, kCR, n);
  size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - p) : n;
  const void* eof = memchr(p, kCtrlZ, end);
  return eof ? static_cast<size_t>(static_cast<const char*>(eof) - p) : end;
}

}  // namespace

void TextReader::OpenDescriptor(int fd) {
  Close();
  open_ = true;
  fd_ = fd;
  ended_ = false;
  data_ = buf_;
  pos_ = len_ = 0;
}

void TextReader::OpenMemory(std::string_view bytes) {
  Close();
  open_ = true;
  data_ = bytes.data();
  pos_ = 0;
  len_ = bytes.size();
}

void TextReader::Close() {
  if (fd_ >= 0 && close(fd_) != 0)
    RunTimeError(DosErrorCode(errno, IoDirection::kRead), "CloseFile");
  fd_ = -1;
  open_ = false;
  pos_ = len_ = 0;
}

bool TextReader::Fill() {
  if (fd_ < 0 || ended_) return false;
  ssize_t n;
  do n = read(fd_, buf_, sizeof buf_);
  while (n < 0 && errno == EINTR);
  if (n < 0) RunTimeError(DosErrorCode(errno, IoDirection::kRead), "ReadFile");
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  ended_ = n == 0;
  return n > 0;
}

bool TextReader::AtEnd() {
  if (pos_ == len_ && !Fill()) return true;
  return data_[pos_] == kCtrlZ;
}

void TextReader::ReadLine(Line* line) {
  line->Clear();
  for (;;) {
    if (pos_ == len_ && !Fill()) return;
    const char* start = data_ + pos_;
    size_t avail = len_ - pos_;
    size_t n = LineEndOrFileEnd(start, avail);
    if (!line->full()) line->Append(std::string_view(start, n));
    pos_ += n;
    if (n == avail) continue;
    // The Ctrl-Z stays where it is, so that the file is at its end from now on.
    if (start[n] == kCtrlZ) return;
    ++pos_;
    if (pos_ == len_ && !Fill()) return;
    if (data_[pos_] == kLF) ++pos_;
    return;
  }
}

TextWriter::~TextWriter() {
  // A writer that was never closed belongs to a run that is ending anyway;
  // closing it here would raise a second error.
  if (fd_ >= 0) ::close(fd_);
}

void TextWriter::OpenDescriptor(int fd) {
  open_ = true;
  fd_ = fd;
  memory_ = nullptr;
  len_ = 0;
}

void TextWriter::OpenMemory(std::string* out) {
  open_ = true;
  fd_ = -1;
  memory_ = out;
  len_ = 0;
}

void TextWriter::Flush() {
  if (memory_) {
    memory_->append(buf_, len_);
    len_ = 0;
    return;
  }
  size_t done = 0;
  while (done < len_) {
    ssize_t n = write(fd_, buf_ + done, len_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      RunTimeError(DosErrorCode(n < 0 ? errno : ENOSPC, IoDirection::kWrite), "WriteFile");
    done += static_cast<size_t>(n);
  }
  len_ = 0;
}

void TextWriter::WriteLine(std::string_view bytes) {
  // Lines are bounded strings, far shorter than the buffer.
  if (len_ + bytes.size() + 2 > sizeof buf_) Flush();
  memcpy(buf_ + len_, bytes.data(), bytes.size());
  len_ += bytes.size();
  buf_[len_++] = kCR;
  buf_[len_++] = kLF;
}

void TextWriter::Close() {
  if (!open_) return;
  Flush();
  if (fd_ >= 0) {
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) RunTimeError(DosErrorCode(errno, IoDirection::kWrite), "CloseFile");
  }
  open_ = false;
  memory_ = nullptr;
}
