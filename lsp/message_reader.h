// The protocol's messages as they come in: JSON-RPC bodies, each after a
// header of "Name: value" lines ended by an empty line, as LSP frames them:
//
//   Content-Length: 52\r\n
//   \r\n
//   {"jsonrpc":"2.0","id":1,"method":"shutdown"}...
//
// Read from a descriptor in blocks. Content-Length is the body's size in
// bytes; Content-Type and any other header are accepted and ignored. A
// header line, or the bytes before one that a wrong Content-Length left, is
// read from its "Content-Length:" on, so that a message after a body whose
// length was given wrong is still found. See note [framing bounds].
//
// note [framing bounds]: a header line is at most kMaxHeaderLine bytes and a
// body at most kMaxMessage; nothing a client sends makes the reader keep
// more. A body over the bound is read past without being kept, and the
// stream goes on after it (kRefused). A header line over its bound, or a
// header without a Content-Length or with one that is no number, leaves no
// way to find where the next message starts (kLost).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kMaxHeaderLine = 1024;
constexpr size_t kMaxMessage = size_t{64} * 1024 * 1024;

enum class MessageRead {
  kMessage,  // a body
  kEnd,      // the input has ended
  kRefused,  // a message is dropped, for the reason in the fault
  kLost,     // the stream cannot be followed any more, for the reason in the fault
};

// Why a message could not be read, as a JSON-RPC error: its code and text.
struct FramingFault {
  int code = 0;
  std::string text;
};

class MessageReader {
 public:
  explicit MessageReader(int fd) : fd_(fd) {}
  virtual ~MessageReader() = default;

  // Reads the next message's body into *body.
  MessageRead Next(std::string* body, FramingFault* fault);

 protected:
  // Reads at most `size` bytes into `buffer`: how many, 0 at the end of the
  // input, or -1 on a failure.
  virtual ssize_t ReadSome(char* buffer, size_t size);

 private:
  enum class LineRead { kLine, kEnd, kTooLong };

  // The next header line, without its CR LF (or bare LF).
  LineRead ReadLine(std::string* line);
  // Moves `n` bytes of body into *body, or past them when it is null; false
  // when the input ends first.
  bool TakeBytes(uint64_t n, std::string* body);
  // Reads the next block; false at the end of the input.
  bool Fill();

  static constexpr size_t kBlock = 64 * 1024;

  int fd_;
  std::vector<char> block_ = std::vector<char>(kBlock);
  size_t begin_ = 0, end_ = 0;  // the bytes of block_ not yet taken
  bool ended_ = false;
  uint64_t to_skip_ = 0;  // of a refused body
};
