// korvaview: shows a display file, or a source file compiled on the fly, as
// a caller's ANSI terminal shows it, with the BBS's codes filled in from
// sample caller data: on the terminal, as a web page or as plain text.

#include <errno.h>
#include <getopt.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/whole_file.h"
#include "viewer/caller_profile.h"
#include "viewer/html_page.h"
#include "viewer/player.h"
#include "viewer/terminal_view.h"
#include "viewer/text_page.h"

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

enum class Format { kDefault, kTerminal, kHtml, kText };

struct Options {
  bool source = false;
  bool ansi = true;
  bool wait = true;
  Format format = Format::kDefault;
  const char* output = nullptr;
  int columns = 80;
  int rows = 25;
};

bool ReadNumber(const char* text, int low, int high, int* value) {
  char* end;
  errno = 0;
  long n = strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < low || n > high) return false;
  *value = static_cast<int>(n);
  return true;
}

// Tells of include files that KORVA would not find, as it would.
class IncludeListener : public CompileObserver {
 public:
  explicit IncludeListener(const std::string& path) : path_(path) {}
  void MainLine(const Line&, size_t) override {}
  void Token(size_t, std::string_view, bool) override {}
  void OutputCut(size_t, size_t) override {}
  void IncludeBegins(std::string_view name, bool found) override {
    if (!found)
      fprintf(stderr, "korvaview: %s: include file '%.*s' not found\n", path_.c_str(),
              static_cast<int>(name.size()), name.data());
  }
  void IncludedLine(const Line&, size_t) override {}
  void IncludeEnds() override {}

 private:
  const std::string& path_;
};

// Where the page or the text goes: standard output or the output file, in
// pieces as it grows.
class Output {
 public:
  bool Open(const char* name) {
    if (!name) return true;
    int error;
    if (!CreateOutputFile(name, &fd_, &error)) return false;
    file_ = true;
    return true;
  }
  std::string* text() { return &text_; }
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }
  // Writes out what has grown, or all of it; false once a write has failed.
  bool Flush(bool all) {
    if (error_ != 0) return false;
    if (!all && text_.size() < 65536) return true;
    size_t done = 0;
    while (done < text_.size()) {
      ssize_t n = write(fd_, text_.data() + done, text_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : ENOSPC;
        return false;
      }
      done += static_cast<size_t>(n);
    }
    text_.clear();
    return true;
  }
  bool Close() {
    if (!file_) return true;
    file_ = false;
    if (close(fd_) != 0) {
      error_ = errno;
      return false;
    }
    CommitOutputFile();
    return true;
  }

 private:
  std::string text_;
  int error_ = 0;
  int fd_ = 1;
  bool file_ = false;
};

// The display bytes of a source file, compiled as KORVA compiles it.
bool CompileSource(const std::string& path, bool ansi, std::string* display,
                   std::string* error) {
  std::string source;
  bool read = path == "-" ? ReadAll(0, &source, error) : ReadWholeFile(path, &source, error);
  if (!read) return false;
  IncludeListener listener(path);
  DiskFileSystem files;
  CompileText(source, ansi, &files, &listener, display, nullptr);
  return true;
}

// Plays one file to the presenter; false, with the reason, when it cannot be
// read. A display file is played as it is read, and the page or the text is
// written as it grows, so that a file of any size takes little memory.
bool ShowFile(const std::string& path, const Options& options, const CallerProfile& profile,
              Presenter* presenter, Output* output, std::string* error) {
  std::string display;
  int fd = 0;
  if (options.source) {
    if (!CompileSource(path, options.ansi, &display, error)) return false;
  } else if (path != "-" && !OpenFileToRead(path, &fd, error)) {
    return false;
  }
  presenter->FileBegins(path);
  Player player(&profile, options.columns, options.rows, presenter);
  std::string_view rest = display;
  std::string piece;
  for (;;) {
    std::string_view bytes;
    if (options.source) {
      bytes = rest.substr(0, 65536);
      rest.remove_prefix(bytes.size());
    } else if (ReadPiece(fd, &piece, error)) {
      bytes = piece;
    }
    if (bytes.empty() || !player.Play(bytes) || !output->Flush(false)) break;
  }
  if (fd != 0) close(fd);
  player.Finish();
  presenter->FileEnds();
  return error->empty();
}

// The end of a run whose output could not be written. A reader such as head
// that has seen enough is no failure to report.
[[noreturn]] void CannotWrite(const char* name, int error) {
  if (error != EPIPE) fprintf(stderr, "korvaview: %s: cannot write: %s\n", name, strerror(error));
  DiscardOutputFile();
  _exit(2);
}

void CannotWriteTerminal(int error) {
  Console::Process()->Finish();  // the terminal out of key mode
  CannotWrite("standard output", error);
}

// A screen can be drawn again over itself only on a terminal that holds it.
bool TerminalHolds(int columns, int rows) {
  struct winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) != 0) return false;
  return size.ws_col >= columns && size.ws_row > rows;
}

}  // namespace

int main(int argc, char** argv) {
  enum { kNoAnsi = 256, kHtml, kText, kTerminal, kSet, kColumns, kRows };
  static const option kOptions[] = {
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
  // Its handlers leave the terminal as it was and remove an unfinished
  // output file on an interrupt.
  Console* console = Console::Process();
  console->OnWriteFailure(CannotWriteTerminal);
  Options options;
  CallerProfile profile;
  int c;
  while ((c = getopt_long(argc, argv, "sano:hV", kOptions, nullptr)) != -1) {
    switch (c) {
      case 's': options.source = true; break;
      case 'a': options.ansi = true; break;
      case kNoAnsi: options.ansi = false; break;
      case kHtml: options.format = Format::kHtml; break;
      case kText: options.format = Format::kText; break;
      case kTerminal: options.format = Format::kTerminal; break;
      case 'o': options.output = optarg; break;
      case 'n': options.wait = false; break;
      case kSet: {
        const char* equals = strchr(optarg, '=');
        if (!equals || !profile.Set(std::string_view(optarg, equals - optarg), equals + 1)) {
          fprintf(stderr,
                  "korvaview: --set %s: give NAME=VALUE, with NAME a keyword that the BBS "
                  "fills in, such as USERNAME\n",
                  optarg);
          return 2;
        }
        break;
      }
      case kColumns:
        if (!ReadNumber(optarg, 1, 1000, &options.columns)) {
          fprintf(stderr, "korvaview: --columns wants a number from 1 to 1000\n");
          return 2;
        }
        break;
      case kRows:
        if (!ReadNumber(optarg, 2, 1000, &options.rows)) {
          fprintf(stderr, "korvaview: --rows wants a number from 2 to 1000\n");
          return 2;
        }
        break;
      case 'h': Usage(stdout); return 0;
      case 'V': printf("%s\n", kVersion); return 0;
      default: Usage(stderr); return 2;
    }
  }
  if (optind == argc) {
    fprintf(stderr, "korvaview: no file given\n");
    Usage(stderr);
    return 2;
  }
  if (options.format == Format::kDefault)
    options.format = !options.output && isatty(1) ? Format::kTerminal : Format::kText;

  // The page must never take the place of the file it shows.
  for (int i = optind; i < argc && options.output; ++i)
    if (NamesLeadToOneFile(options.output, argv[i])) {
      fprintf(stderr, "korvaview: %s: the output would replace the file %s\n", options.output,
              argv[i]);
      return 2;
    }
  Output output;
  if (!output.Open(options.output)) {
    fprintf(stderr, "korvaview: %s: cannot write: %s\n", options.output, strerror(errno));
    return 2;
  }
  std::unique_ptr<Presenter> presenter;
  std::unique_ptr<Console> terminal_file;  // terminal output into the output file
  HtmlPage* page = nullptr;
  if (options.format == Format::kHtml) {
    std::string title = "korvaview: ";
    for (int i = optind; i < argc; ++i) title += std::string(i > optind ? ", " : "") + argv[i];
    presenter = std::make_unique<HtmlPage>(output.text(), title);
    page = static_cast<HtmlPage*>(presenter.get());
  } else if (options.format == Format::kText) {
    presenter = std::make_unique<TextPage>(output.text());
  } else if (options.output) {
    terminal_file = std::make_unique<Console>(output.text());
    presenter = std::make_unique<TerminalView>(terminal_file.get(), false, false);
  } else {
    // Keys come from the terminal, and a file read from standard input
    // leaves none.
    bool from_input = false;
    for (int i = optind; i < argc; ++i) from_input |= strcmp(argv[i], "-") == 0;
    bool wait = options.wait && !from_input && isatty(1) && console->keys_from_terminal();
    presenter = std::make_unique<TerminalView>(console, wait,
                                               TerminalHolds(options.columns, options.rows));
  }

  bool unreadable = false;
  for (int i = optind; i < argc && !output.failed(); ++i) {
    std::string path = argv[i];
    std::string error;
    if (!ShowFile(path, options, profile, presenter.get(), &output, &error)) {
      fprintf(stderr, "korvaview: %s: cannot read: %s\n", path.c_str(), error.c_str());
      unreadable = true;
    }
  }
  if (page) page->Finish();
  if (options.format == Format::kTerminal && !options.output) console->Finish();
  if (!output.Flush(true) || !output.Close())
    CannotWrite(options.output ? options.output : "standard output", output.error());
  return unreadable ? 2 : 0;
}
