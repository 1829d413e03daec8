#include "viewer/preview.h"

#include <stdio.h>

#include <memory>
#include <string_view>

#include "base/printable.h"
#include "outputs/html_page.h"
#include "outputs/output_bound.h"
#include "outputs/page_output.h"
#include "outputs/pc_font.h"
#include "outputs/png_page.h"
#include "outputs/terminal_page.h"
#include "outputs/terminal_view.h"
#include "outputs/text_page.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/output_file.h"
#include "platform/tool_messages.h"
#include "platform/whole_file.h"
#include "screen/player.h"
#include "viewer/bring_in.h"
#include "viewer/file_notices.h"
#include "viewer/input_file.h"
#include "viewer/replaced_input.h"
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
void PlaySource(int fd, const std::string& path, bool ansi, MissingIncludes* missing,
                Player* player) {
  PlayingSink playing(player);
  CompileSource(fd, path, ansi, &playing, missing, playing.playing_flag());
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

// The files of a run, shown one after the other to a presenter, once or,
// for an image, twice. Standard input, which cannot be opened again, is
// kept for every pass, and for each "-" after the first, which shows the
// same again.
class Files {
 public:
  Files(const PreviewOptions& options, ToolMessages* messages)
      : options_(options), messages_(messages) {
    int inputs = 0;
    for (const std::string& path : options_.files) inputs += path == "-";
    again_ = options_.format == PreviewFormat::kPng || (!options_.source && options_.sauce) ||
             inputs > 1;
  }

  // Shows every file once; false when one could not be read, which is told
  // when `tell`.
  bool ShowAll(Presenter* presenter, bool tell = true) {
    bool all = true;
    for (const std::string& path : options_.files) {
      std::string reason;
      if (!Show(path, presenter, tell, &reason)) {
        if (tell) messages_->CannotRead(path, reason);
        all = false;
      }
    }
    return all;
  }

 private:
  // Plays one file to the presenter; false, with the reason, when it cannot
  // be read. Both kinds of file are played as they are read, and the output
  // is written as it grows, so that a file of any length takes little
  // memory.
  bool Show(const std::string& path, Presenter* presenter, bool tell, std::string* error) {
    std::unique_ptr<InputFile> opened;
    if (!Open(path, &opened, error)) return false;
    InputFile* input = Input(path, &opened);
    FileNotices notices(messages_, path, tell);
    SauceRecord record;
    bool has_record = !options_.source && options_.sauce && notices.UsableSauce(input, &record);
    ScreenSetup setup = SetupFor(options_.setup, has_record ? &record : nullptr);
    presenter->FileBegins(path);
    if (has_record) presenter->FileInfo(record);
    Player player(&options_.profile, setup.columns, setup.rows, presenter, setup.ice,
                  options_.terminal);
    bool read = true;
    SourceLook look;
    if (options_.source)
      PlaySource(input->fd(), path, options_.ansi, &notices, &player);
    else
      read = PlayDisplay(input->fd(), &player, &look, error);
    player.Finish();
    presenter->FileEnds();
    // A source shown as a display file is bracketed text on the screen.
    if (tell && look.LooksLikeSource())
      messages_->SayAbout(path, "looks like a source file; use --source to compile it");
    return read;
  }

  // Opens `path` from its start; false with the reason. Standard input
  // that could not be kept fails the same way in every pass.
  bool Open(const std::string& path, std::unique_ptr<InputFile>* file, std::string* error) {
    if (path == "-" && (stdin_ || !stdin_error_.empty())) {
      file->reset();
      if (stdin_) return stdin_->Rewind(error);
      *error = stdin_error_;
      return false;
    }
    auto opened = std::make_unique<InputFile>();
    if (!opened->Open(path, again_, options_.max_spool, error)) {
      if (path == "-") stdin_error_ = *error;
      return false;
    }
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

  const PreviewOptions& options_;
  ToolMessages* messages_;
  bool again_;  // the files are read from their start more than once
  std::unique_ptr<InputFile> stdin_;
  std::string stdin_error_;  // why standard input could not be opened
};

// The size of the terminal the console writes to; one it does not tell
// holds any screen.
TerminalView::Size TerminalSize(const Console& console) {
  Console::Size told = console.TerminalSize();
  return {told.columns > 0 ? told.columns : 1000, told.rows > 0 ? told.rows : 1000};
}

// What the presenters of one run write through. What it holds is written
// out before korvaview ends on a failure, so that the output shows what was
// drawn or written so far; a page that would pass its bound ends the run
// and is not kept.
class Outputs : public HeldOutput, public OutputBoundPassed {
 public:
  // `on_console`: the output is a view on the console, not a page.
  Outputs(ToolMessages* messages, Console* console, bool on_console)
      : notices(messages), messages_(messages), console_(console), on_console_(on_console) {
    messages_->HoldOutput(this);
  }
  ~Outputs() { messages_->ReleaseOutput(this); }

  void WriteOutHeld() override {
    FinishConsole();
    if (!page.is_file()) page.Flush();
  }

  [[noreturn]] void OutputTooLarge(uint64_t bound) override {
    FinishConsole();
    messages_->Say("the output would be more than --max-output=" + std::to_string(bound) +
                   " bytes; give a larger --max-output to write it");
    EndRun(2);
  }

  bool on_console() const { return on_console_; }

  // Leaves the console's terminal fit for the shell, when the view is on it.
  void FinishConsole() {
    if (on_console_) console_->Finish();
  }

  PageOutput page;
  std::unique_ptr<TextSink> coloured;    // the console, for the terminal view
  std::unique_ptr<BoundedSink> bounded;  // the page or the console, as presenters write
  MessageSink notices;                   // the terminal view's
  std::unique_ptr<Presenter> presenter;
  PcFont font;
  bool has_font = false;
  PageFont page_font;

 private:
  ToolMessages* messages_;
  Console* console_;
  bool on_console_;
};

// The setup of the first file decides the font of a page or an image.
ScreenSetup FirstSetup(const PreviewOptions& options) {
  if (options.files.empty() || options.files[0] == "-" || options.source || !options.sauce)
    return SetupFor(options.setup, nullptr);
  InputFile input;
  std::string error, reason;
  SauceRecord record;
  bool has_record = input.Open(options.files[0], true, options.max_spool, &error) &&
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

// The presenter of a page, text or a view, which writes through the bound
// of its output.
void MakePresenter(const PreviewOptions& options, Console* console, Outputs* outputs) {
  bool on_console = outputs->on_console();
  if (on_console) outputs->coloured = std::make_unique<ColouredConsole>(console);
  outputs->bounded = std::make_unique<BoundedSink>(
      on_console ? outputs->coloured.get() : static_cast<TextSink*>(&outputs->page),
      static_cast<uint64_t>(options.max_output), outputs);
  TextSink* out = outputs->bounded.get();
  if (options.format == PreviewFormat::kHtml) {
    std::string title = "korvaview: ";
    for (size_t i = 0; i < options.files.size(); ++i)
      title += (i > 0 ? ", " : "") + options.files[i];
    outputs->presenter = std::make_unique<HtmlPage>(
        out, title, outputs->has_font ? &outputs->page_font : nullptr, options.scale);
  } else if (options.format == PreviewFormat::kText) {
    outputs->presenter = std::make_unique<TextPage>(out);
  } else if (!on_console) {
    outputs->presenter = std::make_unique<TerminalPage>(out);
  } else {
    // Keys come from the terminal, and a file read from standard input
    // leaves none. A view that does not wait writes what it would write
    // into a pipe, and the bytes come at once.
    bool from_input = false;
    for (const std::string& file : options.files) from_input |= file == "-";
    bool wait = options.wait && !from_input && console->output_to_terminal() &&
                console->keys_from_terminal();
    if (wait)
      outputs->presenter = std::make_unique<TerminalView>(out, console, &outputs->notices,
                                                          TerminalSize(*console), options.baud);
    else
      outputs->presenter = std::make_unique<TerminalPage>(out);
  }
}

// The SAUCE records of the files, as key: value lines.
int ListRecords(const PreviewOptions& options, ToolMessages* messages) {
  bool all = true;
  for (size_t i = 0; i < options.files.size(); ++i) {
    const std::string& path = options.files[i];
    InputFile input;
    std::string error, reason;
    if (!input.Open(path, true, options.max_spool, &error)) {
      messages->CannotRead(path, error);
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

// Whether the image is stretched: as the first file's record asks, as it
// decides the font, where the terminal's rules take the record's word.
bool Stretched(const PreviewOptions& options) {
  switch (options.terminal.image_aspect) {
    case TerminalRules::ImageAspect::kSquarePixels: return false;
    case TerminalRules::ImageAspect::kAsTheRecordAsks: return FirstSetup(options).stretched;
  }
  return false;
}

// Draws the image in two passes, of which the first counts its rows; false
// when it cannot be drawn, with *all false when a file could not be read.
// The image's size is known before a pixel is drawn, and one of more
// pixels than the bound is not.
bool DrawImage(const PreviewOptions& options, ToolMessages* messages, Outputs* outputs,
               Files* files, bool* all) {
  PngRowCounter counter(options.terminal.exact_colours !=
                        TerminalRules::ExactColours::kNearestOfSixteen);
  *all = files->ShowAll(&counter);
  OutputPngSink sink(&outputs->page);
  PngPage image(&outputs->font, options.scale, kSoftware, &sink);
  image.set_stretched(Stretched(options));
  PngPage::PixelSize size = image.SizeOf(counter.columns(), counter.rows());
  if (size.width * size.height > options.max_pixels) {
    messages->Say("the image would have " + std::to_string(size.width) + " x " +
                  std::to_string(size.height) + " pixels, more than --max-pixels=" +
                  std::to_string(options.max_pixels) + "; give a larger --max-pixels to draw it");
    return false;
  }
  std::string error;
  // What could not be read the first time has said so.
  bool drawn = image.Begin(counter.columns(), counter.rows(), counter.exact_colours(), &error) &&
               (files->ShowAll(&image, false), image.End(&error));
  if (!drawn) messages->Say(error);
  return drawn;
}

}  // namespace

int Preview(const PreviewOptions& asked, Console* console, ToolMessages* messages) {
  PreviewOptions options = asked;
  if (options.info) {
    // The records go to standard output, never into one of the files.
    options.output = nullptr;
    options.source = false;
    return OutputReplacesNoFileRead(options, "", messages) ? ListRecords(options, messages) : 2;
  }
  bool to_terminal = !options.output && console->output_to_terminal();
  if (!OutputSuitsTheFormat(options, to_terminal, messages)) return 2;
  if (options.format == PreviewFormat::kAns || options.format == PreviewFormat::kSrc)
    return BringIn(options, messages);
  if (options.format == PreviewFormat::kDefault)
    options.format = to_terminal ? PreviewFormat::kTerminal : PreviewFormat::kText;
  bool in_font = options.format == PreviewFormat::kPng || options.format == PreviewFormat::kHtml;
  const char* font = in_font && options.font_file ? options.font_file : "";
  if (!OutputReplacesNoFileRead(options, font, messages)) return 2;
  Outputs outputs(messages, console, options.format == PreviewFormat::kTerminal && !options.output);
  if (options.format == PreviewFormat::kPng || options.format == PreviewFormat::kHtml) {
    std::string error;
    outputs.has_font = LoadFont(options, &outputs.font, &error) &&
                       (options.format == PreviewFormat::kPng ||
                        MakePageFont(outputs.font, &outputs.page_font, &error));
    // Only the installed font, which the user did not name, may be left
    // for one of the system's.
    if (!outputs.has_font && (options.format == PreviewFormat::kPng || options.font_file)) {
      messages->Say(error);
      return 2;
    }
    if (!outputs.has_font) messages->Say(error + "; the page uses a font of the system's");
  }
  int error;
  if (!outputs.page.Open(options.output, &error)) {
    messages->CannotWrite(options.output, error);
    return 2;
  }
  Files files(options, messages);
  bool shown;
  if (options.format == PreviewFormat::kPng) {
    if (!DrawImage(options, messages, &outputs, &files, &shown)) {
      // No image is better than a broken one.
      DiscardOutputFile();
      return 2;
    }
  } else {
    MakePresenter(options, console, &outputs);
    shown = files.ShowAll(outputs.presenter.get());
    outputs.presenter->Finish();
  }
  outputs.FinishConsole();
  // A failed run leaves the old output file as it was, and makes no new one;
  // an output written in place gets the rest, as standard output does.
  if (!shown && DiscardOutputFile()) return 2;
  outputs.page.Close();
  return shown ? 0 : 2;
}
