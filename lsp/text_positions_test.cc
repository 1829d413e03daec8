#include "lsp/text_positions.h"

#include <gtest/gtest.h>

#include "lsp/document_sync.h"
#include "test_helpers.h"

namespace {

// A box drawn in CP437 as the editor holds it, over two lines.
const char kBox[] = "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90\xE2\x95\x97" CRLF  // ╔══╗
                    "\xE2\x95\x91 Hi \xE2\x95\x91" CRLF;                     // ║ Hi ║
const char kBoxBytes[] = "\xC9\xCD\xCD\xBB" CRLF "\xBA Hi \xBA" CRLF;
const char kGrin[] = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units, not in CP437
const char kGrinLine[] =
    "a\xF0\x9F\x98\x80"
    "b\xE2\x95\x90";  // a, U+1F600, b, U+2550

}  // namespace

TEST(EditorText, EachCharacterBecomesItsCp437Byte) {
  const struct {
    const char* utf8;
    std::string bytes;
  } cases[] = {
      {"A", "A"},
      {"\xE2\x94\x82", "\xB3"},  // U+2502, a box's side
      {"\xE2\x98\xBA", "\x01"},  // U+263A, the glyph of 01
      {"\x01", "\x01"},          // a control character stays itself
      {"\x1B[0m", ESC "[0m"},
      {"\x7F", "\x7F"},
      {"\xE2\x8C\x82", "\x7F"},          // U+2302, the glyph of 7F
      {"\xC2\xA0", "\xFF"},              // U+00A0
      {"\xC3\x87\xC3\xBC", "\x80\x81"},  // Çü
      {"\xE2\x82\xAC", "?"},             // U+20AC, which the PC has not got
      {kGrin, "?"},
      {"\xFF", "?"},  // no UTF-8
  };
  for (const auto& c : cases) {
    std::string utf8 = c.utf8;
    std::string bytes;
    std::vector<size_t> wide;
    AppendEditorText(utf8, &bytes, &wide);
    EXPECT_EQ(Hex(bytes), Hex(c.bytes)) << Hex(utf8);
    EXPECT_EQ(wide.size(), utf8 == kGrin ? 1u : 0u) << Hex(utf8);
  }
  // NUL is a character as the others are.
  std::string bytes;
  std::vector<size_t> wide;
  AppendEditorText(std::string("\0x", 2), &bytes, &wide);
  EXPECT_EQ(bytes, std::string("\0x", 2));
  // And back, as the editor showed the file.
  EXPECT_EQ(EditorTextOf(kBoxBytes), kBox);
}

TEST(DocumentText, PositionsAndOffsetsConvertBothWays) {
  const struct {
    std::string utf8;
    LspPosition position;
    size_t offset;
    bool inverse;  // whether PositionOf(offset) gives the position back
  } cases[] = {
      // Box-drawing characters are one byte and one UTF-16 unit each.
      {kBox, {0, 0}, 0, true},
      {kBox, {0, 3}, 3, true},
      {kBox, {0, 4}, 4, true},   // the line's end, before its CR LF
      {kBox, {0, 9}, 4, false},  // past the line's end: at its end
      {kBox, {1, 0}, 6, true},
      {kBox, {1, 5}, 11, true},  // the closing side
      {kBox, {2, 0}, 14, true},  // after the last line end
      // CR, LF and CR LF each end a line.
      {"a\rb\nc\r\nd", {1, 0}, 2, true},
      {"a\rb\nc\r\nd", {2, 1}, 5, true},
      {"a\rb\nc\r\nd", {3, 0}, 7, true},
      {"a\rb\nc\r\nd", {3, 1}, 8, true},
      // A character beyond U+FFFF counts two units, for the one byte it
      // became.
      {kGrinLine, {0, 1}, 1, true},
      {kGrinLine, {0, 2}, 1, false},  // inside it
      {kGrinLine, {0, 3}, 2, true},
      {kGrinLine, {0, 4}, 3, true},
      {kGrinLine, {0, 5}, 4, true},
  };
  for (const auto& c : cases) {
    DocumentText text;
    text.Assign(c.utf8);
    size_t offset = 99;
    ASSERT_TRUE(text.OffsetAt(c.position, &offset)) << Hex(c.utf8) << " " << c.position.line;
    EXPECT_EQ(offset, c.offset) << Hex(c.utf8) << " at " << c.position.line << ":"
                                << c.position.character;
    if (c.inverse) {
      EXPECT_EQ(text.PositionOf(c.offset), c.position) << Hex(c.utf8) << " offset " << c.offset;
    }
  }
}

TEST(DocumentText, APositionPastTheLastLineHasNoOffset) {
  DocumentText text;
  text.Assign(kBox);
  size_t offset;
  EXPECT_EQ(text.lines(), 3u);
  EXPECT_FALSE(text.OffsetAt({3, 0}, &offset));
  EXPECT_FALSE(text.OffsetAt({1000, 0}, &offset));
  text.Assign("");
  EXPECT_TRUE(text.OffsetAt({0, 0}, &offset));
  EXPECT_FALSE(text.OffsetAt({1, 0}, &offset));
}

TEST(DocumentText, ChangesApplyInOrder) {
  auto range = [](size_t line, size_t character, size_t end_line, size_t end_character) {
    return json{{"start", {{"line", line}, {"character", character}}},
                {"end", {{"line", end_line}, {"character", end_character}}}};
  };
  const struct {
    const char* what;
    json changes;
    std::string bytes;
  } cases[] = {
      {"a word replaced inside the box",
       {{{"range", range(1, 2, 1, 4)}, {"text", "Yo"}}},
       "\xC9\xCD\xCD\xBB" CRLF "\xBA Yo \xBA" CRLF},
      {"a line joined to the one before",
       {{{"range", range(0, 4, 1, 0)}, {"text", ""}}},
       "\xC9\xCD\xCD\xBB\xBA Hi \xBA" CRLF},
      {"each change on the text the one before left",
       {{{"range", range(1, 0, 1, 0)}, {"text", "\xE2\x95\x91"}},
        {{"range", range(1, 0, 1, 1)}, {"text", "["}}},
       "\xC9\xCD\xCD\xBB" CRLF "[\xBA Hi \xBA" CRLF},
      {"a position after a wide character counts it twice",
       {{{"range", range(0, 1, 0, 1)}, {"text", kGrin}},
        {{"range", range(0, 3, 0, 4)}, {"text", "x"}}},
       "\xC9?x\xCD\xBB" CRLF "\xBA Hi \xBA" CRLF},
      {"a wide character replaced leaves none behind",
       {{{"range", range(0, 1, 0, 1)}, {"text", kGrin}},
        {{"range", range(0, 1, 0, 3)}, {"text", ""}},
        {{"range", range(0, 1, 0, 2)}, {"text", "-"}}},
       "\xC9-\xCD\xBB" CRLF "\xBA Hi \xBA" CRLF},
      {"the whole text, without a range", {{{"text", "[CLS]\r\n"}}}, "[CLS]" CRLF},
      {"a range past the end stops at the end",
       {{{"range", range(2, 0, 9, 0)}, {"text", "[PAUSE]"}}},
       std::string(kBoxBytes).append("[PAUSE]")},
      {"a change without text changes nothing", {{{"range", range(0, 0, 1, 0)}}}, kBoxBytes},
  };
  for (const auto& c : cases) {
    DocumentText text;
    text.Assign(kBox);
    for (const json& change : c.changes) ApplyChange(change, &text);
    EXPECT_EQ(Hex(text.bytes()), Hex(c.bytes)) << c.what;
  }
}
