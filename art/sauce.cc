/*
 * Decodes the metadata record that closes a display file and turns its values into names, sizes,
 * listings and a heading line. ReadSauce cuts fixed fields out of the last 128 bytes, checks width
 * and date, then looks backwards for the comment block and the EOF byte, whose place gives the
 * size of the art. A table of file types decides which ones carry a width and lines, and the width
 * check, the type names and CharacterSize share it. The other public functions work from the
 * values they are given and keep no state between calls.
 */
#include "art/sauce.h"

#include <stdio.h>

#include <iterator>

#include "art/cp437.h"
#include "base/ascii.h"
#include "vocab/control_bytes.h"

namespace {

constexpr std::string_view kCommentId = "COMNT";
// Wider than any screen a viewer could show; a bigger number is a field
// some tool left unset or filled with something else.
constexpr int kMaxWidth = 1000;

// Where the fields lie in the record.
constexpr size_t kTitleAt = 7, kTitleSize = 35;
// The fields follow one another without a gap: 7 + 35 is 42, the four TInfo words fill 96 to 103,
// and 106 + 22 is 128, the size of the record. A change to one offset or size must keep that sum.
constexpr size_t kAuthorAt = 42, kAuthorSize = 20;
constexpr size_t kGroupAt = 62, kGroupSize = 20;
constexpr size_t kDateAt = 82, kDateSize = 8;
constexpr size_t kFileSizeAt = 90;
constexpr size_t kDataTypeAt = 94;
constexpr size_t kFileTypeAt = 95;
constexpr size_t kTInfoAt = 96;
constexpr size_t kCommentsAt = 104;
constexpr size_t kFlagsAt = 105;
constexpr size_t kFontAt = 106, kFontSize = 22;

// Indexed by the DataType byte, so the order is fixed: kSauceCharacter (1) and kSauceBinaryText
// (5) must match the entries here.
constexpr std::string_view kDataTypeNames[] = {
    "None", "Character", "Bitmap", "Vector", "Audio", "BinaryText", "XBin", "Archive", "Executable",
};

struct CharacterType {
  std::string_view name;
  bool gives_size;  // TInfo1 and TInfo2 are width and lines
};
// RIP scripts give their size in pixels; HTML and source code have none.
constexpr CharacterType kCharacterTypes[] = {
    {"ASCII", true},       {"ANSi", true},    {"ANSiMation", true},
    {"RIP script", false}, {"PCBoard", true}, {"Avatar", true},
    {"HTML", false},       {"Source", false}, {"TundraDraw", true},
};

// The file type of a Character file; none for other data types and for
// numbers with no meaning.
const CharacterType* CharacterTypeOf(int data_type, int file_type) {
  // Both bounds are tested because the public functions pass on whatever number they are given; -1
  // and 9 alike give null.
  if (data_type != kSauceCharacter || file_type < 0 ||
      file_type >= static_cast<int>(std::size(kCharacterTypes)))
    return nullptr;
  return &kCharacterTypes[file_type];
}

struct Font {
  std::string_view name;
  FontFamily family;
  int cell_width, cell_height, screen_rows;
};
// The order of the rows does not matter: FontOf accepts a row only where its name ends or a blank
// follows, so no row can shadow another.
constexpr Font kFonts[] = {
    {"IBM VGA", FontFamily::kVga, 9, 16, 25},       {"IBM VGA50", FontFamily::kVga50, 9, 8, 50},
    {"IBM VGA25G", FontFamily::kVga25G, 8, 19, 25}, {"IBM EGA", FontFamily::kEga, 8, 14, 25},
    {"IBM EGA43", FontFamily::kEga43, 8, 8, 43},
};

// Tools pad text with blanks or, writing C strings, with NULs.
std::string TrimmedText(std::string_view bytes) {
  // The length 2 is given because a C string would end at the NUL. Leading blanks and NULs between
  // letters stay.
  size_t end = bytes.find_last_not_of(std::string_view(" \0", 2));
  return std::string(bytes.substr(0, end + 1));  // npos + 1 is 0: all blank
}

uint32_t LittleEndian(std::string_view record, size_t at, size_t size) {
  uint32_t value = 0;
  // Goes from the last byte to the first: 34 12 gives 0x12, then 0x1234. The cast keeps bytes from
  // 0x80 up from being sign-extended over the rest.
  for (size_t k = size; k-- > 0;) value = value << 8 | static_cast<unsigned char>(record[at + k]);
  return value;
}

uint16_t TInfo(std::string_view record, int n) {
  return static_cast<uint16_t>(LittleEndian(record, kTInfoAt + 2 * static_cast<size_t>(n), 2));
}

// A field of the date: digits, of which the leading ones may be blanks that
// stand for zeros; -1 for anything else.
int DateField(std::string_view text) {
  int value = 0;
  bool digit_seen = false;
  for (char c : text) {
    if (IsDigit(c)) {
      value = value * 10 + (c - '0');
      digit_seen = true;
    } else if (c == ' ' && !digit_seen) {
      // " 8" gives 0, then 8; in "1 " the blank comes after a digit and the field is refused.
      value *= 10;
    } else {
      return -1;
    }
  }
  return value;
}

bool IsCalendarDay(int year, int month, int day) {
  static const int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it serves as an index, and the -1 of DateField falls out here too.
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDaysIn[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Reads the date into `record`; false when it is neither a day nor blank.
bool ReadDate(SauceRecord* record) {
  const std::string& date = record->date;
  // A blank date leaves year, month and day at 0, which is how SauceInfo and SauceByline tell that
  // there is none.
  if (date.find_first_not_of(std::string_view(" 0\0", 3)) == std::string::npos) return true;
  int year = DateField(std::string_view(date).substr(0, 4));
  int month = DateField(std::string_view(date).substr(4, 2));
  int day = DateField(std::string_view(date).substr(6, 2));
  if (!IsCalendarDay(year, month, day)) return false;
  record->year = year;
  record->month = month;
  record->day = day;
  return true;
}

void DecodeFlags(SauceRecord* record) {
  if (record->data_type != kSauceCharacter && record->data_type != kSauceBinaryText) return;
  record->ice_colours = (record->flags & 1) != 0;
  static const LetterSpacing kSpacings[] = {LetterSpacing::kNone, LetterSpacing::kEightPixels,
                                            LetterSpacing::kNinePixels, LetterSpacing::kNone};
  static const AspectRatio kRatios[] = {AspectRatio::kNone, AspectRatio::kStretch,
                                        AspectRatio::kSquare, AspectRatio::kNone};
  // Flags 0x15 are 10101 in binary: bit 0 is set, bits 1 and 2 give 2 (nine pixels), bits 3 and 4
  // give 2 (square). The mask yields 0 to 3, so each table needs four entries.
  record->letter_spacing = kSpacings[(record->flags >> 1) & 3];
  record->aspect_ratio = kRatios[(record->flags >> 3) & 3];
}

// The comment lines, when "COMNT" stands where the count puts it in the
// `before` bytes that precede the record; returns where the block starts
// (the record's own start without one).
size_t ReadComments(std::string_view before, SauceRecord* record) {
  size_t lines = static_cast<size_t>(record->comment_count);
  size_t size = kCommentId.size() + lines * kSauceCommentLineSize;
  // Tested before the subtraction below, which would otherwise wrap around. Two lines need 5 + 2 *
  // 64 = 133 bytes.
  if (lines == 0 || size > before.size()) return before.size();
  size_t start = before.size() - size;
  if (before.substr(start, kCommentId.size()) != kCommentId) return before.size();
  for (size_t i = 0; i < lines; ++i) {
    size_t at = start + kCommentId.size() + i * kSauceCommentLineSize;
    record->comments.push_back(TrimmedText(before.substr(at, kSauceCommentLineSize)));
  }
  return start;
}

// Where the EOF byte before the record lies: just before its comment block
// (`block_at`, the record's own start `record_at` without one), or, where
// the comment count is wrong, before a block of another count; false when
// there is none. See note [no EOF byte] in the header.
bool FindEofByte(std::string_view tail, size_t record_at, size_t block_at, size_t* eof_at) {
  if (block_at > 0 && tail[block_at - 1] == kCtrlZ) {
    *eof_at = block_at - 1;
    return true;
  }
  if (block_at != record_at) return false;
  // With two lines written but one counted, ReadComments looks 69 bytes before the record and
  // finds no id; here the second turn looks 133 bytes before it and does.
  for (size_t lines = 1; lines <= kSauceMaxComments; ++lines) {
    size_t size = kCommentId.size() + lines * kSauceCommentLineSize;
    // The 1 is the Ctrl-Z itself, which keeps start - 1 in range; a longer block would not fit
    // either, so the search ends.
    if (size + 1 > record_at) break;
    size_t start = record_at - size;
    if (tail.substr(start, kCommentId.size()) == kCommentId && tail[start - 1] == kCtrlZ) {
      *eof_at = start - 1;
      return true;
    }
  }
  return false;
}

SauceStatus Broken(std::string_view what, std::string* reason) {
  *reason = "SAUCE record: ";
  *reason += what;
  return SauceStatus::kBroken;
}

std::string Padded(int number, size_t digits) {
  std::string text = std::to_string(number);
  return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

void AddLine(std::string_view key, std::string_view value, std::string* out) {
  *out += key;
  *out += ':';
  if (!value.empty()) {
    *out += ' ';
    *out += value;
  }
  *out += '\n';
}

std::string NameOrNumber(std::string_view name, int number) {
  return name.empty() ? std::to_string(number) : std::string(name);
}

}  // namespace

SauceStatus ReadSauce(std::string_view tail, uint64_t file_size, SauceRecord* record,
                      std::string* reason) {
  // Bytes beyond the file's size are no part of it.
  if (tail.size() > file_size) tail.remove_prefix(tail.size() - static_cast<size_t>(file_size));
  if (tail.size() < kSauceRecordSize) return SauceStatus::kNoRecord;
  size_t record_at = tail.size() - kSauceRecordSize;
  std::string_view bytes = tail.substr(record_at);
  if (!bytes.starts_with(kSauceId)) return SauceStatus::kNoRecord;

  // Filled as a local, so *record stays as it was on every return but the last.
  SauceRecord r;
  r.title = TrimmedText(bytes.substr(kTitleAt, kTitleSize));
  r.author = TrimmedText(bytes.substr(kAuthorAt, kAuthorSize));
  r.group = TrimmedText(bytes.substr(kGroupAt, kGroupSize));
  r.date = std::string(bytes.substr(kDateAt, kDateSize));
  r.file_size = LittleEndian(bytes, kFileSizeAt, 4);
  // Through unsigned char, so that a byte of 255 reads as 255 and not as -1 where char is signed.
  r.data_type = static_cast<unsigned char>(bytes[kDataTypeAt]);
  r.file_type = static_cast<unsigned char>(bytes[kFileTypeAt]);
  r.tinfo1 = TInfo(bytes, 0);
  r.tinfo2 = TInfo(bytes, 1);
  r.tinfo3 = TInfo(bytes, 2);
  r.tinfo4 = TInfo(bytes, 3);
  r.comment_count = static_cast<unsigned char>(bytes[kCommentsAt]);
  r.flags = static_cast<uint8_t>(bytes[kFlagsAt]);
  DecodeFlags(&r);
  std::string_view font = bytes.substr(kFontAt, kFontSize);
  // Cut at the first NUL before trimming, since bytes after it may be leftovers; with no NUL, find
  // gives npos and the whole field is taken.
  r.font = TrimmedText(font.substr(0, font.find('\0')));

  const CharacterType* type = CharacterTypeOf(r.data_type, r.file_type);
  if (type && type->gives_size && (r.tinfo1 == 0 || r.tinfo1 > kMaxWidth))
    return Broken("width " + std::to_string(r.tinfo1), reason);
  if (!ReadDate(&r)) return Broken("date " + Cp437ToEscapedUtf8(r.date) + " is no date", reason);

  size_t block_at = ReadComments(tail.substr(0, record_at), &r);
  size_t eof_at;
  if (!FindEofByte(tail, record_at, block_at, &eof_at)) return SauceStatus::kNoRecord;
  // Counted back from the file's end, because tail may begin in mid-file: with 50000 bytes of art
  // and the longest comment block, the file has 66454 bytes, the tail 16454 and eof_at is 0, which
  // gives 50000.
  r.art_size = file_size - (tail.size() - eof_at);
  *record = std::move(r);
  return SauceStatus::kRecord;
}

std::string_view SauceDataTypeName(int data_type) {
  if (data_type < 0 || data_type >= static_cast<int>(std::size(kDataTypeNames))) return {};
  return kDataTypeNames[data_type];
}

std::string_view SauceFileTypeName(int data_type, int file_type) {
  const CharacterType* type = CharacterTypeOf(data_type, file_type);
  return type ? type->name : std::string_view();
}

TextSize CharacterSize(const SauceRecord& record) {
  const CharacterType* type = CharacterTypeOf(record.data_type, record.file_type);
  if (!type || !type->gives_size) return {};
  return {record.tinfo1, record.tinfo2};
}

FontInfo FontOf(std::string_view font_name, LetterSpacing spacing) {
  FontInfo info;
  if (font_name.empty()) return info;
  info.family = FontFamily::kOther;
  for (const Font& font : kFonts) {
    // "IBM VGA50" is a font of its own, not "IBM VGA" in code page 50.
    if (!font_name.starts_with(font.name)) continue;
    std::string_view rest = font_name.substr(font.name.size());
    // "IBM VGA50 865" passes the VGA row's prefix test with the rest "50 865" and is refused here;
    // the VGA50 row leaves " 865".
    if (!rest.empty() && rest[0] != ' ') continue;
    size_t code_page_at = rest.find_first_not_of(' ');
    if (code_page_at != std::string_view::npos) info.code_page = rest.substr(code_page_at);
    info.family = font.family;
    // Only eight-pixel spacing changes a width; nine-pixel spacing does not widen a font whose
    // cell is 8.
    info.cell_width = spacing == LetterSpacing::kEightPixels ? 8 : font.cell_width;
    info.cell_height = font.cell_height;
    info.screen_rows = font.screen_rows;
    return info;
  }
  return info;
}

std::string Cp437ToEscapedUtf8(std::string_view cp437) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned loop variable keeps c >> 4 within 0 to 15 and makes the range test right for
  // bytes from 0x80 up.
  for (unsigned char c : cp437) {
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      AppendUtf8(Cp437Character(c), &out);
    }
  }
  return out;
}

std::string SauceInfo(const SauceRecord& record, SauceTextFilter filter) {
  std::string out;
  AddLine("title", filter(record.title), &out);
  AddLine("author", filter(record.author), &out);
  AddLine("group", filter(record.group), &out);
  AddLine("date",
          record.year == 0 ? std::string("none")
                           : Padded(record.year, 4) + "-" + Padded(record.month, 2) + "-" +
                                 Padded(record.day, 2),
          &out);
  AddLine("file size", std::to_string(record.file_size), &out);
  AddLine("art size", std::to_string(record.art_size), &out);
  AddLine("data type", NameOrNumber(SauceDataTypeName(record.data_type), record.data_type), &out);
  AddLine("file type",
          NameOrNumber(SauceFileTypeName(record.data_type, record.file_type), record.file_type),
          &out);
  TextSize size = CharacterSize(record);
  if (size.width > 0) AddLine("width", std::to_string(size.width), &out);
  if (size.lines > 0) AddLine("lines", std::to_string(size.lines), &out);
  if (record.data_type == kSauceCharacter || record.data_type == kSauceBinaryText) {
    // Indexed by the enum values, so the order must follow LetterSpacing and AspectRatio.
    static const std::string_view kSpacings[] = {"none", "8 pixels", "9 pixels"};
    static const std::string_view kRatios[] = {"none", "stretch", "square pixels"};
    AddLine("ice colours", record.ice_colours ? "on" : "off", &out);
    AddLine("letter spacing", kSpacings[static_cast<int>(record.letter_spacing)], &out);
    AddLine("aspect ratio", kRatios[static_cast<int>(record.aspect_ratio)], &out);
  }
  if (!record.font.empty()) AddLine("font", filter(record.font), &out);
  for (const std::string& comment : record.comments) AddLine("comment", filter(comment), &out);
  return out;
}

std::string SauceByline(const SauceRecord& record) {
  std::string line;
  // Skips empty parts, and puts the comma only after something: with no title the line starts "by
  // Jane Doe".
  auto add = [&](std::string_view prefix, const std::string& text) {
    if (text.empty()) return;
    if (!line.empty()) line += ", ";
    line += prefix;
    line += text;
  };
  add("", Cp437ToEscapedUtf8(record.title));
  add("by ", Cp437ToEscapedUtf8(record.author));
  add("", Cp437ToEscapedUtf8(record.group));
  if (record.year != 0) {
    char date[16];
    snprintf(date, sizeof date, "%04d-%02d-%02d", record.year, record.month, record.day);
    add("", date);
  }
  return line;
}
