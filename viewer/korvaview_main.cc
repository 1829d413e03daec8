// korvaview: shows a display file, or a source file compiled on the fly, as
// a caller's ANSI terminal shows it, with the BBS's codes filled in from
// sample caller data: on the terminal, as a web page or as plain text.

#include <errno.h>
#include <getopt.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <string>

#include "base/printable.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/tool_messages.h"
#include "screen/terminal_kind.h"
#include "viewer/preview.h"
#include "viewer/watch_view.h"

namespace {

const char kProgram[] = "korvaview";
const char kVersion[] = "korvaview 1.00";

void Usage(FILE* out) {
  fprintf(out,
          "Usage: korvaview [options] FILE...\n"
          "Shows display files as a caller's ANSI terminal shows them, with the BBS's codes\n"
          "filled in from sample caller data.\n"
          "\n"
          "  -s, --source          the files are source files, compiled in memory as KORVA\n"
          "                        compiles them\n"
          "  -a, --ansi            compile sources with ANSI codes on, as KORVA's /a (default)\n"
          "      --no-ansi         compile sources with ANSI codes off\n"
          "      --html            write one web page, in the PC's font\n"
          "      --png             write one PNG image, in the PC's font (give -o FILE)\n"
          "      --text            write plain UTF-8 text\n"
          "      --ans             write a display file that shows the same and comes back\n"
          "                        through UNKORVA and KORVA /a byte for byte\n"
          "      --src             write the source UNKORVA makes of that display file\n"
          "      --terminal        write for a terminal, in colour (default on a terminal;\n"
          "                        plain text otherwise)\n"
          "  -o, --output=FILE     write to FILE instead of standard output\n"
          "      --set NAME=VALUE  show VALUE for the keyword NAME, as in\n"
          "                        --set USERNAME=\"Jane Doe\"\n"
          "      --columns=N       columns of the caller's screen (default: the SAUCE\n"
          "                        record's, else 80)\n"
          "      --rows=N          rows of the caller's screen (default: as the SAUCE\n"
          "                        record's font has them, else 25)\n"
          "      --font=FILE       draw in this font file instead of the PC's from fonts-pc\n"
          "      --font-width=N    cells 8 or 9 pixels wide (default: the SAUCE record's\n"
          "                        letter spacing, else 8)\n"
          "      --scale=N         draw each pixel N by N, 1 to 8 (default 1)\n"
          "      --terminal-kind=KIND\n"
          "                        show the files as a terminal of KIND shows them: dos\n"
          "                        (DOS's console, the default), vt100 (xterm, tmux) or\n"
          "                        canvas (an art editor's page); with --ans and --src, the\n"
          "                        kind the file is read as\n"
          "      --ice             iCE colours: blink is a bright background (default: the\n"
          "                        SAUCE record's flag)\n"
          "      --no-sauce        ignore SAUCE records\n"
          "      --max-pixels=N    draw no image of more than N pixels (default 64M)\n"
          "      --max-output=N    write no page, text or view of more than N bytes\n"
          "                        (default 64M)\n"
          "      --max-spool=N     keep no more than N bytes of standard input where it\n"
          "                        must be read whole before it is shown: for its SAUCE\n"
          "                        record, or for an image (default 64M)\n"
          "      --info            list the files' SAUCE records and show nothing\n"
          "      --watch           on a terminal, draw the one FILE, and draw it again each\n"
          "                        time it or one of its includes changes; q ends it\n"
          "  -n, --no-wait         do not wait for a key at the PAUSE and MORE prompts\n"
          "      --baud=N          on a terminal that waits, draw the bytes as a modem of\n"
          "                        N bits a second brings them, 300 to 115200; a key shows\n"
          "                        the rest of the screen at once\n"
          "  -h, --help            show this help and exit\n"
          "  -V, --version         show the version and exit\n"
          "\n"
          "A FILE of - is standard input. A number N may end in K, M or G (1024, 1024^2,\n"
          "1024^3).\n"
          "Exit status: 0 shown, 2 a file could not be read or written, a --max bound would\n"
          "be passed, or the options are wrong.\n");
}

// The number of option `name`, from optarg; false, after a message, when it
// is none or out of range.
bool TakeNumber(const char* name, int low, int high, int* value, ToolMessages* messages) {
  char* end;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number look out of range.
  errno = 0;
  long n = strtol(optarg, &end, 10);
  // Text without digits leaves end at optarg, and 80x leaves it at the x, so both are refused. The
  // range is tested while n is still a long, which is what keeps the cast to int from losing
  // digits.
  if (errno == 0 && end != optarg && *end == '\0' && n >= low && n <= high) {
    *value = static_cast<int>(n);
    return true;
  }
  messages->WrongUsage(std::string(name) + " wants a number from " + std::to_string(low) + " to " +
                       std::to_string(high));
  return false;
}

// The amount of option `name`, from optarg: a number that may end in K, M
// or G; false, after a message, when it is none or not positive.
bool TakeAmount(const char* name, int64_t* value, ToolMessages* messages) {
  char* end;
  errno = 0;
  long long n = strtoll(optarg, &end, 10);
  // The power of two that the unit stands for: 0 leaves a plain number as it is, and -1 marks a
  // letter that is no unit.
  int shift = 0;
  // Just one character may follow the digits. For 64MB end[1] is B, so end stays on the M and the
  // test for the terminator below refuses it. end[1] is read only once end[0] is known not to be
  // the terminator.
  if (end != optarg && end[0] != '\0' && end[1] == '\0') {
    const char* units = strchr("KMG", end[0]);
    shift = units ? 10 * static_cast<int>(units - "KMG" + 1) : -1;
    ++end;
  }
  // The order matters: a shift of -1 has to be refused before INT64_MAX is shifted by it, which
  // would be undefined. Comparing n with the shifted maximum keeps the result within int64_t: with
  // G, a shift of 30, n may be at most 8589934591. 64M passes and gives 64 << 20, or 67108864.
  if (errno == 0 && end != optarg && *end == '\0' && shift >= 0 && n >= 1 &&
      n <= (INT64_MAX >> shift)) {
    *value = static_cast<int64_t>(n) << shift;
    return true;
  }
  messages->WrongUsage(std::string(name) + " wants a number from 1, which may end in K, M or G");
  return false;
}

// Values for the options that have no letter. They start at 256, above the letters' character
// codes, so that one int from NextOption tells the two sorts apart and TakeOption can switch on
// both.
enum {
  kNoAnsi = 256,
  kHtml,
  kPng,
  kText,
  kTerminal,
  kSet,
  kColumns,
  kRows,
  kFont,
  kFontWidth,
  kScale,
  kIce,
  kNoSauce,
  kInfo,
  kAns,
  kSrc,
  kBaud,
  kMaxPixels,
  kMaxOutput,
  kMaxSpool,
  kTerminalKind,
  kWatch,
};

// getopt's table of long names: with a null third field, the fourth is what is returned. Where
// that is a letter, as for --source and -s, both spellings reach the same case in TakeOption. A
// new option needs an entry here, a case there and a line in Usage. The row of zeros ends the
// table.
const option kOptions[] = {
    {"source", no_argument, nullptr, 's'},
    {"ansi", no_argument, nullptr, 'a'},
    {"no-ansi", no_argument, nullptr, kNoAnsi},
    {"html", no_argument, nullptr, kHtml},
    {"png", no_argument, nullptr, kPng},
    {"text", no_argument, nullptr, kText},
    {"terminal", no_argument, nullptr, kTerminal},
    {"output", required_argument, nullptr, 'o'},
    {"set", required_argument, nullptr, kSet},
    {"columns", required_argument, nullptr, kColumns},
    {"rows", required_argument, nullptr, kRows},
    {"font", required_argument, nullptr, kFont},
    {"font-width", required_argument, nullptr, kFontWidth},
    {"scale", required_argument, nullptr, kScale},
    {"ice", no_argument, nullptr, kIce},
    {"no-sauce", no_argument, nullptr, kNoSauce},
    {"info", no_argument, nullptr, kInfo},
    {"ans", no_argument, nullptr, kAns},
    {"src", no_argument, nullptr, kSrc},
    {"no-wait", no_argument, nullptr, 'n'},
    {"baud", required_argument, nullptr, kBaud},
    {"max-pixels", required_argument, nullptr, kMaxPixels},
    {"max-output", required_argument, nullptr, kMaxOutput},
    {"max-spool", required_argument, nullptr, kMaxSpool},
    {"terminal-kind", required_argument, nullptr, kTerminalKind},
    {"watch", no_argument, nullptr, kWatch},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Takes one option into *options. False, after its message, when the run
// is to end with `*status`.
bool TakeOption(int c, PreviewOptions* options, ToolMessages* messages, int* status) {
  *status = 2;
  // With *status already 2, a case that only reports a mistake can return false and end the run as
  // a failure; help and version set 0 themselves.
  switch (c) {
    case 's': options->source = true; return true;
    case 'a': options->ansi = true; return true;
    case kNoAnsi: options->ansi = false; return true;
    // The format options share one field, so the last one given holds: --html --text writes text.
    // The same goes for -a and --no-ansi.
    case kHtml: options->format = PreviewFormat::kHtml; return true;
    case kPng: options->format = PreviewFormat::kPng; return true;
    case kText: options->format = PreviewFormat::kText; return true;
    case kTerminal: options->format = PreviewFormat::kTerminal; return true;
    // The pointer is kept as it is, since optarg points into argv, which lasts until main returns.
    case 'o': options->output = optarg; return true;
    case 'n': options->wait = false; return true;
    case kSet: {
      // The split is at the first equals sign, so a value may hold others: USERNAME=a=b offers Set
      // the name USERNAME and the value a=b. A missing sign and a name that Set refuses end in the
      // same message.
      const char* equals = strchr(optarg, '=');
      if (equals && options->profile.Set(std::string_view(optarg, equals - optarg), equals + 1))
        return true;
      messages->WrongUsage("--set " + Printable(optarg) +
                           ": give NAME=VALUE, with NAME a keyword that the BBS fills in, "
                           "such as USERNAME");
      return false;
    }
    case kColumns: return TakeNumber("--columns", 1, 1000, &options->setup.columns, messages);
    case kRows: return TakeNumber("--rows", 2, 1000, &options->setup.rows, messages);
    case kScale: return TakeNumber("--scale", 1, 8, &options->scale, messages);
    case kBaud: return TakeNumber("--baud", 300, 115200, &options->baud, messages);
    case kMaxPixels: return TakeAmount("--max-pixels", &options->max_pixels, messages);
    case kMaxOutput: return TakeAmount("--max-output", &options->max_output, messages);
    case kMaxSpool: return TakeAmount("--max-spool", &options->max_spool, messages);
    case kFontWidth:
      if (strcmp(optarg, "8") == 0 || strcmp(optarg, "9") == 0) {
        options->setup.font_width = optarg[0] - '0';
        return true;
      }
      messages->WrongUsage("--font-width wants 8 or 9");
      return false;
    case kFont: options->font_file = optarg; return true;
    case kTerminalKind:
      // Records that a kind was asked for, apart from which one it is. It is set before the name
      // is looked up, which makes no difference for an unknown kind, as that ends the run.
      options->terminal_kind_given = true;
      if (TerminalRulesNamed(optarg, &options->terminal)) return true;
      messages->WrongUsage("--terminal-kind " + Printable(optarg) + ": give " + kTerminalKindNames);
      return false;
    case kIce: options->setup.ice = 1; return true;
    case kNoSauce: options->sauce = false; return true;
    case kInfo: options->info = true; return true;
    case kWatch: options->watch = true; return true;
    case kAns: options->format = PreviewFormat::kAns; return true;
    case kSrc: options->format = PreviewFormat::kSrc; return true;
    case 'h':
      // Help that was asked for is output, not an error, so it goes to standard output, and false
      // with status 0 ends the run as a success.
      Usage(stdout);
      *status = 0;
      return false;
    case 'V':
      printf("%s\n", kVersion);
      *status = 0;
      return false;
    // NextOption has said what is wrong.
    default: return false;
  }
}

}  // namespace

// Options are taken one at a time into one PreviewOptions, the operands become its files, and then
// either Preview or WatchView does the work and gives the exit status. What is checked here is
// what no single option can tell: that there is a file, and that --watch fits the rest.
int main(int argc, char** argv) {
  // Its clean-up leaves the terminal as it was however the program ends.
  Console* console = Console::Process();
  ToolMessages messages(kProgram);
  messages.HandleIoFailures();
  // Built now, since a string might not be made once memory has run out, and static so that the
  // pointer handed over below stays valid to the end of the run.
  static const std::string out_of_memory = std::string(kProgram) + ": out of memory\n";
  EndRunWhenMemoryRunsOut(out_of_memory.c_str(), 2);
  PreviewOptions options;
  int c, status;
  // In the letters, the colon after o says that -o takes an argument. A false from TakeOption ends
  // the run at once, so options after a wrong one are not looked at.
  while ((c = messages.NextOption(argc, argv, "sano:hV", kOptions)) != -1)
    if (!TakeOption(c, &options, &messages, &status)) return status;
  if (optind == argc) {
    messages.WrongUsage("no file given");
    return 2;
  }
  options.files.assign(argv + optind, argv + argc);
  if (!options.watch) return Preview(options, console, &messages);
  // Standard input is refused, as it has no name to open it by again for another drawing.
  if (options.files.size() != 1 || options.files[0] == "-") {
    messages.WrongUsage("--watch takes one file, by its name");
    return 2;
  }
  // kDefault passes because --watch without a format already means the terminal.
  if (options.output || options.info ||
      (options.format != PreviewFormat::kDefault && options.format != PreviewFormat::kTerminal)) {
    messages.WrongUsage("--watch draws on the terminal, and writes no other output");
    return 2;
  }
  return WatchView(options, console, &messages);
}
