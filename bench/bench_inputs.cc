/*
 * Builds made-up benchmark input from a seed: source screens of bracketed keywords, art screens of
 * escape sequences and CP437 bytes, and a longer source with include files and a few slips. Small
 * append functions add one piece each to the end of a string, and the screen functions join the
 * pieces in weighted random order. Random choices come from the one Random handed along, so a draw
 * added, dropped or moved changes what comes after it. The check input takes its lines from
 * generated source screens through ScreenLines, which passes on only those that suit it.
 */
#include "bench/bench_inputs.h"

#include <stdio.h>

#include <fstream>
#include <string_view>

#include "vocab/control_bytes.h"

namespace {

using namespace std::string_view_literals;

// ScreenLines::Next splits screens at this, so AppendSourceScreen has to close every line with it,
// the last one too.
constexpr std::string_view kCrLf = "\r\n";

// CP437 shades and half blocks, the bulk of most ANSI art.
const char kBlocks[] = {'\xB0', '\xB1', '\xB2', '\xDB', '\xDC', '\xDD', '\xDE', '\xDF'};

// Takes one draw. The size comes from the array, so a list may grow without a change here, though
// the screens made from a seed then differ.
template <size_t N>
std::string_view Pick(Random* random, const std::string_view (&items)[N]) {
  return items[random->Between(0, static_cast<int>(N) - 1)];
}

// --- Source screens -------------------------------------------------------

const std::string_view kTitles[] = {
    "Welcome to the Solvane Bulletin Board"sv,
    "Message Areas"sv,
    "File Areas"sv,
    "System News"sv,
    "Today's Callers"sv,
    "Door Games"sv,
    "The Sysop's Corner"sv,
    "Bulletins"sv,
};
const std::string_view kForegrounds[] = {
    "RED"sv, "YELLOW"sv, "MAGENTA"sv, "WHITE"sv, "BLACK"sv, "GREEN"sv, "BLUE"sv, "CYAN"sv,
};
const std::string_view kBackgrounds[] = {
    "REDBK"sv,   "YELLOWBK"sv, "MAGENTBK"sv, "WHITEBK"sv,
    "BLACKBK"sv, "GREENBK"sv,  "BLUEBK"sv,   "CYANBK"sv,
};
struct Field {
  std::string_view label;
  std::string_view keyword;
};
// Labels must not be longer than 18 bytes, the width AppendInfoLine pads to. The first six also
// serve AppendProseLine, so their order matters.
const Field kFields[] = {
    {"Your name"sv, "USERNAME"sv},      {"Calling from"sv, "CITYSTAT"sv},
    {"Last call on"sv, "LASTDATE"sv},   {"Last call at"sv, "LASTTIME"sv},
    {"Calls so far"sv, "CALLS"sv},      {"Minutes left"sv, "MINREM"sv},
    {"Security level"sv, "SECLVL"sv},   {"Messages posted"sv, "POSTS"sv},
    {"Uploads"sv, "UPLOADS"sv},         {"Downloads"sv, "DNLOADS"sv},
    {"Time now"sv, "TIME24"sv},         {"Today is"sv, "DATE"sv},
    {"Connected at"sv, "BAUD"sv},       {"Next event in"sv, "TILEVENT"sv},
    {"Users on file"sv, "NOUSERS"sv},   {"Highest message"sv, "HIGHMESS"sv},
    {"Day of the week"sv, "FULLDOW"sv}, {"Terminal"sv, "TERMINAT"sv},
    {"Credit"sv, "CREDIT"sv},           {"Flags"sv, "AFLAGS"sv},
};
struct MenuItem {
  char key;
  std::string_view text;
};
const MenuItem kMenu[] = {
    {'R', "Read messages"sv},   {'E', "Enter a message"sv},     {'F', "File areas"sv},
    {'D', "Download a file"sv}, {'U', "Upload a file"sv},       {'B', "Bulletins"sv},
    {'W', "Who is on line"sv},  {'C', "Chat with the sysop"sv}, {'S', "Your settings"sv},
    {'G', "Goodbye"sv},
};
const std::string_view kWords[] = {
    "the"sv,     "board"sv,   "tonight"sv, "sysop"sv,  "files"sv,   "new"sv,    "caller"sv,
    "welcome"sv, "message"sv, "base"sv,    "door"sv,   "games"sv,   "online"sv, "net"sv,
    "mail"sv,    "echo"sv,    "local"sv,   "today"sv,  "you"sv,     "have"sv,   "waiting"sv,
    "please"sv,  "read"sv,    "rules"sv,   "before"sv, "posting"sv, "and"sv,    "a"sv,
};
// Bracketed text that is no keyword, copied as it stands.
const std::string_view kPrompts[] = {
    "Press [Q] to quit"sv, "Hit [ENTER] to continue"sv,
    "[Y]es or [N]o?"sv,    "Select [1-9], or [?] for help"sv,
    "[Continue]"sv,        "Your choice [R,E,F,G]:"sv,
};
// ScreenLines drops the first and the fourth of these, for [RESTCSR] and [REVERSE], so the check
// input holds only the others.
const std::string_view kCursorLines[] = {
    "[SAVECSR][GOTOXY(1,60)][HIGH][YELLOW][TIME24] [DATE][RESTCSR]"sv,
    "[UP(2)][RIGHT(10)][MAGENTA]Still here, [FNAME]?[CLREOL]"sv,
    "[DOWN(1)][LEFT(3)][GREEN]>>[RESET]"sv,
    "[HOME][CLRSCN][REVERSE] Please wait [NORMAL]"sv,
    "[UP(12)][RIGHT(40)][BLINK][RED]NEW[RESET]"sv,
};
// SourceIncludeFiles gives each name its text by position. A name added here needs a text there
// too, since a source screen may include any of them.
const std::string_view kIncludeNames[] = {"NEWS.SRC"sv, "BULLETIN.SRC"sv, "FOOTER.SRC"sv};

void AppendKeyword(std::string_view name, std::string* out) {
  *out += '[';
  *out += name;
  *out += ']';
}

// Sources are written in upper case mostly, but not always.
void AppendColour(Random* random, std::string* out) {
  std::string name(Pick(random, kForegrounds));
  // The shift between the cases holds only for "A" to "Z", so a name in kForegrounds may hold
  // nothing but capital letters.
  if (random->Chance(10))
    for (char& c : name) c = static_cast<char>(c - 'A' + 'a');
  AppendKeyword(name, out);
}

void AppendGotoXY(int row, int column, std::string* out) {
  *out += "[GOTOXY(";
  *out += std::to_string(row);
  *out += ',';
  *out += std::to_string(column);
  *out += ")]";
}

void AppendInfoLine(Random* random, int row, std::string* out) {
  const Field& field = kFields[random->Between(0, static_cast<int>(std::size(kFields)) - 1)];
  AppendGotoXY(row, random->Between(3, 40), out);
  *out += "[CYAN]";
  *out += field.label;
  *out += ' ';
  // Label, space and dots come to 19 columns whatever the label: "Flags" gets 13 dots, "Day of the
  // week" gets 3. The count is unsigned, so a label over 18 bytes would wrap it to a huge number.
  out->append(18 - field.label.size(), '.');
  *out += " [HIGH][WHITE]";
  AppendKeyword(field.keyword, out);
  *out += "[RESET]";
}

void AppendMenuItem(const MenuItem& item, std::string* out) {
  *out += "[HIGH][YELLOW]";
  *out += item.key;
  *out += "[RESET][CYAN]) ";
  *out += item.text;
}

void AppendMenuLine(Random* random, int row, std::string* out) {
  const int last = static_cast<int>(std::size(kMenu)) - 1;
  *out += "  ";
  AppendMenuItem(kMenu[random->Between(0, last)], out);
  if (random->Chance(60)) {
    // The second item needs the row, as the keyword places the cursor by both numbers. The two
    // items are drawn apart and may be the same.
    AppendGotoXY(row, 40, out);
    AppendMenuItem(kMenu[random->Between(0, last)], out);
  }
}

void AppendProseLine(Random* random, std::string* out) {
  // The length counts from what `out` already holds and takes in the keywords' bytes, so the line
  // shows less than it measures. The last word may run past the end.
  const size_t end = out->size() + static_cast<size_t>(random->Between(30, 150));
  AppendColour(random, out);
  *out += "  ";
  while (out->size() < end) {
    // One turn in twenty adds a caller's field and one a change of colour; a word follows in
    // either case, so each turn makes the line longer.
    int what = random->Between(1, 20);
    if (what == 1) {
      *out += "[HIGH][WHITE]";
      AppendKeyword(kFields[random->Between(0, 5)].keyword, out);
      *out += "[RESET]";
    } else if (what == 2) {
      AppendColour(random, out);
    }
    *out += Pick(random, kWords);
    *out += ' ';
  }
}

void AppendArtLine(Random* random, std::string* out) {
  AppendKeyword(Pick(random, kForegrounds), out);
  AppendKeyword(Pick(random, kBackgrounds), out);
  const int runs = random->Between(3, 10);
  // Ten runs of eight bytes at most make 80, so the art fits a row of 80 columns.
  for (int i = 0; i < runs; ++i)
    out->append(static_cast<size_t>(random->Between(1, 8)), kBlocks[random->Between(0, 7)]);
  *out += "[RESET]";
}

void AppendPromptLine(Random* random, std::string* out) {
  *out += "[GREEN]  ";
  *out += Pick(random, kPrompts);
  if (random->Chance(20)) *out += "[BELL]";
}

// --- Display screens --------------------------------------------------------

void AppendEscape(std::string_view body, std::string* out) {
  *out += kEsc;
  *out += '[';
  *out += body;
}

// In the order drawing tools write them: reset, an attribute, foreground,
// background; at least one of them.
void AppendColourSequence(Random* random, std::string* out) {
  std::string numbers;
  // The separator goes only between numbers: 0, 1, 33 and 44 become "0;1;33;44".
  auto add = [&numbers](int number) {
    if (!numbers.empty()) numbers += ';';
    numbers += std::to_string(number);
  };
  if (random->Chance(30)) add(0);
  if (random->Chance(30)) add(random->Chance(80) ? 1 : 5);
  if (random->Chance(70)) add(30 + random->Between(0, 7));
  // The test for an empty list forces a background when nothing else was drawn, since a sequence
  // without numbers would act as a reset.
  if (random->Chance(40) || numbers.empty()) add(40 + random->Between(0, 7));
  AppendEscape(numbers, out);
  *out += 'm';
}

void AppendCursorSequence(Random* random, std::string* out) {
  // Up, down and left. The move right is left to AppendArtPiece, which gives it a share of its own
  // and longer steps.
  static const char kMoves[] = {'A', 'B', 'D'};
  switch (random->Between(0, 3)) {
    case 0:
      AppendEscape(std::to_string(random->Between(1, 5)), out);
      *out += kMoves[random->Between(0, 2)];
      break;
    case 1:
      AppendEscape(std::to_string(random->Between(1, 25)), out);
      *out += ';';
      *out += std::to_string(random->Between(1, 80));
      *out += 'H';
      break;
    case 2: AppendEscape("K"sv, out); break;
    // Save and restore are drawn independently, so a restore may come with no save before it.
    default: AppendEscape(random->Chance(50) ? "s"sv : "u"sv, out); break;
  }
}

// Ctrl-F goes with "A" to "Z", Ctrl-K with "A" to "V" or "X": a draw of 22 would land on "W" and
// is turned into "X".
void AppendLetterCode(Random* random, std::string* out) {
  if (random->Chance(60)) {
    *out += kCtrlF;
    *out += static_cast<char>('A' + random->Between(0, 25));
  } else {
    // Ctrl-K "W" belongs to no keyword; "X" is the last that does.
    int letter = random->Between(0, 22);
    *out += kCtrlK;
    *out += static_cast<char>(letter == 22 ? 'X' : 'A' + letter);
  }
}

void AppendArtPiece(Random* random, std::string* out) {
  static const char kBoxes[] = {'\xB3', '\xBA', '\xC9', '\xBB', '\xC8', '\xBC', '\xDA',
                                '\xBF', '\xC0', '\xD9', '\xC3', '\xB4', '\xC5'};
  // One draw is cut at rising bounds, so a branch's share in a hundred is its bound less the one
  // before: 30 for colours, 30 for blocks, 4 for lines, and 7 for the letter codes left above 93.
  // Moving one bound changes the shares on both sides of it.
  int what = random->Between(1, 100);
  if (what <= 30) {
    AppendColourSequence(random, out);
  } else if (what <= 60) {
    out->append(static_cast<size_t>(random->Between(1, 10)), kBlocks[random->Between(0, 7)]);
  } else if (what <= 64) {
    out->append(static_cast<size_t>(random->Between(2, 12)), random->Chance(50) ? '\xC4' : '\xCD');
  } else if (what <= 68) {
    *out += kBoxes[random->Between(0, static_cast<int>(sizeof kBoxes) - 1)];
  } else if (what <= 78) {
    *out += Pick(random, kWords);
    *out += ' ';
  } else if (what <= 82) {
    out->append(static_cast<size_t>(random->Between(1, 6)), ' ');
  } else if (what <= 86) {
    AppendEscape(std::to_string(random->Between(1, 40)), out);
    *out += 'C';
  } else if (what <= 93) {
    AppendCursorSequence(random, out);
  } else {
    AppendLetterCode(random, out);
  }
}

}  // namespace

uint64_t Random::Next() {
  // The state moves on by a fixed odd step, wrapping at 64 bits, so it takes every value before
  // one comes back. The lines below mix a copy and leave the state alone.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
  return z ^ (z >> 31);
}

// Both ends are included: 3 and 40 give a span of 38 and results from 3 to 40. `high` must not be
// below `low`; one below would make the span 0 and the remainder a division by zero.
int Random::Between(int low, int high) {
  uint64_t span = static_cast<uint64_t>(high - low) + 1;
  return low + static_cast<int>(Next() % span);
}

// The texts are fixed and take no draws, so they are the same for every seed.
std::vector<IncludeFile> SourceIncludeFiles() {
  return {
      {std::string(kIncludeNames[0]),
       "[HIGH][YELLOW]  * [WHITE]The file areas were sorted over the weekend.[RESET]\r\n"
       "[HIGH][YELLOW]  * [WHITE]New door game: [CYAN]Legend of the Red Dragon[WHITE].[RESET]\r\n"
       "[HIGH][YELLOW]  * [WHITE]Echo mail comes in twice a night now.[RESET]\r\n"
       "[HIGH][YELLOW]  * [WHITE]Next event in [TILEVENT] minutes.[RESET]\r\n"},
      {std::string(kIncludeNames[1]),
       "[CLS][HIGH][WHITE][REDBK] Bulletin [RESET]\r\n"
       "\r\n"
       "[CYAN]  Be polite in the message bases, [USERNAME]. Press [Q] to quit.\r\n"
       "[CYAN]  You have [MINREM] minutes left and [ACTMESS] messages are active.\r\n"
       "[GOTOXY(20,1)][RESET]\r\n"},
      {std::string(kIncludeNames[2]),
       "[BLUE]  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
       "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4[RESET]\r\n"
       "[CYAN]  [ABDOW] [DATE] [TIME24]  Node 1  [BAUD] bps[RESET]\r\n"},
  };
}

void AppendSourceScreen(Random* random, std::string* out) {
  std::string_view title = Pick(random, kTitles);
  // The bar is 76 columns wide and an odd column goes to the right: "Message Areas" has 13 bytes,
  // so 31 spaces come before it and 32 after. A title may not be longer than the bar.
  size_t pad = (76 - title.size()) / 2;
  *out += "[CLS][RESET][HIGH][WHITE][BLUEBK]";
  out->append(pad, ' ');
  *out += title;
  out->append(76 - title.size() - pad, ' ');
  *out += "[RESET]";
  *out += kCrLf;
  *out += "[CYAN]  ";
  out->append(76, random->Chance(50) ? '-' : '\xC4');
  *out += kCrLf;
  *out += kCrLf;

  // Title, rule and empty line take rows 1 to 3, so the body starts at 4. Eighteen lines end at
  // row 21, which leaves 22 for the INCLUDE line and 23 for the prompt.
  const int body_lines = random->Between(12, 18);
  for (int row = 4; row < 4 + body_lines; ++row) {
    // The repeated cases set the weights: three lines in ten show a field, two a menu, and the
    // other five kinds one each.
    switch (random->Between(0, 9)) {
      case 0:
      case 1:
      case 2: AppendInfoLine(random, row, out); break;
      case 3:
      case 4: AppendMenuLine(random, row, out); break;
      case 5: AppendProseLine(random, out); break;
      case 6: *out += Pick(random, kCursorLines); break;
      case 7: AppendArtLine(random, out); break;
      case 8: AppendPromptLine(random, out); break;
      default: break;  // an empty line
    }
    *out += kCrLf;
  }
  if (random->Chance(50)) {
    // ScreenLines::Next knows this line by its start, "[INCLUDE ", so the two must change
    // together.
    AppendKeyword("INCLUDE " + std::string(Pick(random, kIncludeNames)), out);
    *out += kCrLf;
  }
  // Placed by row, since cursor keywords and long lines in the body may have left the cursor
  // anywhere.
  AppendGotoXY(23, 3, out);
  *out += "[RESET][CYAN]";
  *out += Pick(random, kPrompts);
  *out += "[PAUSE]";
  *out += kCrLf;
}

void AppendArtScreen(Random* random, std::string* out) {
  // The reset goes first because an erase may fill the screen with the background in force, and
  // the move home last because not every terminal homes the cursor on an erase.
  AppendEscape("0m"sv, out);
  AppendEscape("2J"sv, out);
  AppendEscape("1;1H"sv, out);
  const int lines = random->Between(20, 25);
  for (int i = 0; i < lines; ++i) {
    if (!random->Chance(3)) {
      // The 40 to 200 bytes include the escape sequences, and the last piece may run past the end.
      const size_t end = out->size() + static_cast<size_t>(random->Between(40, 200));
      AppendColourSequence(random, out);
      while (out->size() < end) AppendArtPiece(random, out);
      // Without this reset the line's colours carry over into the next one.
      if (random->Chance(30)) AppendEscape("0m"sv, out);
    }
    *out += kCrLf;
  }
}

// Only whole screens are added, so the text has at least `bytes` bytes and runs over by less than
// one screen; for 0 it is empty.
std::string SourceText(uint64_t seed, size_t bytes) {
  Random random(seed);
  std::string text;
  while (text.size() < bytes) AppendSourceScreen(&random, &text);
  return text;
}

std::string ArtText(uint64_t seed, size_t bytes) {
  Random random(seed);
  std::string text;
  while (text.size() < bytes) AppendArtScreen(&random, &text);
  return text;
}

namespace {

// The lines of source screens, one at a time, without their INCLUDE lines:
// the check input names its own include files. In an include file, where
// bracketed text that is no keyword vanishes, lines with prompts are left
// out, as a sysop who read the warnings would have. Lines that restore the
// cursor, reverse the colours or may fill a row are left out too: the DOS
// console and a VT100 terminal show them differently, and the check plays a file on the two only
// until they part; a file that both show alike is played to its end, which is the cost to measure.
class ScreenLines {
 public:
  // Keeps the caller's Random, which must outlive this object. CheckInputText draws its slips from
  // the same one, between calls of Next.
  explicit ScreenLines(Random* random) : random_(random) {}

  std::string Next(bool in_include) {
    // The loop ends because the empty line under each screen's rule passes every test below.
    for (;;) {
      // A new screen is made only once the old one is used up, so lines come out in screen order
      // and consecutive calls may span two screens.
      if (at_ >= text_.size()) {
        text_.clear();
        at_ = 0;
        AppendSourceScreen(random_, &text_);
      }
      size_t end = text_.find(kCrLf, at_);
      std::string line = text_.substr(at_, end - at_);
      // Moved on before the tests, so that a line they drop is not found again on the next turn.
      at_ = end + kCrLf.size();
      if (line.starts_with("[INCLUDE ")) continue;
      if (in_include && HasPrompt(line)) continue;
      if (line.find("[RESTCSR]") != std::string::npos) continue;
      if (line.find("[REVERSE]") != std::string::npos) continue;
      // The title bar, 76 columns, and the rule, 78, never pass, and so the [CLS] that opens each
      // screen goes with them.
      if (TextOutsideBrackets(line) > 56) continue;
      return line;
    }
  }

 private:
  // The bytes of a line that are no bracketed keyword, about what it shows
  // but for the callers' data.
  static size_t TextOutsideBrackets(std::string_view line) {
    // An opening bracket is noted before the count and a closing one after it, so neither is
    // counted: "[RED]Hi [X]" gives 3. Bracketed text that is no keyword is left out as well.
    size_t n = 0;
    bool inside = false;
    for (char c : line) {
      if (c == '[') inside = true;
      if (!inside) ++n;
      if (c == ']') inside = false;
    }
    return n;
  }

  static bool HasPrompt(std::string_view line) {
    // Comparing whole prompts works because they are copied into the screens unchanged; any
    // bracket would not do as a sign, since keywords have them too.
    for (std::string_view prompt : kPrompts)
      if (line.find(prompt) != std::string_view::npos) return true;
    return false;
  }

  Random* random_;
  std::string text_;
  // Where the next line starts. At 0 in an empty text_ it makes the first call of Next generate a
  // screen.
  size_t at_ = 0;
};

// A slip now and then, one in `every` lines on average.
void AppendSlip(Random* random, int every, std::string* line) {
  static const std::string_view kSlips[] = {"[USRNAME]"sv, "[YELOW]"sv, "[CLS(2)]"sv,
                                            "[GOTOXY(5)]"sv, "[MINREMAIN]"sv};
  // The first draw is made for long lines too; the second only when a slip is added. The longest
  // slip has 11 bytes, so a line that gets one stays within 210, below the 255 of a Line.
  if (random->Between(1, every) == 1 && line->size() < 200) *line += Pick(random, kSlips);
}

}  // namespace

CheckInput CheckInputText(uint64_t seed, int lines, int includes, int include_lines) {
  Random random(seed);
  ScreenLines screens(&random);
  CheckInput input;
  // The include files come first, since the source's INCLUDE lines take their names from
  // input.includes. The source then goes on in the screens where the last include file stopped.
  for (int i = 0; i < includes; ++i) {
    char name[32];
    // Pads to three digits, so 7 gives INC007.SRC; the buffer has room for any int.
    snprintf(name, sizeof name, "INC%03d.SRC", i);
    IncludeFile include{name, std::string()};
    for (int j = 0; j < include_lines; ++j) {
      std::string line = screens.Next(/*in_include=*/true);
      AppendSlip(&random, 100, &line);
      include.text += line;
      include.text += kCrLf;
    }
    input.includes.push_back(std::move(include));
  }
  // Spreads the INCLUDE lines evenly: 1000 lines with 30 files put one on every 33rd line, the
  // last on 990. With no files the stretch is longer than the source, so no line number divides by
  // it. Needs at least as many lines as files, or the stretch would be 0.
  const int stretch = includes == 0 ? lines + 1 : lines / includes;
  int included = 0;
  for (int i = 1; i <= lines; ++i) {
    std::string line;
    // Rounding down can give more places than files: 10 lines with 4 files make a stretch of 2 and
    // five places. The second test leaves the fifth an ordinary line, so each file is included
    // once.
    if (i % stretch == 0 && included < includes) {
      line = "[INCLUDE " + input.includes[included++].name + "]";
    } else {
      line = screens.Next(/*in_include=*/false);
      AppendSlip(&random, 100, &line);
    }
    input.source += line;
    input.source += kCrLf;
  }
  return input;
}

bool WriteBenchFile(const std::string& path, std::string_view bytes) {
  // Binary mode keeps each CR LF as it is on systems that translate line ends. An existing file is
  // replaced.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, because closing flushes the buffer and a full disk may show only then.
  // A file that could not be opened fails the same test.
  file.close();
  return !file.fail();
}

bool WriteIncludeFiles(const std::string& dir, const std::vector<IncludeFile>& includes) {
  bool ok = true;
  for (const IncludeFile& include : includes) {
    // After the first failure nothing more is written, but the remaining names are still printed.
    // The directory must exist already, as opening a file does not make one.
    ok = ok && WriteBenchFile(dir + "/" + include.name, include.text);
    printf("%s\n", include.name.c_str());
  }
  return ok;
}
