/*
 * Answers what a keyword means, which snippet completes it and what value the sample caller has
 * for it. The descriptions and snippets sit in one table indexed directly by keyword number, with
 * an empty row at 0 that also serves numbers out of range. The table carries no keyword names, so
 * its order alone ties a row to its keyword: a row left out moves all later ones up by one and
 * leaves the last empty, which still compiles. Sample values are not in the table but come from a
 * default CallerProfile.
 */
#include "lsp/keyword_help.h"

#include "art/cp437.h"
#include "screen/caller_profile.h"
#include "vocab/keyword_table.h"

namespace {

// By keyword number from 1, in the keyword table's order.
const KeywordHelp kHelp[kKeywordCount + 1] = {
    {},
    {"Pauses until the caller presses a key.", {}},
    {"The caller can no longer abort the display.", {}},
    {"The caller can abort the display again.", {}},
    {"Turns the \"More\" prompts at the end of a page on.", {}},
    {"Turns the \"More\" prompts off.", {}},
    {"Sounds the bell.", {}},
    {"Clears the screen.", {}},
    {"The caller's user name.", {}},
    {"The caller's city and state.", {}},
    {"The caller's password.", {}},
    {"The caller's business phone number.", {}},
    {"The caller's home phone number.", {}},
    {"The date of the caller's last call.", {}},
    {"The time of the caller's last call.", {}},
    {"The caller's flags, set A.", {}},
    {"The caller's flags, set B.", {}},
    {"The caller's flags, set C.", {}},
    {"The caller's flags, set D.", {}},
    {"The caller's credit.", {}},
    {"The number of messages the caller has posted.", {}},
    {"The number of messages the caller has read.", {}},
    {"The caller's security level.", {}},
    {"The caller's number of logons.", {}},
    {"The caller's number of uploads.", {}},
    {"Kilobytes uploaded.", {}},
    {"The caller's number of downloads.", {}},
    {"Kilobytes downloaded.", {}},
    {"Elapsed time (the name does not say which span).", {}},
    {"The caller's screen length.", {}},
    {"The caller's first name.", {}},
    {"The caller's ANSI setting.", {}},
    {"The caller's \"More\" prompt setting.", {}},
    {"The caller's screen-clearing setting.", {}},
    {"The caller's full-screen editor setting.", {}},
    {"The number of calls (the caller's or the system's: the name leaves it open).", {}},
    {"The last call or the last caller (the name leaves it open).", {}},
    {"The number of active messages.", {}},
    {"The lowest message number.", {}},
    {"The highest message number.", {}},
    {"The number of pages (calls for the sysop).", {}},
    {"The day of the week, in full.", {}},
    {"The number of users.", {}},
    {"The time, on the 24-hour clock.", {}},
    {"Today's date.", {}},
    {"Minutes connected.", {}},
    {"Seconds connected.", {}},
    {"Minutes used.", {}},
    {"Seconds used.", {}},
    {"Minutes remaining.", {}},
    {"Seconds remaining.", {}},
    {"The caller's time limit.", {}},
    {"The connection speed (baud rate).", {}},
    {"The day of the week, abbreviated.", {}},
    {"The caller's download limit.", {}},
    {"The time until the next event.", {}},
    {"The time of the next event.", {}},
    {"The terminal type.", {}},
    // The ANSI keywords, which write nothing without ANSI codes.
    {"Clears the screen.", {}},
    {"Saves the cursor position.", {}},
    {"Restores the saved cursor position.", {}},
    {"Moves the cursor up the given number of lines.", "UP(${1:lines})"},
    {"Moves the cursor down the given number of lines.", "DOWN(${1:lines})"},
    {"Moves the cursor right the given number of columns.", "RIGHT(${1:columns})"},
    {"Moves the cursor left the given number of columns.", "LEFT(${1:columns})"},
    {"Moves the cursor to the top left corner.", {}},
    {"Blinking text.", {}},
    {"Reverse video.", {}},
    {"Normal attributes.", {}},
    // The first argument is the line: the sequence is ESC [ line ; column H.
    {"Moves the cursor to the given line and column.", "GOTOXY(${1:line},${2:column})"},
    {"Red foreground.", {}},
    {"Yellow foreground (brown unless high intensity is on).", {}},
    {"Magenta foreground.", {}},
    {"White foreground (light grey unless high intensity is on).", {}},
    {"Black foreground.", {}},
    {"Green foreground.", {}},
    {"Blue foreground.", {}},
    {"Cyan foreground.", {}},
    {"Red background.", {}},
    {"Yellow background (brown on the PC's screen).", {}},
    {"Magenta background.", {}},
    {"White background (light grey on the PC's screen).", {}},
    {"Black background.", {}},
    {"Green background.", {}},
    {"Blue background.", {}},
    {"Cyan background.", {}},
    {"Clears to the end of the line.", {}},
    {"High intensity: the foreground colours after it are bright.", {}},
    {"Resets all attributes.", {}},
    {"Compiles the named file in at this place.", "INCLUDE ${1:file}"},
};

}  // namespace

// The reference is to a row of the constant table, whose text is string literals, so it and its
// views stay valid for the whole run and callers need not copy them.
const KeywordHelp& HelpOfKeyword(int number) {
  // The table has kKeywordCount + 1 rows, so kKeywordCount is the last valid index. Both 0 and
  // kKeywordCount + 1 give the empty row, which lets a caller pass on the 0 of a token that is no
  // keyword.
  if (number < 1 || number > kKeywordCount) return kHelp[0];
  return kHelp[number];
}

// Takes the profile's value byte by byte from code page 437 to UTF-8, since the result goes into
// an editor's text. USERNAME, for example, gives "Jane Doe".
std::string SampleValue(int number) {
  // Built on the first call and shared by all later ones; being const, it gives each call the same
  // caller.
  static const CallerProfile kSampleCaller;
  // Keywords without a letter code are turned away before the profile is asked. The empty string
  // is how HoverAt knows to leave out its line about the sample caller.
  if (!IsLetterCodeKeyword(number)) return {};
  std::string utf8;
  // The loop variable is unsigned so that a byte of 128 or more keeps its value: as a signed char,
  // 0xC9 would arrive as -55 and not 201. One such byte can become several in UTF-8, so the result
  // may be longer than the profile's value.
  for (unsigned char byte : kSampleCaller.Value(number)) AppendUtf8(Cp437Character(byte), &utf8);
  return utf8;
}
