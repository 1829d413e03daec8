#include "viewer/preview.h"

#include <stdio.h>

#include <memory>
#include <string_view>

#include "base/printable.h"
#include "outputs/output_bound.h"
#include "outputs/page_output.h"
#include "outputs/png_writer.h"
#include "outputs/terminal_page.h"
#include "outputs/terminal_view.h"
#include "outputs/text_page.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/output_file.h"
#include "platform/tool_messages.h"
#include "viewer/bring_in.h"
#include "viewer/input_file.h"
#include "viewer/page_drawing.h"
#include "viewer/replaced_input.h"
#include "viewer/shown_files.h"

namespace {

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
    messages_->Say(OutputTooLargeText(bound));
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
  DrawingFont font;

 private:
  ToolMessages* messages_;
  Console* console_;
  bool on_console_;
};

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
    outputs->presenter =
        MakeHtmlPage(options, outputs->font.has_font ? &outputs->font.page_font : nullptr, out);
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
  if (in_font) {
    std::string notice;
    bool usable = LoadDrawingFont(options, &outputs.font, &notice);
    if (!notice.empty()) messages->Say(notice);
    if (!usable) return 2;
  }
  int error;
  if (!outputs.page.Open(options.output, &error)) {
    messages->CannotWrite(options.output, error);
    return 2;
  }
  ShownFiles files(options, messages);
  bool shown;
  if (options.format == PreviewFormat::kPng) {
    OutputPngSink sink(&outputs.page);
    std::string reason;
    if (!DrawImage(options, outputs.font.font, &files, &sink, &shown, &reason)) {
      messages->Say(reason);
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
