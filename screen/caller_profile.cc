/*
 * Holds one value per keyword number in an array, so that finding what to show for a letter code
 * is a plain index. The constructor fills the array from a table of samples through the same Set
 * that later replaces single values, so both get the same keyword check and the same conversion to
 * code page 437. A player reads the values back by number while it plays a file, but looks at MORE
 * only once, when it is constructed, so a new MORE value must be set before then.
 */
#include "screen/caller_profile.h"

#include "art/cp437.h"
#include "base/ascii.h"
#include "base/bounded_string.h"

namespace {

struct Default {
  std::string_view keyword, value;
};

// What a caller of a small board on a winter evening would see. The
// password is shown as the BBS's own masking would; a preview never holds a
// real one.
const Default kDefaults[] = {
    {"USERNAME", "Jane Doe"},
    {"CITYSTAT", "Springfield, IL"},
    {"PASSWORD", "********"},
    {"BUSPHONE", "555-0100"},
    {"HOMPHONE", "555-0199"},
    {"LASTDATE", "12-19-26"},
    {"LASTTIME", "21:45"},
    {"AFLAGS", "X-X-----"},
    {"BFLAGS", "--------"},
    {"CFLAGS", "--------"},
    {"DFLAGS", "--------"},
    {"CREDIT", "100"},
    {"POSTS", "42"},
    {"MESSREAD", "311"},
    {"SECLVL", "50"},
    {"LOGONS", "128"},
    {"UPLOADS", "7"},
    {"UPLDK", "1024"},
    {"DNLOADS", "36"},
    {"DNLDK", "5120"},
    {"ELAPTIME", "12"},
    {"SCNLGTH", "25"},
    {"FNAME", "Jane"},
    {"ANSI", "Yes"},
    {"MORE", "Yes"},
    {"SCNCLR", "Yes"},
    {"FSEDIT", "Yes"},
    {"CALLS", "10482"},
    {"LASTCALL", "John Smith"},
    {"ACTMESS", "1"},
    {"LOWMESS", "1"},
    {"HIGHMESS", "5120"},
    {"PAGES", "0"},
    {"FULLDOW", "Saturday"},
    {"NOUSERS", "314"},
    {"TIME24", "21:47"},
    {"DATE", "12-20-26"},
    {"CONMIN", "12"},
    {"CONSEC", "34"},
    {"MINUSED", "12"},
    {"SECUSED", "754"},
    {"MINREM", "48"},
    {"SECREM", "2880"},
    {"TIMELIM", "60"},
    {"BAUD", "33600"},
    {"ABDOW", "Sat"},
    {"DNLIMIT", "2048"},
    {"TILEVENT", "02:13"},
    {"TIMEVENT", "04:00"},
    {"TERMINAT", "ANSI"},
};

// The number of a letter-code keyword spelt `keyword`, or 0.
int LetterCodeKeyword(std::string_view keyword) {
  Line name(keyword);
  UpperCase(&name);
  int number = FindKeyword(name);
  return IsLetterCodeKeyword(number) ? number : 0;
}

}  // namespace

CallerProfile::CallerProfile() {
  // Set's result is dropped here: a keyword misspelt in the table would raise no error and leave
  // its entry empty.
  for (const Default& d : kDefaults) Set(d.keyword, d.value);
}

bool CallerProfile::Set(std::string_view keyword, std::string_view value) {
  int number = LetterCodeKeyword(keyword);
  if (number == 0) return false;
  // Converted once here, so that Value can hand out bytes ready for the screen.
  values_[number] = Utf8ToCp437(value);
  return true;
}

std::string_view CallerProfile::Value(int number) const {
  if (!IsDisplayKeyword(number)) return {};
  // Set fills letter-code entries only, so another display keyword gives an empty string. The view
  // points into the entry and must not be kept across a Set of that keyword.
  return values_[number];
}
