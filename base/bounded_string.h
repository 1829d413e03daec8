// A byte string with a fixed maximum length, kept in a buffer of its own.
//
// Every append or assignment cuts the result at the maximum length without a
// word: that is how lines, file names, tokens and arguments behave in both
// programs. Bytes are bytes: NUL is an ordinary byte and nothing here is a C
// string unless CStr() is asked for.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "base/ascii.h"

// Position of the first c in s at or after `from`, or npos.
inline size_t FindByte(std::string_view s, char c, size_t from = 0) {
  if (from >= s.size()) return std::string_view::npos;
  // Tokens and arguments are short, and a call of memchr costs more than a
  // loop over a few bytes.
  if (s.size() - from < 16) {
    for (size_t i = from; i < s.size(); ++i)
      if (s[i] == c) return i;
    return std::string_view::npos;
  }
  const void* hit = std::memchr(s.data() + from, static_cast<unsigned char>(c), s.size() - from);
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s.data())
             : std::string_view::npos;
}

// A bounded string keeps this many bytes past its maximum, and a line that
// the reader gives as a view has as many readable after it. Code that works
// a word at a time may read that far past the end of a line, and wide
// copies write that far past the end of a bounded string, without a test.
constexpr size_t kSlack = 32;

template <size_t N>
class BoundedString {
 public:
  static constexpr size_t kMax = N;

  BoundedString() = default;
  explicit BoundedString(std::string_view s) { Assign(s); }
  // Copies only the bytes in use: a copy of the whole buffer costs more than
  // the work done on a short token.
  BoundedString(const BoundedString& o) : len_(o.len_) { std::memcpy(buf_, o.buf_, len_); }
  BoundedString& operator=(const BoundedString& o) {
    if (this == &o) return *this;
    len_ = o.len_;
    std::memcpy(buf_, o.buf_, len_);
    return *this;
  }

  size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  const char* data() const { return buf_; }
  char* data() { return buf_; }
  std::string_view view() const { return std::string_view(buf_, len_); }
  operator std::string_view() const { return view(); }

  // A position past the end holds no byte; At() gives NUL there, so callers
  // that compare against a printable byte never match.
  char At(size_t i) const { return i < len_ ? buf_[i] : '\0'; }
  char operator[](size_t i) const {
    CheckIndex(i);
    return buf_[i];
  }
  char& operator[](size_t i) {
    CheckIndex(i);
    return buf_[i];
  }

  void Clear() { len_ = 0; }

  void Assign(std::string_view s) {
    len_ = 0;
    Append(s);
  }

  // Assign, and whether all of s fits: false when it was cut.
  [[nodiscard]] bool AssignWhole(std::string_view s) {
    Assign(s);
    return s.size() <= N;
  }

  void Append(std::string_view s) {
    size_t room = N - len_;
    size_t n = s.size() < room ? s.size() : room;
    if (n != 0) std::memcpy(buf_ + len_, s.data(), n);
    len_ += n;
  }

  void Append(char c) {
    if (len_ < N) buf_[len_++] = c;
  }

  // The first n bytes, at most N, after they were written through data():
  // see LineBuilder.
  void Resize(size_t n) { len_ = n < N ? n : N; }

  // Drops the first n bytes; the rest moves up to the front.
  void EraseFront(size_t n) {
    if (n >= len_) {
      len_ = 0;
      return;
    }
    std::memmove(buf_, buf_ + n, len_ - n);
    len_ -= n;
  }

  // Drops the bytes [pos, pos + n).
  void Erase(size_t pos, size_t n) {
    if (pos >= len_) return;
    if (n > len_ - pos) n = len_ - pos;
    std::memmove(buf_ + pos, buf_ + pos + n, len_ - pos - n);
    len_ -= n;
  }

  // Position of the first c, or npos.
  size_t Find(char c, size_t from = 0) const { return FindByte(view(), c, from); }

  bool operator==(std::string_view s) const { return view() == s; }
  bool operator==(const BoundedString& o) const { return view() == o.view(); }

  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  void CheckIndex([[maybe_unused]] size_t i) const {
#ifdef KORVA_CHECK_BOUNDS
    if (i >= len_) __builtin_trap();
#endif
  }

  char buf_[N + kSlack];
  size_t len_ = 0;
};

// The bounds of the two programs.
using Line = BoundedString<255>;      // a text line of either file
using FileName = BoundedString<80>;   // an input, output or include name
using ShortText = BoundedString<13>;  // a token's code, a keyword text, a number
using Argument = BoundedString<3>;    // a keyword argument
using FilePath = BoundedString<255>;  // a path on disk, as a message names it

// Upper-cases "a" to "z" in place; every other byte stays.
template <size_t N>
void UpperCase(BoundedString<N>* s) {
  for (size_t i = 0; i < s->size(); ++i) (*s)[i] = UpperCaseByte((*s)[i]);
}
