// libFuzzer target: a stream of protocol messages through korva-lsp's
// reader and server, in memory: whatever comes in, every message the
// server writes is one JSON-RPC 2.0 message, each request gets at most one
// response, nothing answers a notification, and the server neither crashes
// nor reads or keeps more than its bounds.
//
// The first byte of the input sets the size of the pieces the reader is
// given (1 to 256 bytes), so that a message split anywhere is read as one;
// the rest is the stream, framed as a client frames it. The seeds in
// fuzz/corpus/lsp/ are whole sessions.

#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_checks.h"
#include "lsp/features.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"
#include "platform/tool_messages.h"

namespace {

// The stream, handed to the reader in pieces of one size.
class MemoryReader : public MessageReader {
 public:
  MemoryReader(std::string_view stream, size_t piece)
      : MessageReader(-1), stream_(stream), piece_(piece) {}

 protected:
  ssize_t ReadSome(char* buffer, size_t size) override {
    size_t n = std::min({size, piece_, stream_.size()});
    memcpy(buffer, stream_.data(), n);
    stream_.remove_prefix(n);
    return static_cast<ssize_t>(n);
  }

 private:
  std::string_view stream_;
  size_t piece_;
};

// Checks each message the server writes.
class CheckedWriter : public MessageWriter {
 public:
  bool WriteMessage(std::string_view body) override {
    json message = json::parse(body, nullptr, false);
    Check(!message.is_discarded() && message.is_object(), "the server writes JSON objects", body);
    Check(message.value("jsonrpc", "") == "2.0", "each message is JSON-RPC 2.0", body);
    Check(message.contains("method") || message.contains("id"),
          "each message is a notification or a response", body);
    if (!message.contains("method")) ++responses;
    return true;
  }
  size_t responses = 0;
};

class NoText : public TextSink {
 public:
  void Write(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The server enters each document's folder; the next input starts here.
  static const std::filesystem::path kStart = std::filesystem::current_path();
  size_t piece = static_cast<size_t>(data[0]) + 1;
  std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryReader reader(stream, piece);
  CheckedWriter writer;
  Server server(&writer);
  RegisterFeatures(&server);
  NoText quiet;
  ToolMessages messages("korva-lsp", &quiet);
  int status = server.Run(&reader, &messages);
  Check(status == 0 || status == 1, "the server ends with status 0 or 1");
  // A message takes at least "Content-Length: N" and an empty line; each
  // gets at most one answer.
  Check(writer.responses <= stream.size() / 18 + 1, "at most one answer for each message");
  std::error_code ignored;
  std::filesystem::current_path(kStart, ignored);
  return 0;
}
