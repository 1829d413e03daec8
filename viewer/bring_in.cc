#include "viewer/bring_in.h"

#include <string>

#include "art_import/display_writer.h"
#include "base/text_sink.h"
#include "decompiler/decompile_lines.h"
#include "outputs/page_output.h"
#include "platform/output_file.h"
#include "platform/text_file.h"
#include "platform/tool_messages.h"
#include "platform/whole_file.h"
#include "viewer/file_notices.h"
#include "viewer/input_file.h"
#include "viewer/replaced_input.h"
#include "viewer/source_stream.h"

namespace {

// Display lines, each with its CR LF, into the source UNKORVA makes of them.
class SourceSink : public TextSink {
 public:
  explicit SourceSink(TextSink* out) { source_.OpenSink(out); }
  ~SourceSink() override { source_.Close(); }
  void Write(std::string_view line) override {
    if (line.ends_with("\r\n")) line.remove_suffix(2);
    DecompileLine(Line(line), &source_);
  }

 private:
  TextWriter source_;
};

// The input's display bytes into the writer.
class WritingSink : public TextSink {
 public:
  explicit WritingSink(DisplayWriter* writer) : writer_(writer) {}
  void Write(std::string_view bytes) override { writer_->Write(bytes); }

 private:
  DisplayWriter* writer_;
};

// The page holds what is written last; it is written out before korvaview
// ends on a failure, unless it goes into a file, which the failure removes.
class HeldPage : public HeldOutput {
 public:
  HeldPage(ToolMessages* messages, PageOutput* page) : messages_(messages), page_(page) {
    messages_->HoldOutput(this);
  }
  ~HeldPage() { messages_->ReleaseOutput(this); }
  void WriteOutHeld() override {
    if (!page_->is_file()) page_->Flush();
  }

 private:
  ToolMessages* messages_;
  PageOutput* page_;
};

// The terminal the input is read on: DOS's console, which art of the
// period was drawn for, unless --terminal-kind names another. A canvas
// scrolls at its bottom here, as every caller's screen does, for a display
// file has no page that grows.
TerminalRules ReadingRules(const PreviewOptions& options) {
  if (!options.terminal_kind_given) return kDosTerminal;
  TerminalRules rules = options.terminal;
  rules.bottom = TerminalRules::Bottom::kScrolls;
  return rules;
}

}  // namespace

int BringIn(const PreviewOptions& options, ToolMessages* messages) {
  const char* what = options.format == PreviewFormat::kSrc ? "--src" : "--ans";
  if (options.files.size() != 1) {
    messages->Say(std::string(what) + " writes one file: give one FILE");
    return 2;
  }
  const std::string& path = options.files[0];
  if (!OutputReplacesNoFileRead(options, "", messages)) return 2;
  InputFile input;
  std::string error;
  if (!input.Open(path, !options.source && options.sauce, options.max_spool, &error)) {
    messages->CannotRead(path, error);
    return 2;
  }
  FileNotices notices(messages, path);
  SauceRecord record;
  bool has_record = !options.source && options.sauce && notices.UsableSauce(&input, &record);
  ScreenSetup setup = SetupFor(options.setup, has_record ? &record : nullptr);
  PageOutput page;
  HeldPage held(messages, &page);
  int output_error;
  if (!page.Open(options.output, &output_error)) {
    messages->CannotWrite(options.output, output_error);
    return 2;
  }
  bool read = true;
  {
    SourceSink source(&page);
    TextSink* out = options.format == PreviewFormat::kSrc ? static_cast<TextSink*>(&source)
                                                          : static_cast<TextSink*>(&page);
    DisplayWriter writer(setup, &options.profile, out, ReadingRules(options));
    if (options.source) {
      WritingSink writing(&writer);
      CompileSource(input.fd(), path, options.ansi, &writing, &notices);
    } else {
      std::string piece;
      while (ReadPiece(input.fd(), &piece, &error)) writer.Write(piece);
      read = error.empty();
    }
    writer.Finish();
    for (const std::string& text : writer.losses().Texts()) messages->SayAbout(path, text);
  }
  if (!read) {
    messages->CannotRead(path, error);
    DiscardOutputFile();
    return 2;
  }
  page.Close();
  return 0;
}
