#include "vocab/display_texts.h"

#include <iterator>

#include "base/ascii.h"
#include "vocab/control_bytes.h"

namespace {

// Indexed by the upper-cased letter after the code, from "A".
// clang-format off
const std::string_view kCtrlFTexts[26] = {
    "[USERNAME]", "[CITYSTAT]", "[PASSWORD]", "[BUSPHONE]", "[HOMPHONE]",
    "[LASTDATE]", "[LASTTIME]", "[AFLAGS]",   "[BFLAGS]",   "[CFLAGS]",
    "[DFLAGS]",   "[CREDIT]",   "[POSTS]",    "[MESSREAD]", "[SECLVL]",
    "[LOGONS]",   "[UPLOADS]",  "[UPLDK]",    "[DNLOADS]",  "[DNLDK]",
    "[ELAPTIME]", "[SCNLGTH]",  "[FNAME]",    "[ANSI]",     "[MORE]",
    "[SCNCLR]",
};

const std::string_view kCtrlKTexts[26] = {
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
const std::string_view kColourTexts[48] = {
    "[RESET]", "[HIGH]", {}, {}, {}, "[BLINK]", {}, "[REVERSE]", {}, {},       //  0..9
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},                                     // 10..19
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},                                     // 20..29
    "[BLACK]", "[RED]", "[GREEN]", "[YELLOW]", "[BLUE]", "[MAGENTA]", "[CYAN]",
    "[WHITE]", {}, {},                                                          // 30..39
    "[BLACKBK]", "[REDBK]", "[GREENBK]", "[YELLOWBK]", "[BLUEBK]", "[MAGENTBK]",
    "[CYANBK]", "[WHITEBK]",                                                    // 40..47
};
// clang-format on

}  // namespace

std::string_view LetterText(char code, char letter) {
  letter = UpperCaseByte(letter);
  bool is_letter = letter >= 'A' && letter <= 'Z';
  if (code == kCtrlF) {
    // FSEDIT comes back shortened; "FSED" is no keyword of the compiler.
    if (letter == '1') return "[FSED]";
    return is_letter ? kCtrlFTexts[letter - 'A'] : "";
  }
  if (code == kCtrlK) return is_letter ? kCtrlKTexts[letter - 'A'] : "";
  return {};
}

std::string_view SingleCodeText(char code) {
  switch (code) {
    case 1: return "[PAUSE]";
    case 2: return "[ABORTOFF]";
    case 3: return "[ABORTON]";
    case 4: return "[MOREON]";
    case 5: return "[MOREOFF]";
    case 7: return "[BELL]";
    case kCtrlL: return "[CLS]";
    default: return {};
  }
}

std::string_view ColourText(int number) {
  if (number < 0 || number >= static_cast<int>(std::size(kColourTexts))) return {};
  return kColourTexts[number];
}
