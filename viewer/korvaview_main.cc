// korvaview: shows a display file, or a source file compiled on the fly, as
// a caller's ANSI terminal shows it, with the BBS's codes filled in from
// sample caller data: on the terminal, as a web page or as plain text.

#include <errno.h>
#include <getopt.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/console.h"
#include "viewer/preview.h"

namespace {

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
          "      --html            write one web page\n"
          "      --text            write plain UTF-8 text\n"
          "      --terminal        write for a terminal, in colour (default on a terminal;\n"
          "                        plain text otherwise)\n"
          "  -o, --output=FILE     write to FILE instead of standard output\n"
          "      --set NAME=VALUE  show VALUE for the keyword NAME, as in\n"
          "                        --set USERNAME=\"Jane Doe\"\n"
          "      --columns=N       columns of the caller's screen (default 80)\n"
          "      --rows=N          rows of the caller's screen (default 25)\n"
          "  -n, --no-wait         do not wait for a key at the PAUSE and MORE prompts\n"
          "  -h, --help            show this help and exit\n"
          "  -V, --version         show the version and exit\n"
          "\n"
          "A FILE of - is standard input.\n"
          "Exit status: 0 shown, 2 a file could not be read or written, or the options are\n"
          "wrong.\n");
}

bool ReadNumber(const char* text, int low, int high, int* value) {
  char* end;
  errno = 0;
  long n = strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < low || n > high) return false;
  *value = static_cast<int>(n);
  return true;
}

enum { kNoAnsi = 256, kHtml, kText, kTerminal, kSet, kColumns, kRows };

const option kOptions[] = {
    {"source", no_argument, nullptr, 's'},
    {"ansi", no_argument, nullptr, 'a'},
    {"no-ansi", no_argument, nullptr, kNoAnsi},
    {"html", no_argument, nullptr, kHtml},
    {"text", no_argument, nullptr, kText},
    {"terminal", no_argument, nullptr, kTerminal},
    {"output", required_argument, nullptr, 'o'},
    {"set", required_argument, nullptr, kSet},
    {"columns", required_argument, nullptr, kColumns},
    {"rows", required_argument, nullptr, kRows},
    {"no-wait", no_argument, nullptr, 'n'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Takes one option into *options. False, after its message, when the run
// is to end with `*status`.
bool TakeOption(int c, PreviewOptions* options, int* status) {
  *status = 2;
  switch (c) {
    case 's': options->source = true; return true;
    case 'a': options->ansi = true; return true;
    case kNoAnsi: options->ansi = false; return true;
    case kHtml: options->format = PreviewFormat::kHtml; return true;
    case kText: options->format = PreviewFormat::kText; return true;
    case kTerminal: options->format = PreviewFormat::kTerminal; return true;
    case 'o': options->output = optarg; return true;
    case 'n': options->wait = false; return true;
    case kSet: {
      const char* equals = strchr(optarg, '=');
      if (equals && options->profile.Set(std::string_view(optarg, equals - optarg), equals + 1))
        return true;
      fprintf(stderr,
              "korvaview: --set %s: give NAME=VALUE, with NAME a keyword that the BBS fills "
              "in, such as USERNAME\n",
              optarg);
      return false;
    }
    case kColumns:
      if (ReadNumber(optarg, 1, 1000, &options->columns)) return true;
      fprintf(stderr, "korvaview: --columns wants a number from 1 to 1000\n");
      return false;
    case kRows:
      if (ReadNumber(optarg, 2, 1000, &options->rows)) return true;
      fprintf(stderr, "korvaview: --rows wants a number from 2 to 1000\n");
      return false;
    case 'h':
      Usage(stdout);
      *status = 0;
      return false;
    case 'V':
      printf("%s\n", kVersion);
      *status = 0;
      return false;
    default: Usage(stderr); return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Its clean-up leaves the terminal as it was however the program ends.
  Console::Process();
  PreviewOptions options;
  int c, status;
  while ((c = getopt_long(argc, argv, "sano:hV", kOptions, nullptr)) != -1)
    if (!TakeOption(c, &options, &status)) return status;
  if (optind == argc) {
    fprintf(stderr, "korvaview: no file given\n");
    Usage(stderr);
    return 2;
  }
  options.files.assign(argv + optind, argv + argc);
  return Preview(options);
}
