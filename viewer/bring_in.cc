#include "viewer/bring_in.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "art_import/display_writer.h"
#include "base/printable.h"
#include "base/text_sink.h"
#include "decompiler/decompile_lines.h"
#include "outputs/page_output.h"
#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/text_file.h"
#include "platform/tool_errors.h"
#include "platform/whole_file.h"
#include "viewer/input_file.h"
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

PageOutput* g_page = nullptr;

void WriteOutWhatIsHeld() {
  if (g_page && !g_page->is_file()) g_page->Flush();
}

}  // namespace

int BringIn(const PreviewOptions& options) {
  const char* what = options.format == PreviewFormat::kSrc ? "--src" : "--ans";
  if (options.files.size() != 1) {
    fprintf(stderr, "korvaview: %s writes one file: give one FILE\n", what);
    return 2;
  }
  const std::string& path = options.files[0];
  if (options.output && (path == "-" ? DescriptorFileId(0) == FindFileId(options.output)
                                     : NamesLeadToOneFile(options.output, path))) {
    fprintf(stderr, "korvaview: %s: the output would replace the file %s\n",
            Printable(options.output).c_str(), Printable(path).c_str());
    return 2;
  }
  InputFile input;
  std::string error;
  if (!input.Open(path, !options.source && options.sauce, &error)) {
    fprintf(stderr, "korvaview: %s: cannot read: %s\n", Printable(path).c_str(), error.c_str());
    return 2;
  }
  SauceRecord record;
  bool has_record = !options.source && options.sauce && input.UsableSauce(path, &record);
  ScreenSetup setup = SetupFor(options.setup, has_record ? &record : nullptr);
  PageOutput page;
  g_page = &page;
  UseToolErrors("korvaview", WriteOutWhatIsHeld);
  int output_error;
  if (!page.Open(options.output, &output_error)) {
    fprintf(stderr, "korvaview: %s: cannot write: %s\n", Printable(options.output).c_str(),
            strerror(output_error));
    return 2;
  }
  bool read = true;
  {
    SourceSink source(&page);
    TextSink* out = options.format == PreviewFormat::kSrc ? static_cast<TextSink*>(&source)
                                                          : static_cast<TextSink*>(&page);
    DisplayWriter writer(setup, &options.profile, out);
    if (options.source) {
      WritingSink writing(&writer);
      CompileSource(input.fd(), path, options.ansi, &writing);
    } else {
      std::string piece;
      while (ReadPiece(input.fd(), &piece, &error)) writer.Write(piece);
      read = error.empty();
    }
    writer.Finish();
    for (const std::string& text : writer.losses().Texts())
      fprintf(stderr, "korvaview: %s: %s\n", Printable(path).c_str(), text.c_str());
  }
  if (!read) {
    fprintf(stderr, "korvaview: %s: cannot read: %s\n", Printable(path).c_str(), error.c_str());
    DiscardOutputFile();
    return 2;
  }
  page.Close();
  g_page = nullptr;
  return 0;
}
