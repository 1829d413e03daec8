/*
 * Puts a header with the body's size in bytes before it and hands both to one WriteAll call.
 */
#include "lsp/message_writer.h"

#include "platform/write_all.h"

std::string FramedMessage(std::string_view body) {
  std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  framed += body;
  return framed;
}

bool DescriptorWriter::WriteMessage(std::string_view body) {
  int error;
  return WriteAll(fd_, FramedMessage(body), &error);
}
