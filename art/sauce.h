// SAUCE records: the 128 bytes of metadata that ANSI-art tools put at the end
// of a display file (title, author, size of the drawing, font), read from the
// file's tail.
//
// A file with a record ends: the art, an EOF byte (Ctrl-Z), an optional
// comment block ("COMNT" and 64-byte lines), the record (kSauceId and its
// fields). Only the record's own bytes decide what it says: its FileSize is
// often wrong and is reported, never trusted; where the art ends comes from
// where the record and its comments lie.
//
// What the reader makes of a record that does not hold together:
// - Fewer than 128 bytes, or no kSauceId at the start of the last 128: no
//   record. A record cut short is therefore no record: its bytes are art.
// - No EOF byte before the record or its comment block: no record, see
//   note [no EOF byte].
// - A comment count with no "COMNT" where the count puts it: the count is
//   wrong, the rest is sound. The record is kept, without comments, where
//   the EOF byte comes just before it or before a block of another count;
//   `comment_count` still says what the record claimed.
// - A width of 0 or over 1000 in a text file type that gives a width, or a
//   date that is not a day of the calendar: a broken record, with a one-line
//   reason. A date of blanks, NULs or zeros is no date, and fine; a blank
//   standing for a leading zero ("199905 8", as some tools write it) is read
//   as the zero.
// - Letter spacing or aspect ratio 11, which has no meaning, reads as no
//   preference.
//
// note [no EOF byte]
// The BBS, like DOS's TYPE, shows a display file up to its first Ctrl-Z, and
// art tools write one before the record so that it is not shown. Without
// it the caller sees the record's bytes as text ("SAUCE00Title..."), drawn
// at the art's end. Such a record is taken for the text it is: the width,
// font and flags it holds are not used, so that nothing both draws it and
// obeys it, and korvaview, korvacheck and the BBS agree on what the file
// shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The bytes that open a record.
constexpr std::string_view kSauceId = "SAUCE00";
constexpr size_t kSauceRecordSize = 128;
constexpr size_t kSauceCommentLineSize = 64;
constexpr size_t kSauceMaxComments = 255;
// The most a file's end can hold of SAUCE: the EOF byte, "COMNT", 255
// comment lines and the record. A tail this long lets the reader see the
// EOF byte even before the longest comment block.
constexpr size_t kSauceTailSize =
    1 + 5 + kSauceMaxComments * kSauceCommentLineSize + kSauceRecordSize;

// The DataType values that the reader's checks and the helpers depend on.
constexpr int kSauceCharacter = 1;
constexpr int kSauceBinaryText = 5;

enum class LetterSpacing { kNone, kEightPixels, kNinePixels };
enum class AspectRatio { kNone, kStretch, kSquare };

struct SauceRecord {
  // Code page 437 bytes as the record holds them, trailing blanks and NULs
  // cut off.
  std::string title, author, group;
  std::string date;                  // the 8 bytes as given, CCYYMMDD
  int year = 0, month = 0, day = 0;  // all 0 for no date
  uint32_t file_size = 0;            // as recorded; see art_size
  int data_type = 0;
  int file_type = 0;
  uint16_t tinfo1 = 0, tinfo2 = 0, tinfo3 = 0, tinfo4 = 0;
  int comment_count = 0;              // as recorded, even with no comment block
  std::vector<std::string> comments;  // each line trimmed as the text fields
  uint8_t flags = 0;                  // TFlags as recorded
  // TFlags decoded; they mean something for Character and BinaryText files
  // only, and stay off and kNone for the others.
  bool ice_colours = false;  // SGR 5 selects a bright background, no blink
  LetterSpacing letter_spacing = LetterSpacing::kNone;
  AspectRatio aspect_ratio = AspectRatio::kNone;
  std::string font;  // TInfoS up to its first NUL, trailing blanks cut
  // The bytes of the file before the EOF byte that precedes the comment
  // block or record.
  uint64_t art_size = 0;
};

enum class SauceStatus { kNoRecord, kRecord, kBroken };

// Reads the record at the end of `tail`, the last bytes of a file of
// `file_size` bytes; give it the last kSauceTailSize bytes, or the whole file
// when it is shorter. Fills `*record` for kRecord and `*reason` for kBroken
// ("SAUCE record: width 0"), and nothing else. Any bytes at all are safe.
[[nodiscard]] SauceStatus ReadSauce(std::string_view tail, uint64_t file_size, SauceRecord* record,
                                    std::string* reason);

// "Character", "ANSi"; empty for a number the record format gives no name.
// BinaryText has no file type names: its file type is half the width.
std::string_view SauceDataTypeName(int data_type);
std::string_view SauceFileTypeName(int data_type, int file_type);

// The width in characters and number of lines that a Character file gives
// (ASCII, ANSi, ANSiMation, PCBoard, Avatar and TundraDraw give them in
// TInfo1 and TInfo2); 0 for one not given.
struct TextSize {
  int width = 0, lines = 0;
};
TextSize CharacterSize(const SauceRecord& record);

enum class FontFamily { kNone, kOther, kVga, kVga50, kVga25G, kEga, kEga43 };

// What an IBM PC font name implies about the screen; 0 where it implies
// nothing (no font name, or another machine's font).
struct FontInfo {
  FontFamily family = FontFamily::kNone;
  std::string code_page;  // "850" of "IBM VGA 850"; empty for none
  int cell_width = 0, cell_height = 0;
  int screen_rows = 0;  // of a screen 80 columns wide
};
// With 8-pixel letter spacing every cell is 8 wide: the VGA fonts lose
// their ninth column.
FontInfo FontOf(std::string_view font_name, LetterSpacing spacing);

// Code page 437 text in UTF-8 for a terminal, with the control bytes (0 to
// 31 and 127) shown as \xNN so that a title cannot move the cursor.
std::string Cp437ToEscapedUtf8(std::string_view cp437);

// Who made the art and when, as one line in UTF-8 for a heading: "Title,
// by Author, Group, 1999-05-08", with what the record leaves empty left
// out; empty when it names nothing.
std::string SauceByline(const SauceRecord& record);

// Turns a text field's code page 437 bytes into the text to show.
using SauceTextFilter = std::string (*)(std::string_view cp437);

// The record as "key: value" lines for an --info listing, each ended by a
// LF: title, author, group, date, file size, art size, data type, file type,
// the width, lines and font where the record gives them, the flags of text
// files, and a "comment" line for each comment. The text fields go through
// `filter`; by default the listing is UTF-8 with control bytes escaped.
std::string SauceInfo(const SauceRecord& record, SauceTextFilter filter = Cp437ToEscapedUtf8);
