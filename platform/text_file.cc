#include "platform/text_file.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "base/text_sink.h"
#include "platform/io_failure.h"
#include "platform/write_all.h"
#include "vocab/control_bytes.h"

namespace {

// Where the first Ctrl-Z in [p, p + n) is, or n. A buffer is searched once:
// the file ends at that byte, so no line is read beyond it.
size_t FileEndIn(const char* p, size_t n) {
  const void* eof = memchr(p, kCtrlZ, n);
  return eof ? static_cast<size_t>(static_cast<const char*>(eof) - p) : n;
}

}  // namespace

void TextReader::OpenDescriptor(int fd, std::string_view name, int* failure) {
  Close();
  fd_ = fd;
  failure_ = failure;
  name_.Assign(name);
  ended_ = false;
  data_ = buf_;
  pos_ = len_ = stop_ = readable_ = 0;
}

void TextReader::OpenMemory(std::string_view bytes) {
  Close();
  failure_ = nullptr;
  data_ = bytes.data();
  pos_ = 0;
  len_ = readable_ = bytes.size();
  stop_ = FileEndIn(data_, len_);
}

void TextReader::Close() {
  if (fd_ >= 0) {
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) Failed(errno, "CloseFile");
  }
  pos_ = len_ = stop_ = 0;
}

void TextReader::Failed(int error, const char* where) {
  if (!failure_) IoFailed(error, IoDirection::kRead, where, name_);
  *failure_ = error;
}

bool TextReader::Fill() {
  if (fd_ < 0 || ended_) return false;
  ssize_t n;
  do n = read(fd_, buf_, kTextBufferSize);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    Failed(errno, "ReadFile");
    n = 0;
  }
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  readable_ = len_ + kSlack;
  // The slack holds no bytes of the file, but what is read there is defined.
  memset(buf_ + len_, 0, kSlack);
  stop_ = FileEndIn(buf_, len_);
  ended_ = n == 0;
  return n > 0;
}

// A line that runs on past the data read, or whose end is too near the end
// of memory for the slack, is copied, a read at a time.
std::string_view TextReader::ReadLineInParts() {
  spill_.Clear();
  dropped_ = 0;
  for (;;) {
    if (pos_ == len_ && !Fill()) break;
    // The Ctrl-Z stays where it is, so that the file is at its end from now on.
    if (pos_ == stop_) break;
    const char* start = data_ + pos_;
    size_t avail = stop_ - pos_;
    const void* cr = memchr(start, kCR, avail);
    size_t n = cr ? static_cast<size_t>(static_cast<const char*>(cr) - start) : avail;
    size_t room = Line::kMax - spill_.size();
    if (n > room) dropped_ += n - room;
    spill_.Append(std::string_view(start, n < room ? n : room));
    pos_ += n;
    if (n == avail) continue;
    ++pos_;
    if (pos_ == len_ && !Fill()) break;
    if (data_[pos_] == kLF) ++pos_;
    break;
  }
  return spill_;
}

TextWriter::~TextWriter() {
  // A writer that was never closed belongs to a run that is ending anyway;
  // closing it here would raise a second error.
  if (fd_ >= 0) ::close(fd_);
}

void TextWriter::OpenDescriptor(int fd, std::string_view name) {
  open_ = true;
  fd_ = fd;
  name_.Assign(name);
  memory_ = nullptr;
  sink_ = nullptr;
  len_ = 0;
  flush_at_ = sizeof buf_;
  file_size_ = 0;
  space_ = SpaceAhead();
}

void TextWriter::OpenMemory(std::string* out) {
  open_ = true;
  fd_ = -1;
  memory_ = out;
  sink_ = nullptr;
  len_ = 0;
  flush_at_ = kTextBufferSize;
}

void TextWriter::OpenSink(TextSink* sink) {
  OpenMemory(nullptr);
  sink_ = sink;
}

void TextWriter::Flush() {
  if (fd_ < 0) {
    if (memory_) memory_->append(buf_, len_);
    if (sink_ && len_ > 0) sink_->Write(std::string_view(buf_, len_));
    len_ = 0;
    return;
  }
  space_.Before(file_size_ + len_);
  int error;
  bool written = WriteAll(fd_, std::string_view(buf_, len_), &error);
  file_size_ += len_;
  len_ = 0;
  if (!written) {
    space_.CloseAfterFailedWrite();
    IoFailed(error, IoDirection::kWrite, "WriteFile", name_);
  }
}

void TextWriter::WriteLine(std::string_view bytes) {
  // Lines are bounded strings, far shorter than the buffer.
  if (len_ + bytes.size() + 2 > flush_at_) Flush();
  memcpy(buf_ + len_, bytes.data(), bytes.size());
  len_ += bytes.size();
  buf_[len_++] = kCR;
  buf_[len_++] = kLF;
}

void TextWriter::Close() {
  if (!open_) return;
  Flush();
  if (fd_ >= 0) {
    space_.Close(file_size_);
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) IoFailed(errno, IoDirection::kWrite, "CloseFile", name_);
  }
  open_ = false;
  memory_ = nullptr;
  sink_ = nullptr;
}
