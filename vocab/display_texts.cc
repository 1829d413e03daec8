#include "vocab/display_texts.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "base/ascii.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"

namespace {

// Indexed by the upper-cased letter after the code, from "A".
// clang-format off
constexpr std::string_view kCtrlFNames[26] = {
    "[USERNAME]", "[CITYSTAT]", "[PASSWORD]", "[BUSPHONE]", "[HOMPHONE]",
    "[LASTDATE]", "[LASTTIME]", "[AFLAGS]",   "[BFLAGS]",   "[CFLAGS]",
    "[DFLAGS]",   "[CREDIT]",   "[POSTS]",    "[MESSREAD]", "[SECLVL]",
    "[LOGONS]",   "[UPLOADS]",  "[UPLDK]",    "[DNLOADS]",  "[DNLDK]",
    "[ELAPTIME]", "[SCNLGTH]",  "[FNAME]",    "[ANSI]",     "[MORE]",
    "[SCNCLR]",
};

constexpr std::string_view kCtrlKNames[26] = {
    "[CALLS]",   "[LASTCALL]", "[ACTMESS]",  "[LOWMESS]", "[HIGHMESS]",
    "[PAGES]",   "[FULLDOW]",  "[NOUSERS]",  "[TIME24]",  "[DATE]",
    "[CONMIN]",  "[CONSEC]",   "[MINUSED]",  "[SECUSED]", "[MINREM]",
    "[SECREM]",  "[TIMELIM]",  "[BAUD]",     "[ABDOW]",   "[DNLIMIT]",
    "[TILEVENT]", "[TIMEVENT]", "",          "[TERMINAT]", "",
    "",
};
// clang-format on

// Indexed by the colour number. A table, not a switch: the numbers in art
// follow no pattern that a branch predictor could learn.
// clang-format off
constexpr std::string_view kColourNames[48] = {
    "[RESET]", "[HIGH]", {}, {}, {}, "[BLINK]", {}, "[REVERSE]", {}, {},       //  0..9
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},                                     // 10..19
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},                                     // 20..29
    "[BLACK]", "[RED]", "[GREEN]", "[YELLOW]", "[BLUE]", "[MAGENTA]", "[CYAN]",
    "[WHITE]", {}, {},                                                          // 30..39
    "[BLACKBK]", "[REDBK]", "[GREENBK]", "[YELLOWBK]", "[BLUEBK]", "[MAGENTBK]",
    "[CYANBK]", "[WHITEBK]",                                                    // 40..47
};
// clang-format on

// A table of texts, each in a slot of kTextReadable bytes, so that a text
// may be copied a slot at a time.
template <size_t K>
struct TextSlots {
  char bytes[K][kTextReadable] = {};
  uint8_t size[K] = {};

  constexpr explicit TextSlots(const std::string_view (&texts)[K]) {
    for (size_t k = 0; k < K; ++k) {
      for (size_t i = 0; i < texts[k].size(); ++i) bytes[k][i] = texts[k][i];
      size[k] = static_cast<uint8_t>(texts[k].size());
    }
  }
  constexpr std::string_view operator[](size_t k) const {
    return std::string_view(bytes[k], size[k]);
  }
};

constexpr TextSlots kCtrlFTexts(kCtrlFNames);
constexpr TextSlots kCtrlKTexts(kCtrlKNames);
constexpr TextSlots kColourTexts(kColourNames);

// Indexed by the code byte, up to Ctrl-L; slot 0 is empty and 6 holds the
// FSED text of Ctrl-F "1", as Ctrl-F is no code of one byte.
constexpr std::string_view kOtherNames[13] = {
    "",       "[PAUSE]", "[ABORTOFF]", "[ABORTON]", "[MOREON]", "[MOREOFF]", "[FSED]",
    "[BELL]", "",        "",           "",          "",         "[CLS]",
};
constexpr TextSlots kOtherTexts(kOtherNames);
constexpr std::string_view kNone = kOtherTexts[0];

}  // namespace

std::string_view LetterText(char code, char letter) {
  letter = UpperCaseByte(letter);
  bool is_letter = letter >= 'A' && letter <= 'Z';
  if (code == kCtrlF) {
    // FSEDIT comes back shortened; "FSED" is no keyword of the compiler.
    if (letter == '1') return kOtherTexts[kCtrlF];
    return is_letter ? kCtrlFTexts[letter - 'A'] : kNone;
  }
  if (code == kCtrlK) return is_letter ? kCtrlKTexts[letter - 'A'] : kNone;
  return kNone;
}

std::string_view SingleCodeText(char code) {
  if (code == kCtrlF || code < 0 || code >= static_cast<char>(std::size(kOtherNames))) return kNone;
  return kOtherTexts[static_cast<size_t>(code)];
}

std::string_view ColourText(int number) {
  if (number < 0 || number >= static_cast<int>(std::size(kColourNames))) return kNone;
  return kColourTexts[static_cast<size_t>(number)];
}

namespace {

// Each keyword's text in a slot of kTextReadable bytes, made from its
// spelling once. A keyword with arguments has its opening in its slot.
struct KeywordTexts {
  char bytes[kInclude][kTextReadable] = {};
  uint8_t size[kInclude] = {};

  KeywordTexts() {
    for (int n = 1; n < kInclude; ++n) {
      std::string text(1, '[');
      text += KeywordSpelling(n);
      text += IsCursorMove(n) || n == kGotoXY ? '(' : ']';
      text.copy(bytes[n], text.size());
      size[n] = static_cast<uint8_t>(text.size());
    }
  }
  std::string_view operator[](int n) const { return std::string_view(bytes[n], size[n]); }
};

const KeywordTexts& TheKeywordTexts() {
  static const KeywordTexts texts;
  return texts;
}

}  // namespace

std::string_view KeywordText(int number) {
  if (number < 1 || number >= kInclude || IsCursorMove(number) || number == kGotoXY) return kNone;
  return TheKeywordTexts()[number];
}

std::string_view ArgumentsOpening(int number) {
  if (!IsCursorMove(number) && number != kGotoXY) return kNone;
  return TheKeywordTexts()[number];
}

std::string MoveText(int number, int count) {
  std::string text(ArgumentsOpening(number));
  text += std::to_string(count);
  text += kArgumentsClose;
  return text;
}

std::string GotoxyText(int first, int second) {
  std::string text(ArgumentsOpening(kGotoXY));
  text += std::to_string(first);
  text += kArgumentSeparator;
  text += std::to_string(second);
  text += kArgumentsClose;
  return text;
}
