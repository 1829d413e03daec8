#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

std::vector<std::string> ReadAll(TextReader* reader) {
  std::vector<std::string> lines;
  Line line;
  while (!reader->AtEnd()) {
    reader->ReadLine(&line);
    lines.emplace_back(line.view());
  }
  return lines;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
  TextReader reader;
  reader.OpenMemory(bytes);
  return ReadAll(&reader);
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextReader, SplitsLinesAtCarriageReturns) {
  struct Case {
    std::string in;
    Lines out;
  };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},  // CR alone ends a line too
      {"a\nb\r\n", {"a\nb"}},  // a bare LF is an ordinary byte
      {"\n\r\n", {"\n"}},
      {"a\r\r\nb", {"a", "", "b"}},  // only the LF right after the CR goes
      {"a\r\n\nb", {"a", "\nb"}},
      {"a\r\n\x1a"
       "b\r\n",
       {"a"}},  // Ctrl-Z ends the file
      {"ab\x1a"
       "cd",
       {"ab"}},  // also inside a line
      {"\x1a", {}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.in), c.out) << Hex(c.in);
}

TEST(TextReader, KeepsTheFirst255BytesOfALongLine) {
  std::string in = std::string(255, 'x') + "dropped\r\nnext";
  EXPECT_EQ(LinesOf(in), (Lines{std::string(255, 'x'), "next"}));
}

TEST(TextReader, LineEndsThatStraddleTheBufferAreKeptTogether) {
  // CR as the last byte of one read and LF as the first of the next.
  char path[] = "/tmp/korva-text-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string bytes(kTextBufferSize - 1, 'a');
  bytes += "\r\nb\r\n";
  bytes += std::string(3 * kTextBufferSize, 'c');
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  TextReader reader;
  reader.OpenDescriptor(fd);
  Lines lines = ReadAll(&reader);
  unlink(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(255, 'a'));
  EXPECT_EQ(lines[1], "b");
  EXPECT_EQ(lines[2], std::string(255, 'c'));
}

TEST(TextWriter, EndsEveryLineWithCrLf) {
  std::string out;
  TextWriter writer;
  writer.OpenMemory(&out);
  writer.WriteLine("one");
  writer.WriteLine("");
  writer.WriteLine(std::string_view("a\0\n", 3));
  writer.Close();
  EXPECT_EQ(Hex(out), Hex(std::string("one\r\n\r\na\0\n\r\n", 12)));
}
