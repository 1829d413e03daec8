#include "vocab/keyword_table.h"

namespace {

struct Keyword {
  const char* spelling;
  std::string_view code;  // display code, or ANSI sequence with empty arguments
};

using namespace std::string_view_literals;

// Ctrl-F letters are consecutive from "A", Ctrl-K letters too, except that
// Ctrl-K "W" belongs to no keyword.
const Keyword kKeywordTable[kKeywordCount] = {
    {"PAUSE", "\x01"sv},      {"ABORTOFF", "\x02"sv},   {"ABORTON", "\x03"sv},
    {"MOREON", "\x04"sv},     {"MOREOFF", "\x05"sv},    {"BELL", "\x07"sv},
    {"CLS", "\x0c"sv},        {"USERNAME", "\x06" "A"sv}, {"CITYSTAT", "\x06" "B"sv},
    {"PASSWORD", "\x06" "C"sv}, {"BUSPHONE", "\x06" "D"sv}, {"HOMPHONE", "\x06" "E"sv},
    {"LASTDATE", "\x06" "F"sv}, {"LASTTIME", "\x06" "G"sv}, {"AFLAGS", "\x06" "H"sv},
    {"BFLAGS", "\x06" "I"sv},  {"CFLAGS", "\x06" "J"sv},  {"DFLAGS", "\x06" "K"sv},
    {"CREDIT", "\x06" "L"sv},  {"POSTS", "\x06" "M"sv},   {"MESSREAD", "\x06" "N"sv},
    {"SECLVL", "\x06" "O"sv},  {"LOGONS", "\x06" "P"sv},  {"UPLOADS", "\x06" "Q"sv},
    {"UPLDK", "\x06" "R"sv},   {"DNLOADS", "\x06" "S"sv}, {"DNLDK", "\x06" "T"sv},
    {"ELAPTIME", "\x06" "U"sv}, {"SCNLGTH", "\x06" "V"sv}, {"FNAME", "\x06" "W"sv},
    {"ANSI", "\x06" "X"sv},    {"MORE", "\x06" "Y"sv},    {"SCNCLR", "\x06" "Z"sv},
    {"FSEDIT", "\x06" "1"sv},  {"CALLS", "\x0b" "A"sv},   {"LASTCALL", "\x0b" "B"sv},
    {"ACTMESS", "\x0b" "C"sv}, {"LOWMESS", "\x0b" "D"sv}, {"HIGHMESS", "\x0b" "E"sv},
    {"PAGES", "\x0b" "F"sv},   {"FULLDOW", "\x0b" "G"sv}, {"NOUSERS", "\x0b" "H"sv},
    {"TIME24", "\x0b" "I"sv},  {"DATE", "\x0b" "J"sv},    {"CONMIN", "\x0b" "K"sv},
    {"CONSEC", "\x0b" "L"sv},  {"MINUSED", "\x0b" "M"sv}, {"SECUSED", "\x0b" "N"sv},
    {"MINREM", "\x0b" "O"sv},  {"SECREM", "\x0b" "P"sv},  {"TIMELIM", "\x0b" "Q"sv},
    {"BAUD", "\x0b" "R"sv},    {"ABDOW", "\x0b" "S"sv},   {"DNLIMIT", "\x0b" "T"sv},
    {"TILEVENT", "\x0b" "U"sv}, {"TIMEVENT", "\x0b" "V"sv}, {"TERMINAT", "\x0b" "X"sv},
    // 58..89
    {"CLRSCN", "\x1b[2J"sv},   {"SAVECSR", "\x1b[s"sv},   {"RESTCSR", "\x1b[u"sv},
    {"UP", "\x1b[A"sv},        {"DOWN", "\x1b[B"sv},      {"RIGHT", "\x1b[C"sv},
    {"LEFT", "\x1b[D"sv},      {"HOME", "\x1b[H"sv},      {"BLINK", "\x1b[5m"sv},
    {"REVERSE", "\x1b[7m"sv},  {"NORMAL", "\x1b[m"sv},    {"GOTOXY", "\x1b[;H"sv},
    {"RED", "\x1b[31m"sv},     {"YELLOW", "\x1b[33m"sv},  {"MAGENTA", "\x1b[35m"sv},
    {"WHITE", "\x1b[37m"sv},   {"BLACK", "\x1b[30m"sv},   {"GREEN", "\x1b[32m"sv},
    {"BLUE", "\x1b[34m"sv},    {"CYAN", "\x1b[36m"sv},    {"REDBK", "\x1b[41m"sv},
    {"YELLOWBK", "\x1b[43m"sv}, {"MAGENTBK", "\x1b[45m"sv}, {"WHITEBK", "\x1b[47m"sv},
    {"BLACKBK", "\x1b[40m"sv}, {"GREENBK", "\x1b[42m"sv}, {"BLUEBK", "\x1b[44m"sv},
    {"CYANBK", "\x1b[46m"sv},  {"CLREOL", "\x1b[K"sv},    {"HIGH", "\x1b[1m"sv},
    {"RESET", "\x1b[0m"sv},    {"INCLUDE", ""sv},
};

}  // namespace

std::string_view KeywordSpelling(int number) {
  if (number < 1 || number > kKeywordCount) return {};
  return kKeywordTable[number - 1].spelling;
}

int FindKeyword(std::string_view name) {
  // Table order is lookup order: display codes, then the rest.
  if (name.empty() || name.size() > 8) return 0;
  for (int i = 0; i < kKeywordCount; ++i)
    if (name == kKeywordTable[i].spelling) return i + 1;
  return 0;
}

std::string_view KeywordCode(int number) {
  if (number < 1 || number > kLastDisplayKeyword) return {};
  return kKeywordTable[number - 1].code;
}

std::string_view AnsiCode(int number) {
  if (number < kFirstAnsiKeyword || number >= kInclude) return {};
  return kKeywordTable[number - 1].code;
}
