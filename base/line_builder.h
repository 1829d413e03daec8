// A line built in place by wide copies: appends to a Line as Append makes
// them, cut at its maximum, but each a copy of a fixed size into the line's
// slack, and with the size kept in the builder, which the compiler holds in
// a register. Writes through a pointer to bytes may change any object in
// memory, so a size kept in the Line would be read again after each one.
#pragma once

#include <cstring>
#include <string_view>

#include "base/bounded_string.h"

class LineBuilder {
 public:
  explicit LineBuilder(Line* line) : line_(line), bytes_(line->data()), size_(line->size()) {}
  // The line of the first `size` bytes at `bytes`, which has room for a
  // Line and its slack, with no Line to Finish.
  explicit LineBuilder(char* bytes, size_t size = 0) : line_(nullptr), bytes_(bytes), size_(size) {}

  // How many bytes AppendWide reads and writes.
  static constexpr size_t kWide = 16;

  size_t size() const { return size_; }
  char* bytes() { return bytes_; }
  std::string_view view() const { return std::string_view(bytes_, size_); }

  // The n bytes at p, n at most kWide, all kWide of which must be readable.
  // A copy of a size known only at run time costs more than the work done on
  // a short text.
  void AppendWide(const char* p, size_t n) {
    std::memcpy(bytes_ + size_, p, kWide);
    size_ = size_ + n < Line::kMax ? size_ + n : Line::kMax;
  }

  // The n bytes at p, any n, which have kSlack readable bytes past them.
  // Most runs take one copy.
  void AppendRun(const char* p, size_t n) {
    AppendRunWithin(p, n < Line::kMax - size_ ? n : Line::kMax - size_);
  }

  // AppendWide and AppendRun for a caller that cuts its appends itself, so
  // that none takes the line past Line::kMax: the same without the cut.
  void AppendWideWithin(const char* p, size_t n) {
    std::memcpy(bytes_ + size_, p, kWide);
    size_ += n;
  }
  void AppendRunWithin(const char* p, size_t n) {
    std::memcpy(bytes_ + size_, p, kSlack);
    for (size_t i = kSlack; i < n; i += kSlack) std::memcpy(bytes_ + size_ + i, p + i, kSlack);
    size_ += n;
  }

  // Any bytes, as Line::Append takes them.
  void Append(std::string_view s) {
    size_t take = s.size() < Line::kMax - size_ ? s.size() : Line::kMax - size_;
    if (take != 0) std::memcpy(bytes_ + size_, s.data(), take);
    size_ += take;
  }
  void Append(char c) {
    if (size_ < Line::kMax) bytes_[size_++] = c;
  }

  // Starts the line again, empty.
  void Clear() { size_ = 0; }

  // Gives the line its size.
  void Finish() { line_->Resize(size_); }

 private:
  Line* line_;
  char* bytes_;
  size_t size_;
};
