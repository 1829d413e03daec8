/*
 * Checks the record reader and its text helpers on files built in memory and, where REAL_ART_DIR
 * is defined, on a directory of real art. Fields holds the values of one record, RecordBytes lays
 * them out, ArtFile puts the art, an EOF byte and an optional comment block before them, and
 * ReadFileEnd passes the end of the result to ReadSauce. The defaults of Fields make a sound
 * record, so a test changes just the fields it is about. The tests are mostly tables of cases,
 * with the case named in the failure message.
 */
#include "art/sauce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "vocab/control_bytes.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// SauceStatus and not in the unnamed one below. The names are indexed by the enum's values and
// must keep its order.
void PrintTo(SauceStatus status, std::ostream* out) {
  static const char* const kNames[] = {"kNoRecord", "kRecord", "kBroken"};
  *out << kNames[static_cast<int>(status)];
}

namespace {

// The fields of a record to build, in the order the record holds them.
struct Fields {
  std::string title = "Winter Night", author = "Jane Doe", group = "Korva";
  std::string date = "20261220";
  uint32_t file_size = 0;
  uint8_t data_type = 1, file_type = 1;  // Character, ANSi
  // The first two are width and lines for the default type; a width of 0 here would make the
  // record broken.
  uint16_t tinfo[4] = {80, 25, 0, 0};
  uint8_t comments = 0, flags = 0;
  std::string font = "IBM VGA";
  char pad = ' ';  // of title, author and group
};

// Cuts before it pads, so the result has exactly size bytes and a long value in one field cannot
// push the later ones out of place.
std::string Padded(std::string_view text, size_t size, char pad) {
  std::string field(text.substr(0, size));
  field.resize(size, pad);
  return field;
}

// The reverse of the reader's LittleEndian: 0x0132 in two bytes becomes 32 01.
void PutLittleEndian(uint32_t value, size_t size, std::string* out) {
  for (size_t k = 0; k < size; ++k) out->push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

// The sizes are written out here and not taken from the reader, so that a wrong offset there shows
// up as a failure. They add up to 128: 7 + 35 + 20 + 20 + 8 + 4 + 1 + 1 + 8 + 1 + 1 + 22.
std::string RecordBytes(const Fields& f) {
  std::string r = "SAUCE00";
  r += Padded(f.title, 35, f.pad);
  r += Padded(f.author, 20, f.pad);
  r += Padded(f.group, 20, f.pad);
  // Padding with blanks makes an empty date eight blanks, which the reader takes as no date.
  r += Padded(f.date, 8, ' ');
  PutLittleEndian(f.file_size, 4, &r);
  r += static_cast<char>(f.data_type);
  r += static_cast<char>(f.file_type);
  for (uint16_t t : f.tinfo) PutLittleEndian(t, 2, &r);
  r += static_cast<char>(f.comments);
  r += static_cast<char>(f.flags);
  r += Padded(f.font, 22, '\0');
  return r;
}

// Does not touch the count in the record: a test sets Fields::comments itself, and can so make the
// two disagree.
std::string CommentBlock(const std::vector<std::string>& lines) {
  std::string block = "COMNT";
  for (const std::string& line : lines) block += Padded(line, kSauceCommentLineSize, ' ');
  return block;
}

// A display file as the drawing tools leave it.
std::string ArtFile(std::string_view art, const Fields& fields, std::string_view block = {}) {
  std::string file(art);
  file += kCtrlZ;
  file += block;
  file += RecordBytes(fields);
  return file;
}

// The record keeps its defaults and the reason stays empty unless ReadSauce fills them, so tests
// can also check that they were left alone.
struct Result {
  SauceStatus status;
  SauceRecord record;
  std::string reason;
};

// Reads a whole file as the program will: its last kSauceTailSize bytes.
Result ReadFileEnd(std::string_view file) {
  Result r;
  // The min keeps the subtraction from wrapping around for files shorter than kSauceTailSize;
  // these are passed whole.
  std::string_view tail = file.substr(file.size() - std::min(file.size(), kSauceTailSize));
  // The size is that of the whole file, not of the tail, because art_size is counted from the
  // start of the file.
  r.status = ReadSauce(tail, file.size(), &r.record, &r.reason);
  return r;
}

// The art is three bytes long, so a sound record read through here has an art_size of 3.
Result ReadFields(const Fields& fields) { return ReadFileEnd(ArtFile("art", fields)); }

}  // namespace

TEST(Sauce, ReadsEveryFieldWhereTheLayoutPutsIt) {
  Fields f;
  // The values differ from field to field, so that two offsets mixed up cannot go unnoticed.
  f.title = "Winter Night on the Board";
  f.author = "Jane Doe";
  f.group = "Korva Crew";
  f.date = "20261220";
  f.file_size = 0x01020304;  // wrong, as often: art_size must not use it
  f.data_type = 1;
  // TundraDraw, one of the types with a width, so the 306 in the first TInfo must also pass the
  // width check.
  f.file_type = 8;
  f.tinfo[0] = 0x0132;  // 306: both bytes count
  f.tinfo[1] = 0x0201;
  f.tinfo[2] = 0xBEEF;
  f.tinfo[3] = 0x0005;
  f.comments = 2;
  f.flags = 0x15;  // iCE, 9-pixel letters, square pixels
  f.font = "IBM VGA 437";
  std::string art = "\x1b[1;31mRed\r\n";
  // The length 9 takes in the three NULs after "Second", at which a plain literal would stop. Both
  // lines get blanks up to 64 bytes, so the second ends in a mix of NULs and blanks.
  std::string file =
      ArtFile(art, f, CommentBlock({"First line   ", std::string("Second\0\0\0", 9)}));
  Result r = ReadFileEnd(file);
  ASSERT_EQ(r.status, SauceStatus::kRecord) << r.reason;
  const SauceRecord& s = r.record;
  EXPECT_EQ(s.title, "Winter Night on the Board");
  EXPECT_EQ(s.author, "Jane Doe");
  EXPECT_EQ(s.group, "Korva Crew");
  EXPECT_EQ(s.date, "20261220");
  EXPECT_EQ(s.year, 2026);
  EXPECT_EQ(s.month, 12);
  EXPECT_EQ(s.day, 20);
  EXPECT_EQ(s.file_size, 0x01020304u);
  EXPECT_EQ(s.data_type, 1);
  EXPECT_EQ(s.file_type, 8);
  EXPECT_EQ(s.tinfo1, 0x0132);
  EXPECT_EQ(s.tinfo2, 0x0201);
  EXPECT_EQ(s.tinfo3, 0xBEEF);
  EXPECT_EQ(s.tinfo4, 0x0005);
  EXPECT_EQ(s.comment_count, 2);
  EXPECT_EQ(s.comments, (std::vector<std::string>{"First line", "Second"}));
  EXPECT_EQ(s.flags, 0x15);
  EXPECT_TRUE(s.ice_colours);
  EXPECT_EQ(s.letter_spacing, LetterSpacing::kNinePixels);
  EXPECT_EQ(s.aspect_ratio, AspectRatio::kSquare);
  EXPECT_EQ(s.font, "IBM VGA 437");
  EXPECT_EQ(s.art_size, art.size());
  // Ties the number to the file itself: the byte just after the art must be the Ctrl-Z.
  EXPECT_EQ(file[s.art_size], kCtrlZ);
}

TEST(Sauce, TextFieldsLoseTheirPaddingAndNothingElse) {
  // Titles with a NUL inside are built with their length, since the constructor from a literal
  // alone would drop what follows the NUL.
  const struct {
    std::string title;  // the field's 35 bytes, or fewer padded with `pad`
    char pad;
    std::string kept;
  } cases[] = {
      {std::string(35, 'x'), ' ', std::string(35, 'x')},  // no padding at all
      {"Abc", ' ', "Abc"},
      {"Abc", '\0', "Abc"},
      {std::string("Abc \0 \0", 7), ' ', "Abc"},
      {"  Abc", ' ', "  Abc"},
      {std::string("A\0B", 3), '\0', std::string("A\0B", 3)},  // bytes are bytes
      {"\x82t\xE9", ' ', "\x82t\xE9"},                         // kept in code page 437
      {"", ' ', ""},
      {"", '\0', ""},
  };
  for (const auto& c : cases) {
    Fields f;
    f.title = c.title;
    // The same pad goes to author and group, whose defaults are shorter than their fields.
    f.pad = c.pad;
    Result r = ReadFields(f);
    ASSERT_EQ(r.status, SauceStatus::kRecord) << Hex(c.title);
    EXPECT_EQ(r.record.title, c.kept) << Hex(c.title);
  }
  // The author and group at their own full lengths, and a font name that a C
  // string left junk behind.
  Fields f;
  // Fields filled to the last byte sit directly against their neighbours, so a size or offset
  // wrong by one would lose a letter or take in one of the next field.
  f.author = std::string(20, 'a');
  f.group = std::string(20, 'g');
  // The length 12 covers "IBM EGA", the NUL and "junk".
  f.font = std::string("IBM EGA\0junk", 12);
  Result r = ReadFields(f);
  EXPECT_EQ(r.record.author, std::string(20, 'a'));
  EXPECT_EQ(r.record.group, std::string(20, 'g'));
  EXPECT_EQ(r.record.font, "IBM EGA");
}

TEST(Sauce, WidthsAreCheckedWhereTheFileTypeGivesOne) {
  // 1000 is the largest width accepted and 1001 the first refused; 65535 is the most the field can
  // hold. The rows for types without a width show that the same numbers pass there.
  const struct {
    uint8_t data_type, file_type;
    uint16_t width;
    std::string reason;  // empty for a sound record
  } cases[] = {
      {1, 1, 1, ""},
      {1, 1, 1000, ""},
      {1, 1, 1001, "SAUCE record: width 1001"},
      {1, 1, 0, "SAUCE record: width 0"},
      {1, 1, 65535, "SAUCE record: width 65535"},
      {1, 0, 0, "SAUCE record: width 0"},  // ASCII
      {1, 2, 0, "SAUCE record: width 0"},  // ANSiMation
      {1, 4, 0, "SAUCE record: width 0"},  // PCBoard
      {1, 5, 0, "SAUCE record: width 0"},  // Avatar
      {1, 8, 0, "SAUCE record: width 0"},  // TundraDraw
      {1, 3, 0, ""},                       // RIP: pixels, not characters
      {1, 3, 2000, ""},
      {1, 6, 0, ""},     // HTML
      {1, 7, 0, ""},     // Source
      {1, 9, 0, ""},     // a file type with no meaning
      {0, 0, 0, ""},     // no data type
      {5, 80, 0, ""},    // BinaryText: its width is in the file type
      {6, 0, 5000, ""},  // XBin
  };
  for (const auto& c : cases) {
    Fields f;
    f.data_type = c.data_type;
    f.file_type = c.file_type;
    f.tinfo[0] = c.width;
    Result r = ReadFields(f);
    std::string what = "data type " + std::to_string(c.data_type) + ", file type " +
                       std::to_string(c.file_type) + ", width " + std::to_string(c.width);
    EXPECT_EQ(r.status, c.reason.empty() ? SauceStatus::kRecord : SauceStatus::kBroken) << what;
    // Compared for sound records too, where it must still be empty.
    EXPECT_EQ(r.reason, c.reason) << what;
  }
}

TEST(Sauce, DatesAreDaysOfTheCalendarOrNone) {
  // The refused dates fail in different ways. 1900 is divisible by 100 but not by 400, so it has
  // no 29 February, while 2000 has one. "2026121 " has a blank after a digit, which makes the day
  // -1, and "26-12-20" has a dash in the four bytes of the year. In the last row the month is a CR
  // and a LF, which must appear escaped in the reason.
  const struct {
    std::string date;
    int year, month, day;  // all 0 for no date
    std::string reason;    // empty for a sound record
  } cases[] = {
      {"20261220", 2026, 12, 20, ""},
      {"19940101", 1994, 1, 1, ""},
      {"20240229", 2024, 2, 29, ""},
      {"20000229", 2000, 2, 29, ""},
      {"20261231", 2026, 12, 31, ""},
      {"199905 8", 1999, 5, 8, ""},  // a blank for a leading zero, as some tools write
      {"1999 5 8", 1999, 5, 8, ""},
      {"        ", 0, 0, 0, ""},
      {"00000000", 0, 0, 0, ""},
      {std::string(8, '\0'), 0, 0, 0, ""},
      {"20261340", 0, 0, 0, "SAUCE record: date 20261340 is no date"},
      {"20230229", 0, 0, 0, "SAUCE record: date 20230229 is no date"},
      {"19000229", 0, 0, 0, "SAUCE record: date 19000229 is no date"},
      {"20260431", 0, 0, 0, "SAUCE record: date 20260431 is no date"},
      {"20260001", 0, 0, 0, "SAUCE record: date 20260001 is no date"},
      {"20260100", 0, 0, 0, "SAUCE record: date 20260100 is no date"},
      {"00001225", 0, 0, 0, "SAUCE record: date 00001225 is no date"},
      {"2026121 ", 0, 0, 0, "SAUCE record: date 2026121  is no date"},
      {"26-12-20", 0, 0, 0, "SAUCE record: date 26-12-20 is no date"},
      {"2026\r\n01", 0, 0, 0, "SAUCE record: date 2026\\x0D\\x0A01 is no date"},  // one line
  };
  for (const auto& c : cases) {
    Fields f;
    f.date = c.date;
    Result r = ReadFields(f);
    EXPECT_EQ(r.reason, c.reason) << Hex(c.date);
    // A refused date leaves the record unfilled, so there is nothing more to compare.
    if (r.status != SauceStatus::kRecord) continue;
    EXPECT_TRUE(c.reason.empty()) << Hex(c.date);
    // The text keeps its eight bytes as they stood, blanks included, even where the numbers were
    // read with zeros in their place.
    EXPECT_EQ(r.record.date, c.date) << Hex(c.date);
    EXPECT_EQ(r.record.year, c.year) << Hex(c.date);
    EXPECT_EQ(r.record.month, c.month) << Hex(c.date);
    EXPECT_EQ(r.record.day, c.day) << Hex(c.date);
  }
}

TEST(Sauce, NoRecordUnlessTheLast128BytesStartWithSauce00) {
  std::string record = RecordBytes(Fields());
  // Overwrites bytes of a copy, so each case starts from the same sound record. The lambda returns
  // a std::string by value, although replace returns a reference to the local copy.
  auto changed = [&record](size_t at, std::string_view bytes) {
    std::string copy = record;
    return copy.replace(at, bytes.size(), bytes);
  };
  // One byte too many is as bad as one too few: with a LF at the end, the last 128 bytes begin
  // with "AUCE00". The cases with "art" have their EOF byte, so that only the record itself is at
  // fault.
  const struct {
    std::string what, file;
  } cases[] = {
      {"no bytes", ""},
      {"plain art", "\x1b[0mHello\r\n\x1a"},
      {"the record cut short by one byte", "art\x1a" + record.substr(0, 127)},
      {"the record alone, cut short", record.substr(0, 100)},
      {"a byte after the record", "art\x1a" + record + "\n"},
      {"another version", "art\x1a" + changed(5, "01")},
      {"lower case", "art\x1a" + changed(0, "sauce00")},
  };
  for (const auto& c : cases) {
    Result r = ReadFileEnd(c.file);
    EXPECT_EQ(r.status, SauceStatus::kNoRecord) << c.what;
    EXPECT_EQ(r.reason, "") << c.what;
  }
}

TEST(Sauce, AWrongCommentCountKeepsTheRecordWithoutComments) {
  // With three lines counted and two written, the block would need 197 bytes but only 137 precede
  // the record. With one counted, the place 69 bytes back lies inside the block. With two counted
  // and no block, the Ctrl-Z directly before the record settles it.
  const struct {
    std::string what;
    uint8_t count;
    std::vector<std::string> lines;
  } cases[] = {
      {"more lines counted than written", 3, {"one", "two"}},
      {"fewer lines counted than written", 1, {"one", "two"}},
      {"lines counted, no block", 2, {}},
      {"more lines than the file holds", 255, {"one"}},
  };
  for (const auto& c : cases) {
    Fields f;
    f.comments = c.count;
    std::string block = c.lines.empty() ? "" : CommentBlock(c.lines);
    std::string file = ArtFile("art", f, block);
    Result r = ReadFileEnd(file);
    ASSERT_EQ(r.status, SauceStatus::kRecord) << c.what;
    EXPECT_EQ(r.record.title, "Winter Night") << c.what;
    // The claimed count is kept, although no comment was read.
    EXPECT_EQ(r.record.comment_count, c.count) << c.what;
    EXPECT_TRUE(r.record.comments.empty()) << c.what;
    // The art ends at the EOF byte, before the block of another count.
    EXPECT_EQ(r.record.art_size, 3u) << c.what;
  }
}

TEST(Sauce, TheArtEndsAtTheEofByteBeforeTheBlock) {
  // The Ctrl-Z that counts is the one next to the record or its block, not the first in the file:
  // in "a", Ctrl-Z, Ctrl-Z the two belong to the art. Art of no bytes at all is allowed and gives
  // 0.
  const struct {
    std::string what, art, before_record;  // the bytes between art and record
    uint8_t comments;
    size_t art_size;
  } cases[] = {
      {"EOF byte", "art", "\x1a", 0, 3},
      {"Ctrl-Z bytes in the art", "a\x1a\x1a", "\x1a", 0, 3},
      {"a comment block", "art", "\x1a" + CommentBlock({"hi"}), 1, 3},
      {"nothing but the EOF byte and the record", "", "\x1a", 0, 0},
  };
  for (const auto& c : cases) {
    Fields f;
    f.comments = c.comments;
    std::string file = c.art + c.before_record + RecordBytes(f);
    Result r = ReadFileEnd(file);
    ASSERT_EQ(r.status, SauceStatus::kRecord) << c.what;
    EXPECT_EQ(r.record.art_size, c.art_size) << c.what;
    EXPECT_EQ(r.record.comments.size(), c.comments) << c.what;
  }
}

// A caller sees a record with no EOF byte before it as text, which is all
// that it is then: not a record whose width or font is used.
TEST(Sauce, NoRecordWithoutTheEofByteBeforeIt) {
  // The literals are split after \x1a because the escape would otherwise take in the letters b and
  // c as hex digits. In the last row the search over other counts does find "COMNT" at two lines,
  // but the byte before it is the t of "art", so that block does not count.
  const struct {
    std::string what, before_record;
    uint8_t comments;
  } cases[] = {
      {"no EOF byte", "art", 0},
      {"a comment block, no EOF byte", "art" + CommentBlock({"hi"}), 1},
      {"nothing but the record", "", 0},
      {"the EOF byte in the art, not before the record",
       "a\x1a"
       "bc",
       0},
      {"the EOF byte in the art, not before the block",
       "a\x1a"
       "bc" +
           CommentBlock({"hi"}),
       1},
      {"a comment count with no block, no EOF byte", "art", 2},
      {"a block of another count, no EOF byte", "art" + CommentBlock({"hi", "ho"}), 1},
  };
  for (const auto& c : cases) {
    Fields f;
    f.comments = c.comments;
    Result r = ReadFileEnd(c.before_record + RecordBytes(f));
    EXPECT_EQ(r.status, SauceStatus::kNoRecord) << c.what;
    EXPECT_EQ(r.reason, "") << c.what;
  }
}

TEST(Sauce, ReadsOnlyTheTailItIsGiven) {
  // The full 255 lines, the last one different, so that a block read one line off or cut short
  // does not compare equal.
  std::vector<std::string> lines(kSauceMaxComments, "a comment line");
  lines.back() = "the last";
  Fields f;
  f.comments = 255;
  std::string file = ArtFile(std::string(50000, 'x'), f, CommentBlock(lines));
  // The longest comment block and its EOF byte fill the tail exactly.
  std::string_view tail = std::string_view(file).substr(file.size() - kSauceTailSize);
  // Guards the premise of the test: 1 + 5 + 255 * 64 + 128 is 16454, the value of kSauceTailSize.
  ASSERT_EQ(tail[0], kCtrlZ);
  SauceRecord record;
  std::string reason;
  ASSERT_EQ(ReadSauce(tail, file.size(), &record, &reason), SauceStatus::kRecord);
  EXPECT_EQ(record.comments, lines);
  // The tail holds none of the art, so this number can only come from the file size that was
  // passed.
  EXPECT_EQ(record.art_size, 50000u);
  // One byte less and the EOF byte is out of sight, and so is the record.
  EXPECT_EQ(ReadSauce(tail.substr(1), file.size(), &record, &reason), SauceStatus::kNoRecord);
  // A file size smaller than the tail: only the last bytes are the file's.
  std::string small = ArtFile("art", Fields());
  // The size is 3 + 1 + 128 = 132, so the five bytes put in front must be dropped before anything
  // is counted.
  ASSERT_EQ(ReadSauce("COMNT" + small, small.size(), &record, &reason), SauceStatus::kRecord);
  EXPECT_EQ(record.art_size, 3u);
  // A size of 100 leaves less than a record of the tail, although the bytes passed hold a whole
  // one.
  EXPECT_EQ(ReadSauce(small, 100, &record, &reason), SauceStatus::kNoRecord);
}

TEST(Sauce, AnyTailIsReadSafely) {
  // Pseudo-random tails, most with "SAUCE00" where a record starts, some
  // with "COMNT" where their count puts it.
  uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic, so the overflow wraps by definition. The shift drops the low bits,
    // which repeat after short periods in a generator of this kind.
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int records = 0;
  for (int round = 0; round < 3000; ++round) {
    // Lengths from 0 to 63 bytes more than kSauceTailSize: some are too short for a record, some
    // longer than the reader needs.
    std::string tail(next() % (kSauceTailSize + 64), '\0');
    for (char& c : tail) c = static_cast<char>(next() & 0xFF);
    // One tail in eight stays wholly random, and so do those too short for a record.
    if (tail.size() >= kSauceRecordSize && next() % 8 != 0) {
      size_t at = tail.size() - kSauceRecordSize;
      tail.replace(at, 7, "SAUCE00");
      if (next() % 4 != 0) tail.replace(at + 82, 8, "20261220");  // past the date check
      if (next() % 2 == 0) tail[at + 94] = 1;                     // Character, for the width check
      // Takes the random byte where the record keeps its comment count, so that "COMNT" lands
      // where the reader will look for it.
      size_t block = 5 + static_cast<unsigned char>(tail[at + 104]) * kSauceCommentLineSize;
      // The bound keeps at - block from wrapping around when the count asks for more bytes than
      // the tail has.
      if (next() % 2 == 0 && block <= at) tail.replace(at - block, 5, "COMNT");
      // The EOF byte, before the block or the record.
      size_t eof_after = next() % 2 == 0 ? block : 0;
      // Strictly less, since the Ctrl-Z needs a byte of its own before the block or record.
      if (next() % 4 != 0 && eof_after < at) tail[at - eof_after - 1] = kCtrlZ;
    }
    uint64_t more = next() % 100000;
    // Never less than the tail; in about a third of the rounds the tail is the whole file.
    uint64_t file_size = tail.size() + (next() % 3 == 0 ? 0 : more);
    SauceRecord record;
    std::string reason;
    switch (ReadSauce(tail, file_size, &record, &reason)) {
      case SauceStatus::kNoRecord: EXPECT_EQ(reason, "") << round; break;
      case SauceStatus::kBroken:
        EXPECT_TRUE(reason.starts_with("SAUCE record: ")) << round;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << round;
        break;
      case SauceStatus::kRecord:
        ++records;
        // The record's 128 bytes always follow the art, so a larger value would mean that the
        // subtraction in the reader went wrong.
        EXPECT_LE(record.art_size, file_size - kSauceRecordSize) << round;
        EXPECT_LE(record.title.size(), 35u) << round;
        // Comments are read all or none: a count that does not fit must leave the list empty, not
        // partly filled.
        EXPECT_TRUE(record.comments.empty() ||
                    record.comments.size() == static_cast<size_t>(record.comment_count))
            << round;
        break;
    }
  }
  EXPECT_GT(records, 100);  // the loop reached the deeper paths
}

TEST(Sauce, TypeNames) {
  // Data type 8 is the last with a name and 9 the first without; -1 and 255 lie outside on either
  // side. A file type has a name only under data type 1, so 80 under BinaryText gives none.
  const struct {
    int data_type, file_type;
    std::string_view data_name, file_name;
  } cases[] = {
      {0, 0, "None", ""},
      {1, 0, "Character", "ASCII"},
      {1, 1, "Character", "ANSi"},
      {1, 3, "Character", "RIP script"},
      {1, 8, "Character", "TundraDraw"},
      {1, 9, "Character", ""},
      {5, 80, "BinaryText", ""},
      {6, 0, "XBin", ""},
      {8, 0, "Executable", ""},
      {9, 0, "", ""},
      {-1, -1, "", ""},
      {255, 255, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SauceDataTypeName(c.data_type), c.data_name) << c.data_type;
    EXPECT_EQ(SauceFileTypeName(c.data_type, c.file_type), c.file_name)
        << c.data_type << "/" << c.file_type;
  }
}

TEST(Sauce, CharacterSizeOnlyFromTheTypesThatGiveIt) {
  // File type 1 under data types 0 and 6 shows that the number alone does not make a file ANSi.
  const struct {
    int data_type, file_type;
    int width, lines;
  } cases[] = {
      {1, 0, 80, 25}, {1, 1, 80, 25}, {1, 2, 80, 25}, {1, 4, 80, 25}, {1, 5, 80, 25},
      {1, 8, 80, 25}, {1, 3, 0, 0},   {1, 6, 0, 0},   {1, 7, 0, 0},   {1, 9, 0, 0},
      {0, 1, 0, 0},   {5, 40, 0, 0},  {6, 1, 0, 0},
  };
  for (const auto& c : cases) {
    // Filled by hand, not through ReadSauce, so that the helper is tested by itself; these four
    // fields are the ones it reads.
    SauceRecord record;
    record.data_type = c.data_type;
    record.file_type = c.file_type;
    record.tinfo1 = 80;
    record.tinfo2 = 25;
    TextSize size = CharacterSize(record);
    EXPECT_EQ(size.width, c.width) << c.data_type << "/" << c.file_type;
    EXPECT_EQ(size.lines, c.lines) << c.data_type << "/" << c.file_type;
  }
}

TEST(Sauce, FlagsMeanSomethingForTextFilesOnly) {
  // 0x13 is 10011 in binary: bit 0 turns ice colours on, bits 1 and 2 give 1 (eight pixels), bits
  // 3 and 4 give 2 (square). 0xE0 sets bits 5 to 7 only, which are not decoded.
  const struct {
    uint8_t data_type, flags;
    bool ice;
    LetterSpacing spacing;
    AspectRatio ratio;
  } cases[] = {
      {1, 0x00, false, LetterSpacing::kNone, AspectRatio::kNone},
      {1, 0x01, true, LetterSpacing::kNone, AspectRatio::kNone},
      {1, 0x02, false, LetterSpacing::kEightPixels, AspectRatio::kNone},
      {1, 0x04, false, LetterSpacing::kNinePixels, AspectRatio::kNone},
      {1, 0x06, false, LetterSpacing::kNone, AspectRatio::kNone},  // 11: invalid
      {1, 0x08, false, LetterSpacing::kNone, AspectRatio::kStretch},
      {1, 0x10, false, LetterSpacing::kNone, AspectRatio::kSquare},
      {1, 0x18, false, LetterSpacing::kNone, AspectRatio::kNone},  // 11: invalid
      {1, 0x13, true, LetterSpacing::kEightPixels, AspectRatio::kSquare},
      {1, 0xE0, false, LetterSpacing::kNone, AspectRatio::kNone},  // unused bits
      {5, 0x15, true, LetterSpacing::kNinePixels, AspectRatio::kSquare},
      {0, 0x15, false, LetterSpacing::kNone, AspectRatio::kNone},
      {6, 0x15, false, LetterSpacing::kNone, AspectRatio::kNone},
  };
  for (const auto& c : cases) {
    Fields f;
    f.data_type = c.data_type;
    f.flags = c.flags;
    Result r = ReadFields(f);
    std::string what =
        "data type " + std::to_string(c.data_type) + ", flags " + std::to_string(c.flags);
    ASSERT_EQ(r.status, SauceStatus::kRecord) << what;
    // The raw byte is kept for every data type, also where its decoded values stay off.
    EXPECT_EQ(r.record.flags, c.flags) << what;
    EXPECT_EQ(r.record.ice_colours, c.ice) << what;
    EXPECT_EQ(r.record.letter_spacing, c.spacing) << what;
    EXPECT_EQ(r.record.aspect_ratio, c.ratio) << what;
  }
}

TEST(Sauce, FontNamesImplyCellAndScreen) {
  // "IBM VGA" with eight-pixel spacing narrows from 9 to 8, while "IBM EGA" with nine-pixel
  // spacing stays at 8. "MIK" shows that the code page is text, not a number. "IBM VGAX" begins
  // like a known font but has no blank after it, so it counts as another font, with all sizes 0.
  const struct {
    std::string name;
    LetterSpacing spacing;
    FontFamily family;
    std::string code_page;
    int cell_width, cell_height, screen_rows;
  } cases[] = {
      {"IBM VGA", LetterSpacing::kNone, FontFamily::kVga, "", 9, 16, 25},
      {"IBM VGA", LetterSpacing::kEightPixels, FontFamily::kVga, "", 8, 16, 25},
      {"IBM VGA", LetterSpacing::kNinePixels, FontFamily::kVga, "", 9, 16, 25},
      {"IBM VGA 437", LetterSpacing::kNone, FontFamily::kVga, "437", 9, 16, 25},
      {"IBM VGA 850", LetterSpacing::kNone, FontFamily::kVga, "850", 9, 16, 25},
      {"IBM VGA50", LetterSpacing::kNone, FontFamily::kVga50, "", 9, 8, 50},
      {"IBM VGA50 865", LetterSpacing::kEightPixels, FontFamily::kVga50, "865", 8, 8, 50},
      {"IBM VGA25G", LetterSpacing::kNone, FontFamily::kVga25G, "", 8, 19, 25},
      {"IBM EGA", LetterSpacing::kNinePixels, FontFamily::kEga, "", 8, 14, 25},
      {"IBM EGA43", LetterSpacing::kNone, FontFamily::kEga43, "", 8, 8, 43},
      {"IBM EGA43 MIK", LetterSpacing::kNone, FontFamily::kEga43, "MIK", 8, 8, 43},
      {"IBM VGA ", LetterSpacing::kNone, FontFamily::kVga, "", 9, 16, 25},
      {"IBM VGAX", LetterSpacing::kNone, FontFamily::kOther, "", 0, 0, 0},
      {"IBM VG", LetterSpacing::kNone, FontFamily::kOther, "", 0, 0, 0},
      {"ibm vga", LetterSpacing::kNone, FontFamily::kOther, "", 0, 0, 0},
      {"Amiga Topaz 1", LetterSpacing::kNone, FontFamily::kOther, "", 0, 0, 0},
      {"", LetterSpacing::kNone, FontFamily::kNone, "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    FontInfo font = FontOf(c.name, c.spacing);
    EXPECT_EQ(font.family, c.family) << c.name;
    EXPECT_EQ(font.code_page, c.code_page) << c.name;
    EXPECT_EQ(font.cell_width, c.cell_width) << c.name;
    EXPECT_EQ(font.cell_height, c.cell_height) << c.name;
    EXPECT_EQ(font.screen_rows, c.screen_rows) << c.name;
  }
}

TEST(Sauce, InfoIsUtf8WithControlBytesEscaped) {
  Fields f;
  f.title = "\x1b[2JRed \x82t\xE9";  // a title that would clear the screen
  f.author = "\xC9\xCD\xBB";
  f.group = "";
  // The day has a blank for its zero, which the listing must show as 08.
  f.date = "199905 8";
  f.file_size = 1234;
  f.tinfo[1] = 0;  // no lines given
  f.comments = 2;
  // 01011 in binary: ice colours on, then 1 for eight pixels and 1 for stretch.
  f.flags = 0x0B;
  f.font = "IBM VGA 437";
  Result r = ReadFileEnd(ArtFile("art", f, CommentBlock({"tab\there", "\x7F\x01"})));
  ASSERT_EQ(r.status, SauceStatus::kRecord) << r.reason;
  // The whole text is compared, so the order of the lines counts as well, and the empty group must
  // leave no blank after its colon. There is no "lines" line, because the record gives 0.
  EXPECT_EQ(SauceInfo(r.record),
            "title: \\x1B[2JRed \u00E9t\u0398\n"
            "author: \u2554\u2550\u2557\n"
            "group:\n"
            "date: 1999-05-08\n"
            "file size: 1234\n"
            "art size: 3\n"
            "data type: Character\n"
            "file type: ANSi\n"
            "width: 80\n"
            "ice colours: on\n"
            "letter spacing: 8 pixels\n"
            "aspect ratio: stretch\n"
            "font: IBM VGA 437\n"
            "comment: tab\\x09here\n"
            "comment: \\x7F\\x01\n");
  // Raw, for a caller that converts the text itself; and a file that is no
  // text: no width or flags, numbers for types without a name.
  f = Fields();
  f.title = "\x1b!";
  f.date = "";
  // XBin has a name but its file type 7 has none, so the number is printed. The default width of
  // 80 is still in the record and must not show up.
  f.data_type = 6;
  f.file_type = 7;
  f.flags = 0x01;
  f.font = "";
  r = ReadFields(f);
  ASSERT_EQ(r.status, SauceStatus::kRecord) << r.reason;
  // A lambda without captures converts to the plain function pointer that SauceTextFilter is; one
  // with captures would not compile here.
  EXPECT_EQ(SauceInfo(r.record, [](std::string_view cp437) { return std::string(cp437); }),
            "title: \x1b!\n"
            "author: Jane Doe\n"
            "group: Korva\n"
            "date: none\n"
            "file size: 0\n"
            "art size: 3\n"
            "data type: XBin\n"
            "file type: 7\n");
}

#ifdef REAL_ART_DIR
namespace {

// The names of the real files whose row in SOURCES.md says sauce=yes or no.
std::map<std::string, bool> SauceColumn() {
  std::map<std::string, bool> has_sauce;
  std::istringstream table(ReadFileBytes(REAL_ART_DIR "/SOURCES.md"));
  std::string line;
  // Stays -1 until a row with a cell "sauce" is found; that row is the heading and is not taken as
  // data.
  int column = -1;
  while (std::getline(table, line)) {
    if (!line.starts_with('|')) continue;
    std::vector<std::string> cells;
    // Without its leading bar the row's first cell is the file name, at index 0.
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) {
      size_t begin = cell.find_first_not_of(' ');
      // A cell of blanks only has no first letter, so it becomes an empty string and is never cut
      // with npos.
      cells.push_back(begin == std::string::npos
                          ? ""
                          : cell.substr(begin, cell.find_last_not_of(' ') + 1 - begin));
    }
    if (column < 0) {
      for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == "sauce") column = static_cast<int>(i);
    } else if (static_cast<size_t>(column) < cells.size() &&
               (cells[column] == "yes" || cells[column] == "no")) {
      // Rows with neither yes nor no, such as the dashes below the heading, do not get here.
      has_sauce[cells[0]] = cells[column] == "yes";
    }
  }
  return has_sauce;
}

}  // namespace

TEST(Sauce, RealArtRecordsReadWhereTheTableSaysTheyAre) {
  REAL_ART_FILES_OR_SKIP(files);
  std::map<std::string, bool> has_sauce = SauceColumn();
  // With an empty table the loop below would skip each file and check nothing.
  ASSERT_FALSE(has_sauce.empty()) << "no sauce column in SOURCES.md";
  int records = 0;
  for (const std::string& path : files) {
    std::string name = std::filesystem::path(path).filename().string();
    auto row = has_sauce.find(name);
    // Files that the table does not list with yes or no are passed over.
    if (row == has_sauce.end()) continue;
    std::string file = ReadFileBytes(path);
    Result r = ReadFileEnd(file);
    if (!row->second) {
      EXPECT_EQ(r.status, SauceStatus::kNoRecord) << name;
      continue;
    }
    ++records;
    ASSERT_EQ(r.status, SauceStatus::kRecord) << name << ": " << r.reason;
    const SauceRecord& s = r.record;
    // An ASSERT, because the next line uses the value as an index.
    ASSERT_LT(s.art_size, file.size()) << name;
    EXPECT_EQ(file[s.art_size], kCtrlZ) << name;
    // Stricter than the reader, which accepts a wrong count: in these files each counted line must
    // have been read.
    EXPECT_EQ(s.comments.size(), static_cast<size_t>(s.comment_count)) << name;
    // Unsigned, so that code page 437 bytes from 0x80 up do not compare as negative numbers.
    for (unsigned char c : s.title + s.author + s.group + s.font)
      EXPECT_GE(c, 0x20) << name << ": a control byte in a text field";
  }
  EXPECT_GT(records, 0);
  // A few records in full, with what the tools that wrote them left.
  const struct {
    // The row with 0 for width and lines must still read as a record, so its file type is one that
    // gives no size; its date has a blank for a zero and is compared as written.
    std::string name, title, font, date;
    int width, lines;
    size_t comments;
  } known[] = {
      {"xero__text0wnz__LORDJAZZ.ans", "Font Drawing", "IBM VGA", "20251121", 80, 187, 1},
      {"xero__text0wnz__x0-defcon25.ans", "defcon26", "IBM VGA", "20170111", 80, 132, 6},
      {"mkrueger__icy_tools__SVX-GAME.VII.ans", "Pic Tutorial", "", "199905 8", 0, 0, 0},
      {"blocktronics__moebius__anst-moebius.ans", "Moebius", "Amiga Topaz 2+", "20200514", 80, 43,
       0},
  };
  for (const auto& k : known) {
    std::string file = ReadFileBytes(REAL_ART_DIR "/" + k.name);
    // Without bytes to read the row is skipped, so a directory that lacks one of these files does
    // not fail the test.
    if (file.empty()) continue;
    Result r = ReadFileEnd(file);
    ASSERT_EQ(r.status, SauceStatus::kRecord) << k.name;
    EXPECT_EQ(r.record.title, k.title) << k.name;
    EXPECT_EQ(r.record.font, k.font) << k.name;
    EXPECT_EQ(r.record.date, k.date) << k.name;
    EXPECT_EQ(CharacterSize(r.record).width, k.width) << k.name;
    EXPECT_EQ(CharacterSize(r.record).lines, k.lines) << k.name;
    EXPECT_EQ(r.record.comments.size(), k.comments) << k.name;
  }
}
#endif
