// Text files as both programs read and write them, through 64 KiB buffers.
//
// Reading: a CR ends a line and an LF right after it is skipped; an LF
// anywhere else is an ordinary byte (display files use it to move down
// without returning). The first 255 bytes of a line are kept, the rest up to
// its CR is dropped. A Ctrl-Z ends the file. Writing ends every line with
// CR LF. A failure to read, write or close is reported as an I/O failure
// that names the file, unless the reader was given a place to leave it.
#pragma once

#include <string.h>

#include <string>
#include <string_view>

#include "base/bounded_string.h"
#include "platform/space_ahead.h"
#include "vocab/control_bytes.h"

class TextSink;

constexpr size_t kTextBufferSize = size_t{64} * 1024;
// A writer to a file holds more: UNKORVA writes half as much again as it
// reads, and fewer, larger writes cost the system less for each byte. A
// writer to memory or a sink hands its bytes on at kTextBufferSize, which
// is what a viewer playing a compile as it runs waits for.
constexpr size_t kTextFileWriteSize = size_t{256} * 1024;

class TextReader {
 public:
  TextReader() = default;
  ~TextReader() { Close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Reads from an open descriptor, which the reader owns from now on; `name`
  // is the file's, for a failure to name. With `failure`, a failed read or
  // close does not end the run: the file ends there, with the errno value in
  // *failure, for a program that reports it and goes on.
  void OpenDescriptor(int fd, std::string_view name, int* failure = nullptr);
  // Reads the given bytes, which must outlive the reader.
  void OpenMemory(std::string_view bytes);

  // No more data, or a Ctrl-Z next. Inline, as it is asked before each line.
  bool AtEnd() {
    if (pos_ == len_ && !Fill()) return true;
    return pos_ == stop_;
  }

  // Reads the next text line and gives a view of it, valid until the next
  // call of the reader. Most lines end with the byte after their CR still
  // in the data, and are given where they stand, never copied; kSlack bytes
  // past the end of every line may be read, and hold anything. Inline, as
  // it is the line loops' step for each line.
  std::string_view ReadLine() {
    if (pos_ < stop_) {
      const char* start = data_ + pos_;
      const void* cr = memchr(start, kCR, stop_ - pos_);
      size_t n = cr ? static_cast<size_t>(static_cast<const char*>(cr) - start) : 0;
      size_t kept = n < Line::kMax ? n : Line::kMax;
      if (cr && pos_ + n + 1 < len_ && pos_ + kept + kSlack <= readable_) {
        dropped_ = n - kept;
        pos_ += n + 1;
        if (data_[pos_] == kLF) ++pos_;
        return std::string_view(start, kept);
      }
    }
    return ReadLineInParts();
  }
  // The same, copied into *line.
  void ReadLine(Line* line) { line->Assign(ReadLine()); }

  // For a line loop that finds a line's end as it looks at the line's bytes
  // anyway: the bytes from the next line on, up to the end of the data read
  // or a Ctrl-Z, when at least kLookAhead bytes may be read from there;
  // otherwise none, and the loop reads its line with ReadLine.
  static constexpr size_t kLookAhead = Line::kMax + 1 + kSlack;
  std::string_view Ahead() const {
    bool room = pos_ + kLookAhead <= readable_;
    return std::string_view(data_ + pos_, room ? stop_ - pos_ : 0);
  }
  // Takes the line of the first n bytes of Ahead(), n at most Line::kMax,
  // whose CR comes next, with one more byte of Ahead() after it: what
  // ReadLine does for that line.
  void TakeLine(size_t n) {
    dropped_ = 0;
    pos_ += n + 1;
    if (data_[pos_] == kLF) ++pos_;
  }

  // The bytes of the last line read that were beyond its 255 and dropped.
  size_t dropped() const { return dropped_; }

  void Close();

 private:
  bool Fill();
  void Failed(int error, const char* where);
  std::string_view ReadLineInParts();

  int fd_ = -1;
  int* failure_ = nullptr;
  bool ended_ = false;  // a read found the end: the file is not read again
  const char* data_ = nullptr;
  size_t pos_ = 0;
  size_t len_ = 0;
  size_t stop_ = 0;  // the first Ctrl-Z in the data, or len_
  // The bytes that may be read at data_: the data, and in the reader's own
  // buffer its slack.
  size_t readable_ = 0;
  size_t dropped_ = 0;
  FilePath name_;
  Line spill_;  // a line read in parts, or too near the end of memory for a view
  char buf_[kTextBufferSize + kSlack];
};

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Writes to an open descriptor, which the writer owns from now on; `name`
  // is the file's, for a failure to name.
  void OpenDescriptor(int fd, std::string_view name);
  // Takes disk space ahead of the writes to the file open on the descriptor
  // (see SpaceAhead): for a file that a failed run removes, so that no space
  // taken outlives a run that a signal ends.
  void TakeSpaceAhead() { space_.Open(fd_); }
  // Appends to *out; with none, the bytes are dropped.
  void OpenMemory(std::string* out);
  // Hands the bytes to `sink`, a buffer at a time.
  void OpenSink(TextSink* sink);

  // Writes the bytes of one line (at most a Line), then CR LF.
  void WriteLine(std::string_view bytes);

  // The bytes a line built in place may be written in: a Line and its slack.
  static constexpr size_t kLineRoom = Line::kMax + kSlack;
  // Room for the next line, built in place there and then written by
  // EndLine. It lies in the buffer when the buffer has room for the longest
  // line, so that the line is never copied; otherwise in a line of the
  // writer's own, which EndLine hands to WriteLine. The buffer is thus
  // handed on in the same pieces as by WriteLine.
  char* LineRoom() {
    in_buffer_ = len_ + kLineRoom + 2 <= flush_at_;
    return in_buffer_ ? buf_ + len_ : spare_;
  }
  // Writes the first n bytes (at most a Line) of the room LineRoom gave
  // last, then CR LF: what WriteLine of those bytes writes.
  void EndLine(size_t n) {
    if (!in_buffer_) {
      WriteLine(std::string_view(spare_, n));
      return;
    }
    len_ += n;
    buf_[len_++] = kCR;
    buf_[len_++] = kLF;
  }

  // Writes out the buffer and closes; a failure is a run-time error.
  void Close();

 private:
  void Flush();

  bool open_ = false;
  int fd_ = -1;
  std::string* memory_ = nullptr;
  TextSink* sink_ = nullptr;
  size_t len_ = 0;
  size_t flush_at_ = kTextBufferSize;
  FilePath name_;
  bool in_buffer_ = false;
  size_t file_size_ = 0;  // bytes written to the descriptor
  SpaceAhead space_;
  char spare_[kLineRoom];
  char buf_[kTextFileWriteSize];
};
