#include "viewer/preview.h"

#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <string_view>

#include "base/printable.h"
#include "outputs/html_page.h"
#include "outputs/page_output.h"
#include "outputs/pc_font.h"
#include "outputs/png_page.h"
#include "outputs/terminal_page.h"
#include "outputs/terminal_view.h"
#include "outputs/text_page.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/tool_errors.h"
#include "platform/whole_file.h"
#include "screen/player.h"
#include "viewer/bring_in.h"
#include "viewer/input_file.h"
#include "viewer/source_look.h"
#include "viewer/source_stream.h"

namespace {

const char kSoftware[] = "korvaview 1.00";

// The display bytes that a compile writes, played as they come.
class PlayingSink : public TextSink {
 public:
  explicit PlayingSink(Player* player) : player_(player) {}
  void Write(std::string_view bytes) override {
    if (playing_) playing_ = player_->Play(bytes);
  }
  const bool* playing_flag() const { return &playing_; }

 private:
  Player* player_;
  bool playing_ = true;
};

// The image's bytes into the output, which ends the run if it cannot take
// them.
class OutputPngSink : public PngSink {
 public:
  explicit OutputPngSink(PageOutput* output) : output_(output) {}
  bool Write(const unsigned char* bytes, size_t size, std::string*) override {
    output_->Write(std::string_view(reinterpret_cast<const char*>(bytes), size));
    return true;
  }

 private:
  PageOutput* output_;
};

// Compiles a source as KORVA compiles it and plays the display bytes as they
// are written, until the source ends or the player stops.
void PlaySource(int fd, const std::string& path, bool ansi, Player* player) {
  PlayingSink playing(player);
  CompileSource(fd, path, ansi, &playing, playing.playing_flag());
}

// Plays a display file as it is read, and looks at it as `look` does.
bool PlayDisplay(int fd, Player* player, SourceLook* look, std::string* error) {
  std::string piece;
  while (ReadPiece(fd, &piece, error)) {
    look->Add(piece);
    if (!player->Play(piece)) break;
  }
  return error->empty();
}

// One pass over the files, to one presenter. Standard input, which cannot
// be opened again, is kept for every pass.
class Pass {
 public:
  explicit Pass(const PreviewOptions& options) : options_(options) {}

  // Opens `path` from its start; false with the reason.
  bool Open(const std::string& path, std::unique_ptr<InputFile>* file, std::string* error) {
    bool again = options_.format == PreviewFormat::kPng || (!options_.source && options_.sauce);
    if (path == "-" && stdin_) {
      file->reset();
      return stdin_->Rewind(error);
    }
    auto opened = std::make_unique<InputFile>();
    if (!opened->Open(path, again, error)) return false;
    *file = std::move(opened);
    return true;
  }

  InputFile* Input(const std::string& path, std::unique_ptr<InputFile>* file) {
    if (path == "-") {
      if (*file) stdin_ = std::move(*file);
      return stdin_.get();
    }
    return file->get();
  }

 private:
  const PreviewOptions& options_;
  std::unique_ptr<InputFile> stdin_;
};

// Plays one file to the presenter; false, with the reason, when it cannot be
// read. Both kinds of file are played as they are read, and the output is
// written as it grows, so that a file of any length takes little memory.
bool ShowFile(const std::string& path, const PreviewOptions& options, Pass* pass,
              Presenter* presenter, bool tell, std::string* error) {
  std::unique_ptr<InputFile> opened;
  if (!pass->Open(path, &opened, error)) return false;
  InputFile* input = pass->Input(path, &opened);
  SauceRecord record;
  bool has_record = !options.source && options.sauce && input->UsableSauce(path, &record);
  ScreenSetup setup = SetupFor(options.setup, has_record ? &record : nullptr);
  presenter->FileBegins(path);
  if (has_record) presenter->FileInfo(record);
  Player player(&options.profile, setup.columns, setup.rows, presenter, setup.ice);
  bool read = true;
  SourceLook look;
  if (options.source)
    PlaySource(input->fd(), path, options.ansi, &player);
  else
    read = PlayDisplay(input->fd(), &player, &look, error);
  player.Finish();
  presenter->FileEnds();
  // A source shown as a display file is bracketed text on the screen.
  if (tell && look.LooksLikeSource())
    fprintf(stderr, "korvaview: %s: looks like a source file; use --source to compile it\n",
            Printable(path).c_str());
  return read;
}

// Shows every file once; false when one could not be read, which is told
// when `tell`.
bool ShowFiles(const PreviewOptions& options, Pass* pass, Presenter* presenter, bool tell = true) {
  bool all = true;
  for (const std::string& path : options.files) {
    std::string reason;
    if (!ShowFile(path, options, pass, presenter, tell, &reason)) {
      if (tell)
        fprintf(stderr, "korvaview: %s: cannot read: %s\n", Printable(path).c_str(),
                reason.c_str());
      all = false;
    }
  }
  return all;
}

// The size of the terminal on standard output; one it does not tell holds
// any screen.
TerminalView::Size TerminalSize() {
  TerminalView::Size size = {1000, 1000};
  struct winsize terminal;
  if (ioctl(1, TIOCGWINSZ, &terminal) != 0) return size;
  if (terminal.ws_col > 0) size.columns = terminal.ws_col;
  if (terminal.ws_row > 0) size.rows = terminal.ws_row;
  return size;
}

// Standard error, for the notices of the terminal view.
class NoticeSink : public TextSink {
 public:
  void Write(std::string_view text) override { fwrite(text.data(), 1, text.size(), stderr); }
};

// What the presenters of one run write through.
struct Outputs {
  PageOutput page;
  std::unique_ptr<TextSink> coloured;  // the console, for the terminal view
  NoticeSink notices;
  std::unique_ptr<Presenter> presenter;
  PcFont font;
  bool has_font = false;
  PageFont page_font;
};

Outputs* g_outputs = nullptr;
bool g_terminal = false;

// Before korvaview ends on a failure, what it has drawn or written so far.
void WriteOutWhatIsHeld() {
  if (g_terminal) Console::Process()->Finish();
  if (g_outputs && !g_outputs->page.is_file()) g_outputs->page.Flush();
}

// The setup of the first file decides the font of a page or an image.
ScreenSetup FirstSetup(const PreviewOptions& options) {
  if (options.files.empty() || options.files[0] == "-" || options.source || !options.sauce)
    return SetupFor(options.setup, nullptr);
  InputFile input;
  std::string error, reason;
  SauceRecord record;
  bool has_record = input.Open(options.files[0], true, &error) &&
                    input.Sauce(&record, &reason) == SauceStatus::kRecord;
  return SetupFor(options.setup, has_record ? &record : nullptr);
}

// Loads the font to draw in; false with the reason.
bool LoadFont(const PreviewOptions& options, PcFont* font, std::string* error) {
  ScreenSetup setup = FirstSetup(options);
  std::string path;
  if (options.font_file)
    path = options.font_file;
  else if (!FindPcFont(FontFileFor(setup), PcFontFolders(), &path, error))
    return false;
  if (font->Load(path, setup.nine_columns, error)) return true;
  *error = Printable(path) + ": " + *error;
  return false;
}

// The font as a page carries it.
bool MakePageFont(const PcFont& font, PageFont* page_font, std::string* error) {
  if (!ReadWholeFile(font.path(), &page_font->file, error)) return false;
  page_font->pixel_size = font.pixel_size();
  page_font->cell_width = font.width();
  page_font->cell_height = font.height();
  page_font->spacing = font.widened() ? 1 : 0;
  page_font->credit = font.credit();
  return true;
}

void MakePresenter(const PreviewOptions& options, Outputs* outputs) {
  if (options.format == PreviewFormat::kHtml) {
    std::string title = "korvaview: ";
    for (size_t i = 0; i < options.files.size(); ++i)
      title += (i > 0 ? ", " : "") + options.files[i];
    outputs->presenter = std::make_unique<HtmlPage>(
        &outputs->page, title, outputs->has_font ? &outputs->page_font : nullptr, options.scale);
  } else if (options.format == PreviewFormat::kText) {
    outputs->presenter = std::make_unique<TextPage>(&outputs->page);
  } else if (options.output) {
    outputs->presenter = std::make_unique<TerminalPage>(&outputs->page);
  } else {
    // Keys come from the terminal, and a file read from standard input
    // leaves none. A view that does not wait writes what it would write
    // into a pipe, and the bytes come at once.
    Console* console = Console::Process();
    bool from_input = false;
    for (const std::string& file : options.files) from_input |= file == "-";
    bool wait = options.wait && !from_input && isatty(1) && console->keys_from_terminal();
    outputs->coloured = std::make_unique<ColouredConsole>(console);
    if (wait)
      outputs->presenter = std::make_unique<TerminalView>(
          outputs->coloured.get(), console, &outputs->notices, TerminalSize(), options.baud);
    else
      outputs->presenter = std::make_unique<TerminalPage>(outputs->coloured.get());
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

// The SAUCE records of the files, as key: value lines.
int ListRecords(const PreviewOptions& options) {
  bool all = true;
  for (size_t i = 0; i < options.files.size(); ++i) {
    const std::string& path = options.files[i];
    InputFile input;
    std::string error, reason;
    if (!input.Open(path, true, &error)) {
      fprintf(stderr, "korvaview: %s: cannot read: %s\n", Printable(path).c_str(), error.c_str());
      all = false;
      continue;
    }
    SauceRecord record;
    std::string lines = (i > 0 ? "\nfile: " : "file: ") + Printable(path) + "\n";
    switch (input.Sauce(&record, &reason)) {
      case SauceStatus::kRecord: lines += SauceInfo(record); break;
      case SauceStatus::kBroken: lines += "sauce: broken: " + Printable(reason) + "\n"; break;
      case SauceStatus::kNoRecord: lines += "sauce: none\n"; break;
    }
    fputs(lines.c_str(), stdout);
  }
  return all ? 0 : 2;
}

// Draws the image in two passes, of which the first counts its rows; false
// when it cannot be drawn, with *all false when a file could not be read.
bool DrawImage(const PreviewOptions& options, Outputs* outputs, Pass* pass, bool* all) {
  PngRowCounter counter;
  *all = ShowFiles(options, pass, &counter);
  OutputPngSink sink(&outputs->page);
  PngPage image(&outputs->font, options.scale, kSoftware, &sink);
  std::string error;
  // What could not be read the first time has said so.
  bool drawn = image.Begin(counter.columns(), counter.rows(), &error) &&
               (ShowFiles(options, pass, &image, false), image.End(&error));
  if (!drawn) fprintf(stderr, "korvaview: %s\n", error.c_str());
  return drawn;
}

}  // namespace

int Preview(const PreviewOptions& asked) {
  PreviewOptions options = asked;
  if (options.info) return ListRecords(options);
  if (options.format == PreviewFormat::kAns || options.format == PreviewFormat::kSrc)
    return BringIn(options);
  if (options.format == PreviewFormat::kDefault)
    options.format = !options.output && isatty(1) ? PreviewFormat::kTerminal : PreviewFormat::kText;
  if (options.format == PreviewFormat::kPng && !options.output && isatty(1)) {
    fprintf(stderr, "korvaview: --png writes an image, not for a terminal: give -o FILE\n");
    return 2;
  }
  if (OutputWouldReplaceAFile(options)) return 2;
  Outputs outputs;
  if (options.format == PreviewFormat::kPng || options.format == PreviewFormat::kHtml) {
    std::string error;
    outputs.has_font = LoadFont(options, &outputs.font, &error) &&
                       (options.format == PreviewFormat::kPng ||
                        MakePageFont(outputs.font, &outputs.page_font, &error));
    if (!outputs.has_font && options.format == PreviewFormat::kPng) {
      fprintf(stderr, "korvaview: %s\n", error.c_str());
      return 2;
    }
    if (!outputs.has_font)
      fprintf(stderr, "korvaview: %s; the page uses a font of the system's\n", error.c_str());
  }
  g_outputs = &outputs;
  g_terminal = options.format == PreviewFormat::kTerminal && !options.output;
  UseToolErrors("korvaview", WriteOutWhatIsHeld);
  int error;
  if (!outputs.page.Open(options.output, &error)) {
    fprintf(stderr, "korvaview: %s: cannot write: %s\n", Printable(options.output).c_str(),
            strerror(error));
    return 2;
  }
  Pass pass(options);
  bool shown;
  if (options.format == PreviewFormat::kPng) {
    if (!DrawImage(options, &outputs, &pass, &shown)) {
      // No image is better than a broken one.
      DiscardOutputFile();
      return 2;
    }
  } else {
    MakePresenter(options, &outputs);
    shown = ShowFiles(options, &pass, outputs.presenter.get());
    outputs.presenter->Finish();
  }
  if (g_terminal) Console::Process()->Finish();
  outputs.page.Close();
  g_outputs = nullptr;
  return shown ? 0 : 2;
}
