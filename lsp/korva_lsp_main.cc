// korva-lsp: a Language Server Protocol server for source files, which an
// editor starts and talks to on standard input and output.

#include <getopt.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include "lsp/features.h"
#include "lsp/message_reader.h"
#include "lsp/message_writer.h"
#include "lsp/server.h"
#include "platform/tool_messages.h"

namespace {

const char kProgram[] = "korva-lsp";
// kServerVersion in lsp/server.cc holds the same number for the initialize result, so a new
// version changes both.
const char kVersion[] = "korva-lsp 1.00";

void Usage() {
  printf(
      "Usage: korva-lsp [--stdio]\n"
      "A Language Server Protocol server for source files: an editor starts it and\n"
      "talks to it on standard input and output, and it shows korvacheck's warnings as\n"
      "the text is typed.\n"
      "\n"
      "      --stdio      talk on standard input and output (the only way; accepted\n"
      "                   as editors pass it)\n"
      "  -h, --help       show this help and exit\n"
      "  -V, --version    show the version and exit\n"
      "\n"
      "Exit status: 0 after the editor asked it to shut down, 1 when its input ended\n"
      "or could not be read as messages before that, 2 the options are wrong.\n");
}

// 256 lies above any unsigned char value, so --stdio cannot collide with the letters 'h' and 'V'
// in the switch.
enum { kStdio = 256 };

}  // namespace

int main(int argc, char** argv) {
  ToolMessages messages(kProgram);
  static const option kOptions[] = {
      {"stdio", no_argument, nullptr, kStdio},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  int c;
  while ((c = messages.NextOption(argc, argv, "hV", kOptions)) != -1) {
    switch (c) {
      case kStdio: break;
      // Help and version may print on standard output because the process returns before any
      // protocol message goes there.
      case 'h': Usage(); return 0;
      case 'V': printf("%s\n", kVersion); return 0;
      default: return 2;
    }
  }
  // optind is the first argument that is no option; anything left there ends the run with status
  // 2.
  if (optind != argc) {
    messages.WrongUsage("no file is given to korva-lsp: the editor sends the documents");
    return 2;
  }
  // A client that has gone is seen as a failed write, not a signal.
  signal(SIGPIPE, SIG_IGN);
  // The server sends through this writer for its whole life, so the writer is declared first and
  // destroyed after it.
  DescriptorWriter writer(STDOUT_FILENO);
  Server server(&writer);
  // Features register before Run, as initialize reports the capabilities they have filled in.
  RegisterFeatures(&server);
  MessageReader reader(STDIN_FILENO);
  return server.Run(&reader, &messages);
}
