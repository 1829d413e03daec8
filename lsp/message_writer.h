// The protocol's messages as they go out, each framed with its
// Content-Length as the reader reads them (lsp/message_reader.h).
#pragma once

#include <string>
#include <string_view>

class MessageWriter {
 public:
  virtual ~MessageWriter() = default;
  // Writes one message's body; false when it could not be written.
  virtual bool WriteMessage(std::string_view body) = 0;
};

// Writes the messages to a descriptor, each in one write where it can.
class DescriptorWriter : public MessageWriter {
 public:
  explicit DescriptorWriter(int fd) : fd_(fd) {}
  bool WriteMessage(std::string_view body) override;

 private:
  int fd_;
};

// "Content-Length: N\r\n\r\n" and the body.
std::string FramedMessage(std::string_view body);
