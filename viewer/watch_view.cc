#include "viewer/watch_view.h"

#include <errno.h>
#include <poll.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/text_sink.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/file_watch.h"
#include "platform/tool_messages.h"
#include "viewer/shown_files.h"
#include "viewer/source_stream.h"
#include "viewer/watch_picture.h"

namespace {

const char kProgram[] = "korvaview";

const char kEnter[] = "\x1b[?1049h\x1b[?25l";
// The normal screen and its cursor again, in its colours, for the shell.
const char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The paths on disk that the names of a compile's includes lead to, found
// as the compile found them; one not found is watched where it would be
// made.
class IncludePaths : public SourceIncludes {
 public:
  void IncludeFound(std::string_view name) override { Add(name); }
  void IncludeNotFound(std::string_view name) override { Add(name); }
  void IncludeIsTheOutput(std::string_view name) override { Add(name); }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  void Add(std::string_view name) {
    char path[kMaxPath];
    if (FindDosPath(name, path) == Lookup::kPathNotFound) {
      paths_.emplace_back(name);
      return;
    }
    for (const std::string& known : paths_)
      if (known == path) return;
    paths_.emplace_back(path);
  }

  std::vector<std::string> paths_;
};

// The terminal's screen while the file is watched: the picture of the file
// as it was last read, and the line below it.
class WatchScreen {
 public:
  WatchScreen(const PreviewOptions& options, Console* console)
      : options_(options), console_(console) {}

  // Reads the file again, with its includes, and draws it; what the run
  // says of it goes to the last line, and a file that cannot be read keeps
  // the picture it had.
  void Read() {
    Console::Size size = console_->TerminalSize();
    columns_ = size.columns > 0 ? size.columns : 80;
    rows_ = size.rows > 1 ? size.rows : 25;
    std::string said;
    StringSink to_said(&said);
    ToolMessages messages(kProgram, &to_said);
    ShownFiles files(options_, &messages);
    IncludePaths includes;
    files.set_includes_heard(&includes);
    WatchPicture picture(columns_, rows_ - 1);
    if (files.ShowAll(&picture)) {
      picture_ = picture.rows();
      includes_ = includes.paths();
    }
    // The last message is the one that matters most: a file not read.
    while (!said.empty() && said.back() == '\n') said.pop_back();
    size_t line = said.rfind('\n');
    status_ = said.substr(line == std::string::npos ? 0 : line + 1);
    Draw();
  }

  // The file and its includes as the last read found them.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths = {options_.files[0]};
    paths.insert(paths.end(), includes_.begin(), includes_.end());
    return paths;
  }

  // Draws the screen anew, also after a stop gives the terminal back.
  void Draw() {
    std::string text;
    for (int r = 0; r < rows_ - 1; ++r) {
      text += CursorTo(r, 0);
      text += static_cast<size_t>(r) < picture_.size() ? picture_[r] : "\x1b[0m\x1b[K";
    }
    std::string line = status_.empty() ? options_.files[0] + ": watched; q ends" : status_;
    if (line.size() > static_cast<size_t>(columns_)) line.resize(static_cast<size_t>(columns_));
    text += CursorTo(rows_ - 1, 0) + "\x1b[0;7m" + line + "\x1b[0m\x1b[K";
    console_->SetStopTexts(kLeave, kEnter, text);
    console_->WriteColoured(text);
  }

 private:
  const PreviewOptions& options_;
  Console* console_;
  int columns_ = 80;
  int rows_ = 25;
  std::vector<std::string> picture_;
  std::vector<std::string> includes_;
  std::string status_;
};

bool EndsTheWatch(const std::string& key) { return key == "q" || key == "Q" || key == "\x1b"; }

}  // namespace

int WatchView(const PreviewOptions& asked, Console* console, ToolMessages* messages) {
  if (!console->output_to_terminal() || !console->keys_from_terminal()) {
    messages->Say("--watch draws on a terminal and reads its keys: run it on one");
    return 2;
  }
  PreviewOptions options = asked;
  options.wait = false;
  options.format = PreviewFormat::kTerminal;
  // However the run ends from here on, the terminal is left as it was.
  console->SetInterruptText(kLeave);
  console->WriteColoured(kEnter);
  WatchScreen screen(options, console);
  FileWatch watch;
  auto read = [&] {
    screen.Read();
    watch.Watch(screen.Paths());
  };
  read();
  std::string key;
  for (;;) {
    // Writes out the drawing, draws it anew after a stop, and takes the
    // keys typed.
    bool ended = false, typed = false;
    while (console->PollKey(1, &key)) {
      ended |= EndsTheWatch(key);
      typed = true;
    }
    if (ended) break;
    // Any other key reads and draws the file anew, as on a terminal of
    // another size.
    if (typed) read();
    struct pollfd waits[2] = {{0, POLLIN, 0}, {watch.fd(), POLLIN, 0}};
    int n = poll(waits, watch.fd() >= 0 ? 2 : 1, watch.wait_ms());
    // A terminal that went away ends the watch.
    if ((n < 0 && errno != EINTR) || (n > 0 && (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL))))
      break;
    if (watch.Changed()) read();
  }
  console->WriteColoured(kLeave);
  console->SetInterruptText({});
  console->Finish();
  return 0;
}
