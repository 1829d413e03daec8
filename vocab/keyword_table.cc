#include "vocab/keyword_table.h"

#include <cstdint>

#include "base/ascii.h"

namespace {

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
constexpr size_t kMaxSpelling = 8;
// The multiplier is one under which no two keywords share a slot, so that a
// lookup reads the one slot of its name: a name that is not the keyword
// there is no keyword.
constexpr int kHashBits = 9;
constexpr uint64_t kHashMultiplier = 0xe43223e68c29b507u;

constexpr uint64_t Packed(std::string_view name) {
  uint64_t word = 0;
  for (size_t i = name.size(); i-- > 0;) word = word << 8 | static_cast<unsigned char>(name[i]);
  return word;
}

constexpr size_t kSlots = size_t{1} << kHashBits;

constexpr size_t SlotOf(uint64_t packed, size_t size) {
  return static_cast<size_t>(((packed + size) * kHashMultiplier) >> (64 - kHashBits));
}

struct Slot {
  uint64_t packed = 0;
  uint8_t size = 0;  // 0: an empty slot
  uint8_t number = 0;
};

// Built by the compiler, so that a lookup needs no test of whether it is
// built yet.
struct KeywordIndex {
  Slot slots[kSlots] = {};
  bool shared = false;  // two keywords hash to one slot
  // Each keyword's code with kSlack bytes past it, for wide copies; 0 has
  // none.
  char code[kKeywordCount + 1][2 * kSlack] = {};
  uint8_t code_size[kKeywordCount + 1] = {};

  constexpr KeywordIndex() {
    for (int n = 1; n <= kKeywordCount; ++n) {
      const Keyword& keyword = kKeywordTable[n - 1];
      Slot& slot = slots[SlotOf(Packed(keyword.spelling), keyword.spelling.size())];
      if (slot.size != 0) shared = true;
      slot.packed = Packed(keyword.spelling);
      slot.size = static_cast<uint8_t>(keyword.spelling.size());
      slot.number = static_cast<uint8_t>(n);
      for (size_t i = 0; i < keyword.code.size(); ++i) code[n][i] = keyword.code[i];
      code_size[n] = static_cast<uint8_t>(keyword.code.size());
    }
  }
};

constexpr KeywordIndex kIndex;
static_assert(!kIndex.shared, "the hash multiplier must give every keyword a slot of its own");

}  // namespace

int FindKeyword(std::string_view name) {
  if (name.empty() || name.size() > kMaxSpelling) return 0;
  return FindPackedKeyword(Packed(name), name.size());
}

int FindPackedKeyword(uint64_t packed, size_t size) {
  const Slot& slot = kIndex.slots[SlotOf(packed, size)];
  return slot.packed == packed && slot.size == size ? slot.number : 0;
}

std::string_view WideCode(int number) {
  return std::string_view(kIndex.code[number], kIndex.code_size[number]);
}

std::string_view KeywordCode(int number) {
  if (!IsDisplayKeyword(number)) return {};
  return kKeywordTable[number - 1].code;
}

int FindLetterCode(char code, char letter) {
  letter = UpperCaseByte(letter);
  for (int n = 1; n <= kLastDisplayKeyword; ++n) {
    std::string_view c = kKeywordTable[n - 1].code;
    if (c.size() == 2 && c[0] == code && c[1] == letter) return n;
  }
  return 0;
}

int FindSingleByteCode(char byte) {
  for (int n = 1; n <= kLastDisplayKeyword; ++n) {
    std::string_view c = kKeywordTable[n - 1].code;
    if (c.size() == 1 && c[0] == byte) return n;
  }
  return 0;
}

std::string_view AnsiCode(int number) {
  if (!IsAnsiKeyword(number)) return {};
  return kKeywordTable[number - 1].code;
}
