#include "viewer/preview.h"

#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <string_view>

#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/tool_errors.h"
#include "platform/whole_file.h"
#include "viewer/html_page.h"
#include "viewer/page_output.h"
#include "viewer/player.h"
#include "viewer/terminal_view.h"
#include "viewer/text_page.h"

namespace {

// Tells of include files that KORVA would not find, as it would.
class IncludeListener : public CompileObserver {
 public:
  explicit IncludeListener(const std::string& path) : path_(path) {}
  void IncludeBegins(std::string_view name, bool found) override {
    if (!found)
      fprintf(stderr, "korvaview: %s: include file '%.*s' not found\n", path_.c_str(),
              static_cast<int>(name.size()), name.data());
  }

 private:
  const std::string& path_;
};

// The display bytes of a source file, compiled as KORVA compiles it.
bool CompileSource(const std::string& path, bool ansi, std::string* display, std::string* error) {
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
bool ShowFile(const std::string& path, const PreviewOptions& options, Presenter* presenter,
              PageOutput* output, std::string* error) {
  std::string display;
  int fd = 0;
  if (options.source) {
    if (!CompileSource(path, options.ansi, &display, error)) return false;
  } else if (path != "-" && !OpenFileToRead(path, &fd, error)) {
    return false;
  }
  presenter->FileBegins(path);
  Player player(&options.profile, options.columns, options.rows, presenter);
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
    if (bytes.empty() || !player.Play(bytes)) break;
    output->Flush(false);
  }
  if (fd != 0) close(fd);
  player.Finish();
  presenter->FileEnds();
  return error->empty();
}

// A screen can be drawn again over itself only on a terminal that holds it.
bool TerminalHolds(int columns, int rows) {
  struct winsize size;
  if (ioctl(1, TIOCGWINSZ, &size) != 0) return false;
  return size.ws_col >= columns && size.ws_row > rows;
}

// What the presenters of one run write through.
struct Outputs {
  PageOutput page;
  std::unique_ptr<TextSink> sink;  // the terminal view's
  std::unique_ptr<Presenter> presenter;
};

Outputs* g_outputs = nullptr;
bool g_terminal = false;

// Before korvaview ends on a failure, what it has drawn or written so far.
void WriteOutWhatIsHeld() {
  if (g_terminal) Console::Process()->Finish();
  if (g_outputs && !g_outputs->page.is_file()) g_outputs->page.Flush(true);
}

void MakePresenter(const PreviewOptions& options, Outputs* outputs) {
  if (options.format == PreviewFormat::kHtml) {
    std::string title = "korvaview: ";
    for (size_t i = 0; i < options.files.size(); ++i)
      title += (i > 0 ? ", " : "") + options.files[i];
    outputs->presenter = std::make_unique<HtmlPage>(outputs->page.text(), title);
  } else if (options.format == PreviewFormat::kText) {
    outputs->presenter = std::make_unique<TextPage>(outputs->page.text());
  } else if (options.output) {
    outputs->sink = std::make_unique<StringSink>(outputs->page.text());
    outputs->presenter = std::make_unique<TerminalView>(outputs->sink.get(), nullptr, false);
  } else {
    // Keys come from the terminal, and a file read from standard input
    // leaves none.
    Console* console = Console::Process();
    bool from_input = false;
    for (const std::string& file : options.files) from_input |= file == "-";
    bool wait = options.wait && !from_input && isatty(1) && console->keys_from_terminal();
    outputs->sink = std::make_unique<ColouredConsole>(console);
    outputs->presenter =
        std::make_unique<TerminalView>(outputs->sink.get(), wait ? console : nullptr,
                                       TerminalHolds(options.columns, options.rows));
  }
}

}  // namespace

int Preview(const PreviewOptions& asked) {
  PreviewOptions options = asked;
  if (options.format == PreviewFormat::kDefault)
    options.format = !options.output && isatty(1) ? PreviewFormat::kTerminal : PreviewFormat::kText;
  // The page must never take the place of the file it shows.
  for (const std::string& file : options.files)
    if (options.output && NamesLeadToOneFile(options.output, file)) {
      fprintf(stderr, "korvaview: %s: the output would replace the file %s\n", options.output,
              file.c_str());
      return 2;
    }
  Outputs outputs;
  g_outputs = &outputs;
  g_terminal = options.format == PreviewFormat::kTerminal && !options.output;
  UseToolErrors("korvaview", WriteOutWhatIsHeld);
  int error;
  if (!outputs.page.Open(options.output, &error)) {
    fprintf(stderr, "korvaview: %s: cannot write: %s\n", options.output, strerror(error));
    return 2;
  }
  MakePresenter(options, &outputs);
  bool unreadable = false;
  for (const std::string& path : options.files) {
    std::string reason;
    if (!ShowFile(path, options, outputs.presenter.get(), &outputs.page, &reason)) {
      fprintf(stderr, "korvaview: %s: cannot read: %s\n", path.c_str(), reason.c_str());
      unreadable = true;
    }
  }
  outputs.presenter->Finish();
  if (g_terminal) Console::Process()->Finish();
  outputs.page.Close();
  g_outputs = nullptr;
  return unreadable ? 2 : 0;
}
