/*
 * Maps keyword names to numbers, and numbers to codes and back, all from one table. While
 * compiling, the table is turned into a hash index, and the build stops if two spellings share a
 * slot. Names are looked up through that index, codes are found by scanning the table, and a
 * number reads its entry directly. Nothing here changes at run time, so the functions may be
 * called in any order.
 */
#include "vocab/keyword_table.h"

#include <cstdint>

#include "base/ascii.h"

namespace {

// An entry's place in the table is its number less one, so moving an entry breaks kUp, kGotoXY and
// the other constants of the header. The views point at string literals, so those handed to
// callers stay valid for the whole run.
struct Keyword {
  std::string_view spelling;
  std::string_view code;  // display code, or ANSI sequence with empty arguments
};

using namespace std::string_view_literals;

// Ctrl-F letters are consecutive from "A", Ctrl-K letters too, except that
// Ctrl-K "W" belongs to no keyword.
// clang-format off
constexpr Keyword kKeywordTable[kKeywordCount] = {
    {"PAUSE"sv, "\x01"sv},      {"ABORTOFF"sv, "\x02"sv},   {"ABORTON"sv, "\x03"sv},
    {"MOREON"sv, "\x04"sv},     {"MOREOFF"sv, "\x05"sv},    {"BELL"sv, "\x07"sv},
    {"CLS"sv, "\x0c"sv},        {"USERNAME"sv, "\x06" "A"sv}, {"CITYSTAT"sv, "\x06" "B"sv},
    {"PASSWORD"sv, "\x06" "C"sv}, {"BUSPHONE"sv, "\x06" "D"sv}, {"HOMPHONE"sv, "\x06" "E"sv},
    {"LASTDATE"sv, "\x06" "F"sv}, {"LASTTIME"sv, "\x06" "G"sv}, {"AFLAGS"sv, "\x06" "H"sv},
    {"BFLAGS"sv, "\x06" "I"sv},  {"CFLAGS"sv, "\x06" "J"sv},  {"DFLAGS"sv, "\x06" "K"sv},
    {"CREDIT"sv, "\x06" "L"sv},  {"POSTS"sv, "\x06" "M"sv},   {"MESSREAD"sv, "\x06" "N"sv},
    {"SECLVL"sv, "\x06" "O"sv},  {"LOGONS"sv, "\x06" "P"sv},  {"UPLOADS"sv, "\x06" "Q"sv},
    {"UPLDK"sv, "\x06" "R"sv},   {"DNLOADS"sv, "\x06" "S"sv}, {"DNLDK"sv, "\x06" "T"sv},
    {"ELAPTIME"sv, "\x06" "U"sv}, {"SCNLGTH"sv, "\x06" "V"sv}, {"FNAME"sv, "\x06" "W"sv},
    {"ANSI"sv, "\x06" "X"sv},    {"MORE"sv, "\x06" "Y"sv},    {"SCNCLR"sv, "\x06" "Z"sv},
    {"FSEDIT"sv, "\x06" "1"sv},  {"CALLS"sv, "\x0b" "A"sv},   {"LASTCALL"sv, "\x0b" "B"sv},
    {"ACTMESS"sv, "\x0b" "C"sv}, {"LOWMESS"sv, "\x0b" "D"sv}, {"HIGHMESS"sv, "\x0b" "E"sv},
    {"PAGES"sv, "\x0b" "F"sv},   {"FULLDOW"sv, "\x0b" "G"sv}, {"NOUSERS"sv, "\x0b" "H"sv},
    {"TIME24"sv, "\x0b" "I"sv},  {"DATE"sv, "\x0b" "J"sv},    {"CONMIN"sv, "\x0b" "K"sv},
    {"CONSEC"sv, "\x0b" "L"sv},  {"MINUSED"sv, "\x0b" "M"sv}, {"SECUSED"sv, "\x0b" "N"sv},
    {"MINREM"sv, "\x0b" "O"sv},  {"SECREM"sv, "\x0b" "P"sv},  {"TIMELIM"sv, "\x0b" "Q"sv},
    {"BAUD"sv, "\x0b" "R"sv},    {"ABDOW"sv, "\x0b" "S"sv},   {"DNLIMIT"sv, "\x0b" "T"sv},
    {"TILEVENT"sv, "\x0b" "U"sv}, {"TIMEVENT"sv, "\x0b" "V"sv}, {"TERMINAT"sv, "\x0b" "X"sv},
    // 58..89
    {"CLRSCN"sv, "\x1b[2J"sv},   {"SAVECSR"sv, "\x1b[s"sv},   {"RESTCSR"sv, "\x1b[u"sv},
    {"UP"sv, "\x1b[A"sv},        {"DOWN"sv, "\x1b[B"sv},      {"RIGHT"sv, "\x1b[C"sv},
    {"LEFT"sv, "\x1b[D"sv},      {"HOME"sv, "\x1b[H"sv},      {"BLINK"sv, "\x1b[5m"sv},
    {"REVERSE"sv, "\x1b[7m"sv},  {"NORMAL"sv, "\x1b[m"sv},    {"GOTOXY"sv, "\x1b[;H"sv},
    {"RED"sv, "\x1b[31m"sv},     {"YELLOW"sv, "\x1b[33m"sv},  {"MAGENTA"sv, "\x1b[35m"sv},
    {"WHITE"sv, "\x1b[37m"sv},   {"BLACK"sv, "\x1b[30m"sv},   {"GREEN"sv, "\x1b[32m"sv},
    {"BLUE"sv, "\x1b[34m"sv},    {"CYAN"sv, "\x1b[36m"sv},    {"REDBK"sv, "\x1b[41m"sv},
    {"YELLOWBK"sv, "\x1b[43m"sv}, {"MAGENTBK"sv, "\x1b[45m"sv}, {"WHITEBK"sv, "\x1b[47m"sv},
    {"BLACKBK"sv, "\x1b[40m"sv}, {"GREENBK"sv, "\x1b[42m"sv}, {"BLUEBK"sv, "\x1b[44m"sv},
    {"CYANBK"sv, "\x1b[46m"sv},  {"CLREOL"sv, "\x1b[K"sv},    {"HIGH"sv, "\x1b[1m"sv},
    {"RESET"sv, "\x1b[0m"sv},    {"INCLUDE"sv, ""sv},
};
// clang-format on

}  // namespace

std::string_view KeywordSpelling(int number) {
  if (number < 1 || number > kKeywordCount) return {};
  return kKeywordTable[number - 1].spelling;
}

namespace {

// Every token is looked up, so the lookup is a hash of the name's bytes, at
// most 8, packed into one word. Spellings are unique, so the table's order,
// display codes first, needs no keeping here.
// A name that is not the keyword in its slot is no keyword, so that a lookup
// reads one slot.
constexpr size_t kMaxSpelling = 8;

constexpr uint64_t Packed(std::string_view name) {
  uint64_t word = 0;
  // Going from the last byte to the first leaves the first lowest: "UP" gives 0x50, then 0x5055. A
  // ninth byte would push the end of the name out of the word.
  for (size_t i = name.size(); i-- > 0;) word = word << 8 | static_cast<unsigned char>(name[i]);
  return word;
}

// Built by the compiler, so that a lookup needs no test of whether it is
// built yet.
constexpr KeywordIndex MakeIndex() {
  KeywordIndex index = {};
  for (int n = 1; n <= kKeywordCount; ++n) {
    const Keyword& keyword = kKeywordTable[n - 1];
    KeywordSlot& slot =
        index.slots[KeywordSlotOf(Packed(keyword.spelling), keyword.spelling.size())];
    slot.packed = Packed(keyword.spelling);
    slot.size = static_cast<uint8_t>(keyword.spelling.size());
    slot.number = static_cast<uint8_t>(n);
    // Codes are stored at n, not n - 1, so that row 0 stays empty for WideCode(0). The bytes past
    // a code stay zero.
    for (size_t i = 0; i < keyword.code.size(); ++i) index.code[n][i] = keyword.code[i];
    index.code_size[n] = static_cast<uint8_t>(keyword.code.size());
  }
  return index;
}

constexpr bool EverySlotHoldsOne() {
  KeywordIndex index = MakeIndex();
  for (int n = 1; n <= kKeywordCount; ++n) {
    std::string_view spelling = kKeywordTable[n - 1].spelling;
    // If two keywords share a slot, MakeIndex leaves the later one in it, so the earlier one fails
    // here.
    if (index.slots[KeywordSlotOf(Packed(spelling), spelling.size())].number != n) return false;
  }
  return true;
}
static_assert(EverySlotHoldsOne(), "the hash multiplier must give every keyword a slot of its own");

}  // namespace

// The header's extern declaration gives this constant external linkage, which constexpr alone
// would not; the inline FindPackedKeyword and WideCode need it wherever they are used.
constexpr KeywordIndex kKeywordIndex = MakeIndex();

int FindKeyword(std::string_view name) {
  // Names must come upper-cased: "red" falls in the slot of "RED", but its bytes differ from those
  // stored, so it gives 0.
  if (name.empty() || name.size() > kMaxSpelling) return 0;
  return FindPackedKeyword(Packed(name), name.size());
}

std::string_view KeywordCode(int number) {
  if (!IsDisplayKeyword(number)) return {};
  return kKeywordTable[number - 1].code;
}

int FindLetterCode(char code, char letter) {
  letter = UpperCaseByte(letter);
  for (int n = 1; n <= kLastDisplayKeyword; ++n) {
    std::string_view c = kKeywordTable[n - 1].code;
    // The size test keeps c[1] off the one-byte codes. Ctrl-F with "b" stops at 9, CITYSTAT;
    // Ctrl-K with "w" runs to the end and gives 0.
    if (c.size() == 2 && c[0] == code && c[1] == letter) return n;
  }
  return 0;
}

int FindSingleByteCode(char byte) {
  for (int n = 1; n <= kLastDisplayKeyword; ++n) {
    std::string_view c = kKeywordTable[n - 1].code;
    // Without the size test, Ctrl-F would match the first byte of USERNAME's code and return 8.
    if (c.size() == 1 && c[0] == byte) return n;
  }
  return 0;
}

std::string_view AnsiCode(int number) {
  // GOTOXY, 69, gives ESC "[;H"; INCLUDE, 89, lies outside the range and gives an empty view, as a
  // display code does.
  if (!IsAnsiKeyword(number)) return {};
  return kKeywordTable[number - 1].code;
}
