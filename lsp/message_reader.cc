/*
 * Cuts a byte stream into message bodies. Next reads header lines through ReadLine until an empty
 * one ends them, then takes as many bytes as Content-Length gave through TakeBytes. Both draw on
 * one block buffer, whose untaken bytes lie between begin_ and end_, and call Fill when it is used
 * up, so a line or a body may span many reads. The length of a body over the bound is remembered
 * in to_skip_, and its bytes are passed over at the start of the following call.
 */
#include "lsp/message_reader.h"

#include <errno.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/printable.h"
#include "lsp/response_error.h"

namespace {

// Lower case, since FindContentLength lowers only the line's characters before comparing.
constexpr std::string_view kContentLength = "content-length:";

// Where "Content-Length:" starts in `line`, in any case; npos when nowhere.
size_t FindContentLength(std::string_view line) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  auto at = std::search(line.begin(), line.end(), kContentLength.begin(), kContentLength.end(),
                        [&](char a, char b) { return lower(a) == b; });
  return at == line.end() ? std::string_view::npos : static_cast<size_t>(at - line.begin());
}

// The length `value` gives, the largest uint64_t for any larger one; false
// when it is no number.
bool ParseLength(std::string_view value, uint64_t* length) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.empty()) return false;
  uint64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Once too large, n stays at UINT64_MAX, as any further digit meets the same test; a wrapped
    // value could pass for a small length.
    n = n > (UINT64_MAX - digit) / 10 ? UINT64_MAX : n * 10 + digit;
  }
  *length = n;
  return true;
}

}  // namespace

ssize_t MessageReader::ReadSome(char* buffer, size_t size) {
  for (;;) {
    ssize_t n = read(fd_, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool MessageReader::Fill() {
  if (ended_) return false;
  begin_ = end_ = 0;
  ssize_t n = ReadSome(block_.data(), block_.size());
  if (n <= 0) {
    // A failed read counts as the end, and later calls return false without reading again.
    ended_ = true;
    return false;
  }
  end_ = static_cast<size_t>(n);
  return true;
}

MessageReader::LineRead MessageReader::ReadLine(std::string* line) {
  line->clear();
  for (;;) {
    if (begin_ == end_ && !Fill()) return LineRead::kEnd;
    const char* start = block_.data() + begin_;
    const char* lf = static_cast<const char*>(memchr(start, '\n', end_ - begin_));
    size_t n = lf ? static_cast<size_t>(lf - start) : end_ - begin_;
    // One byte over the limit is let through for a CR: 1024 bytes and CR LF pass here, while 1025
    // bytes and a bare LF are caught below, where no CR is removed.
    if (line->size() + n > kMaxHeaderLine + 1) return LineRead::kTooLong;
    line->append(start, n);
    begin_ += n;
    if (lf) {
      ++begin_;
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return line->size() > kMaxHeaderLine ? LineRead::kTooLong : LineRead::kLine;
    }
  }
}

bool MessageReader::TakeBytes(uint64_t n, std::string* body) {
  while (n > 0) {
    if (begin_ == end_ && !Fill()) return false;
    // The minimum is taken in 64 bits, so a large n is not cut down before it is compared.
    size_t part = static_cast<size_t>(std::min<uint64_t>(n, end_ - begin_));
    if (body) body->append(block_.data() + begin_, part);
    begin_ += part;
    n -= part;
  }
  return true;
}

MessageRead MessageReader::Next(std::string* body, FramingFault* fault) {
  if (to_skip_ > 0) {
    uint64_t n = to_skip_;
    to_skip_ = 0;
    if (!TakeBytes(n, nullptr)) return MessageRead::kEnd;
  }
  bool headers = false, has_length = false;
  uint64_t length = 0;
  std::string line, bad_length;
  for (;;) {
    LineRead read = ReadLine(&line);
    if (read == LineRead::kEnd) return MessageRead::kEnd;
    if (read == LineRead::kTooLong) {
      *fault = {kParseError,
                "a header line longer than " + std::to_string(kMaxHeaderLine) + " bytes"};
      return MessageRead::kLost;
    }
    // Empty lines before a header are what a body's wrong length left.
    if (line.empty()) {
      if (headers) break;
      continue;
    }
    headers = true;
    size_t at = FindContentLength(line);
    if (at == std::string::npos) continue;
    std::string_view value = std::string_view(line).substr(at + kContentLength.size());
    // A later Content-Length replaces an earlier one, valid or not.
    has_length = ParseLength(value, &length);
    if (!has_length) bad_length = Printable(value.substr(0, 40));
  }
  if (!has_length) {
    *fault = {kParseError, bad_length.empty() ? "a message without Content-Length"
                                              : "Content-Length is no number:" + bad_length};
    return MessageRead::kLost;
  }
  if (length > kMaxMessage) {
    *fault = {kInvalidRequest,
              "a message over the bound of " + std::to_string(kMaxMessage) + " bytes"};
    // The skip waits for the next call, so the caller can answer the refusal before the body has
    // arrived.
    to_skip_ = length;
    return MessageRead::kRefused;
  }
  body->clear();
  // Room for what has come, not for what is only announced.
  body->reserve(static_cast<size_t>(std::min<uint64_t>(length, kBlock)));
  // On kEnd the body may hold the part that came.
  return TakeBytes(length, body) ? MessageRead::kMessage : MessageRead::kEnd;
}
