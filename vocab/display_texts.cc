#include "vocab/display_texts.h"

#include "platform/ascii.h"
#include "platform/control_bytes.h"

namespace {

// Indexed by the upper-cased letter after the code, from "A".
// clang-format off
const char* const kCtrlFTexts[26] = {
    "[USERNAME]", "[CITYSTAT]", "[PASSWORD]", "[BUSPHONE]", "[HOMPHONE]",
    "[LASTDATE]", "[LASTTIME]", "[AFLAGS]",   "[BFLAGS]",   "[CFLAGS]",
    "[DFLAGS]",   "[CREDIT]",   "[POSTS]",    "[MESSREAD]", "[SECLVL]",
    "[LOGONS]",   "[UPLOADS]",  "[UPLDK]",    "[DNLOADS]",  "[DNLDK]",
    "[ELAPTIME]", "[SCNLGTH]",  "[FNAME]",    "[ANSI]",     "[MORE]",
    "[SCNCLR]",
};

const char* const kCtrlKTexts[26] = {
    "[CALLS]",   "[LASTCALL]", "[ACTMESS]",  "[LOWMESS]", "[HIGHMESS]",
    "[PAGES]",   "[FULLDOW]",  "[NOUSERS]",  "[TIME24]",  "[DATE]",
    "[CONMIN]",  "[CONSEC]",   "[MINUSED]",  "[SECUSED]", "[MINREM]",
    "[SECREM]",  "[TIMELIM]",  "[BAUD]",     "[ABDOW]",   "[DNLIMIT]",
    "[TILEVENT]", "[TIMEVENT]", "",          "[TERMINAT]", "",
    "",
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
  switch (number) {
    case 0: return "[RESET]";
    case 1: return "[HIGH]";
    case 5: return "[BLINK]";
    case 7: return "[REVERSE]";
    case 30: return "[BLACK]";
    case 31: return "[RED]";
    case 32: return "[GREEN]";
    case 33: return "[YELLOW]";
    case 34: return "[BLUE]";
    case 35: return "[MAGENTA]";
    case 36: return "[CYAN]";
    case 37: return "[WHITE]";
    case 40: return "[BLACKBK]";
    case 41: return "[REDBK]";
    case 42: return "[GREENBK]";
    case 43: return "[YELLOWBK]";
    case 44: return "[BLUEBK]";
    case 45: return "[MAGENTBK]";
    case 46: return "[CYANBK]";
    case 47: return "[WHITEBK]";
    default: return {};
  }
}
