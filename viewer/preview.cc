#include "viewer/preview.h"

#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <string_view>

#include "base/printable.h"
#include "compiler/compile_lines.h"
#include "compiler/compile_observer.h"
#include "compiler/compile_state.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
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
      fprintf(stderr, "korvaview: %s: include file '%s' not found\n", Printable(path_).c_str(),
              Printable(name).c_str());
  }

 private:
  const std::string& path_;
};

// The display bytes that a compile writes, played as they come.
class PlayingSink : public TextSink {
 public:
  explicit PlayingSink(Player* player) : player_(player) {}
  void Write(std::string_view bytes) override {
    if (playing_) playing_ = player_->Play(bytes);
  }
  bool playing() const { return playing_; }

 private:
  Player* player_;
  bool playing_ = true;
};

// Opens `path` for reading, standard input for "-".
bool OpenInput(const std::string& path, int* fd, std::string* error) {
  if (path == "-") {
    *fd = 0;
    return true;
  }
  return OpenFileToRead(path, fd, error);
}

// Compiles a source as KORVA compiles it, line by line, and plays the display
// bytes as they are written, until the source ends or the player stops.
void PlaySource(int fd, const std::string& path, bool ansi, Player* player) {
  TextReader input;
  // The reader closes what it reads; standard input stays open for the keys.
  input.OpenDescriptor(fd == 0 ? dup(0) : fd, path);
  PlayingSink playing(player);
  TextWriter output;
  output.OpenSink(&playing);
  StringSink no_console(nullptr);
  IncludeListener listener(path);
  DiskFileSystem files;
  CompileState state;
  state.ansi_enabled = ansi;
  state.files = &files;
  state.output = &output;
  state.console = &no_console;
  state.observer = &listener;
  while (playing.playing() && !input.AtEnd()) {
    CompileNextLine(&input, &state);
    output.WriteLine(state.output_line);
  }
  output.Close();
}

// Plays a display file as it is read.
bool PlayDisplay(int fd, Player* player, std::string* error) {
  std::string piece;
  while (ReadPiece(fd, &piece, error))
    if (!player->Play(piece)) break;
  if (fd != 0) close(fd);
  return error->empty();
}

// Plays one file to the presenter; false, with the reason, when it cannot be
// read. Both kinds of file are played as they are read, and the output is
// written as it grows, so that a file of any length takes little memory.
bool ShowFile(const std::string& path, const PreviewOptions& options, Presenter* presenter,
              std::string* error) {
  int fd;
  if (!OpenInput(path, &fd, error)) return false;
  presenter->FileBegins(path);
  Player player(&options.profile, options.columns, options.rows, presenter);
  bool read = true;
  if (options.source)
    PlaySource(fd, path, options.ansi, &player);
  else
    read = PlayDisplay(fd, &player, error);
  player.Finish();
  presenter->FileEnds();
  return read;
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
  std::unique_ptr<TextSink> coloured;  // the console, for the terminal view
  std::unique_ptr<Presenter> presenter;
};

Outputs* g_outputs = nullptr;
bool g_terminal = false;

// Before korvaview ends on a failure, what it has drawn or written so far.
void WriteOutWhatIsHeld() {
  if (g_terminal) Console::Process()->Finish();
  if (g_outputs && !g_outputs->page.is_file()) g_outputs->page.Flush();
}

void MakePresenter(const PreviewOptions& options, Outputs* outputs) {
  if (options.format == PreviewFormat::kHtml) {
    std::string title = "korvaview: ";
    for (size_t i = 0; i < options.files.size(); ++i)
      title += (i > 0 ? ", " : "") + options.files[i];
    outputs->presenter = std::make_unique<HtmlPage>(&outputs->page, title);
  } else if (options.format == PreviewFormat::kText) {
    outputs->presenter = std::make_unique<TextPage>(&outputs->page);
  } else if (options.output) {
    outputs->presenter = std::make_unique<TerminalView>(&outputs->page, nullptr, false);
  } else {
    // Keys come from the terminal, and a file read from standard input
    // leaves none.
    Console* console = Console::Process();
    bool from_input = false;
    for (const std::string& file : options.files) from_input |= file == "-";
    bool wait = options.wait && !from_input && isatty(1) && console->keys_from_terminal();
    outputs->coloured = std::make_unique<ColouredConsole>(console);
    outputs->presenter =
        std::make_unique<TerminalView>(outputs->coloured.get(), wait ? console : nullptr,
                                       TerminalHolds(options.columns, options.rows));
  }
}

// Whether the output file is one of the files to show, by another name, a
// link, or as what standard input reads.
bool OutputWouldReplaceAFile(const PreviewOptions& options) {
  if (!options.output) return false;
  for (const std::string& file : options.files) {
    bool same = file == "-" ? DescriptorFileId(0) == FindFileId(options.output)
                            : NamesLeadToOneFile(options.output, file);
    if (same) {
      fprintf(stderr, "korvaview: %s: the output would replace the file %s\n",
              Printable(options.output).c_str(),
              file == "-" ? "read from standard input" : Printable(file).c_str());
      return true;
    }
  }
  return false;
}

}  // namespace

int Preview(const PreviewOptions& asked) {
  PreviewOptions options = asked;
  if (options.format == PreviewFormat::kDefault)
    options.format =
        !options.output && isatty(1) ? PreviewFormat::kTerminal : PreviewFormat::kText;
  if (OutputWouldReplaceAFile(options)) return 2;
  Outputs outputs;
  g_outputs = &outputs;
  g_terminal = options.format == PreviewFormat::kTerminal && !options.output;
  UseToolErrors("korvaview", WriteOutWhatIsHeld);
  int error;
  if (!outputs.page.Open(options.output, &error)) {
    fprintf(stderr, "korvaview: %s: cannot write: %s\n", Printable(options.output).c_str(),
            strerror(error));
    return 2;
  }
  MakePresenter(options, &outputs);
  bool unreadable = false;
  for (const std::string& path : options.files) {
    std::string reason;
    if (!ShowFile(path, options, outputs.presenter.get(), &reason)) {
      fprintf(stderr, "korvaview: %s: cannot read: %s\n", Printable(path).c_str(),
              reason.c_str());
      unreadable = true;
    }
  }
  outputs.presenter->Finish();
  if (g_terminal) Console::Process()->Finish();
  outputs.page.Close();
  g_outputs = nullptr;
  return unreadable ? 2 : 0;
}
