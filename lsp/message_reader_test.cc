/*
 * Checks which bodies and faults the reader draws from given streams, without a descriptor.
 * PiecesReader replaces ReadSome to serve a string in pieces of a chosen size, Read turns the
 * reader's results into a list of strings, and the table compares that list with the expected one
 * for each stream and piece size. A separate test bounds the memory held for a body that is
 * announced but does not come.
 */
#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The stream in pieces of one size, as a pipe may hand it over.
class PiecesReader : public MessageReader {
 public:
  // The descriptor is -1, as the ReadSome below replaces the one that would read from it.
  PiecesReader(std::string stream, size_t piece)
      : MessageReader(-1), stream_(std::move(stream)), piece_(piece) {}

 protected:
  ssize_t ReadSome(char* buffer, size_t size) override {
    // With the stream used up this is 0, which the reader takes as the end of the input.
    size_t n = std::min({size, piece_, stream_.size() - at_});
    memcpy(buffer, stream_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  bool DescriptorReady() override { return at_ < stream_.size(); }

 private:
  std::string stream_;
  size_t at_ = 0;
  size_t piece_;
};

// What the reader makes of `stream`: each body, "!CODE" for a message
// refused, "lost CODE" where it stops.
std::vector<std::string> Read(const std::string& stream, size_t piece) {
  PiecesReader reader(stream, piece);
  std::vector<std::string> read;
  std::string body;
  FramingFault fault;
  for (;;) {
    switch (reader.Next(&body, &fault)) {
      case MessageRead::kMessage: read.push_back(body); break;
      // Reading goes on after a refusal, so the list also shows whether the next message is found
      // behind the skipped body.
      case MessageRead::kRefused:
        read.push_back(std::string("!").append(std::to_string(fault.code)));
        break;
      case MessageRead::kLost:
        read.push_back(std::string("lost ").append(std::to_string(fault.code)));
        return read;
      case MessageRead::kEnd: return read;
    }
  }
}

using List = std::vector<std::string>;

}  // namespace

TEST(MessageReader, FindsEachBodyByItsHeader) {
  // Some cases sit right at the bounds: 67108865 is kMaxMessage + 1, and 1021 or 1022 bytes with
  // the three of ": y" make lines of 1024 and 1025. The length of all nines is held at the largest
  // uint64_t, so it is refused, and the skip then meets the end.
  const struct {
    const char* what;
    std::string stream;
    List read;
  } cases[] = {
      {"two messages", "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]", {"{}", "[1]"}},
      {"the name in any case, no space, bare LF ends",
       "content-length:2\n\n{}CONTENT-LENGTH:   3  \r\n\r\n[1]",
       {"{}", "[1]"}},
      {"Content-Type and other headers, before or after",
       "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: 2\r\n"
       "X-Other: 1\r\n\r\n{}",
       {"{}"}},
      {"empty lines between messages", "\r\n\r\nContent-Length: 2\r\n\r\n{}\r\n", {"{}"}},
      {"an empty body", "Content-Length: 0\r\n\r\nContent-Length: 2\r\n\r\n{}", {"", "{}"}},
      {"bytes that end no header", "Content-Length: 2\r\n\r\n{}", {"{}"}},
      // What a length too short leaves is read past to the next header.
      {"after a length too short",
       "Content-Length: 3\r\n\r\n{\"a\":1}Content-Length: 2\r\n\r\n{}",
       {"{\"a", "{}"}},
      {"a body cut by the end", "Content-Length: 9\r\n\r\n{}", {}},
      {"a header cut by the end", "Content-Len", {}},
      {"a body over the bound is read past",
       std::string("Content-Length: 67108865\r\n\r\n")
           .append(kMaxMessage + 1, 'x')
           .append("Content-Length: 2\r\n\r\n{}"),
       {"!-32600", "{}"}},
      {"a length beyond any number",
       "Content-Length: 99999999999999999999999\r\n\r\n{}",
       {"!-32600"}},
      {"no Content-Length", "Content-Type: x\r\n\r\n{}", {"lost -32700"}},
      {"a Content-Length that is no number", "Content-Length: 1e3\r\n\r\n{}", {"lost -32700"}},
      {"a header line of 1024 bytes",
       std::string(1021, 'x').append(": y\r\nContent-Length: 2\r\n\r\n{}"),
       {"{}"}},
      {"a header line of 1025 bytes",
       std::string(1022, 'x').append(": y\r\nContent-Length: 2\r\n\r\n{}"),
       {"lost -32700"}},
      {"a header line that never ends", std::string(100000, 'x'), {"lost -32700"}},
  };
  for (const auto& c : cases) {
    // Pieces of 1 split each CR LF and header name between reads, 7 cuts at changing places, and
    // 65536 can fill a whole block.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{65536}}) {
      EXPECT_EQ(Read(c.stream, piece), c.read) << c.what << ", in pieces of " << piece;
    }
  }
}

TEST(MessageReader, KeepsNoMoreThanHasCome) {
  // A header that announces the largest body, and a few bytes of it: the
  // reader holds those, not room for the rest.
  PiecesReader reader("Content-Length: 67108864\r\n\r\n{}", 65536);
  std::string body;
  FramingFault fault;
  // Only two of the announced bytes come, so the body is cut and the result is the end.
  EXPECT_EQ(reader.Next(&body, &fault), MessageRead::kEnd);
  EXPECT_LE(body.capacity(), size_t{64} * 1024);
}
