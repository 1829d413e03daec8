#include "viewer/text_preview.h"

#include "base/text_sink.h"
#include "outputs/png_writer.h"
#include "platform/tool_messages.h"
#include "screen/presenter.h"
#include "viewer/page_drawing.h"
#include "viewer/shown_files.h"

namespace {

const char kProgram[] = "korvaview";

// A page in memory, kept up to `bound` bytes; the write that would pass it
// is not kept, nor any after it, and halts the run (see passed()).
class BoundedMemoryPage : public TextSink {
 public:
  BoundedMemoryPage(std::string* out, uint64_t bound) : out_(out), bound_(bound) {}
  void Write(std::string_view text) override {
    if (passed_ || text.size() > bound_ - out_->size())
      passed_ = true;
    else
      out_->append(text);
  }
  const bool* passed() const { return &passed_; }

 private:
  std::string* out_;
  uint64_t bound_;
  bool passed_ = false;
};

// The options of a preview of a source in memory, in `format`.
PreviewOptions InMemory(const PreviewOptions& asked, PreviewFormat format) {
  PreviewOptions options = asked;
  options.source = true;
  options.format = format;
  options.output = nullptr;
  return options;
}

}  // namespace

bool PreviewPage(std::string_view text, const PreviewOptions& asked, FileSystem* files,
                 std::string* page, std::string* error) {
  PreviewOptions options = InMemory(asked, PreviewFormat::kHtml);
  DrawingFont font;
  std::string notice;
  if (!LoadDrawingFont(options, &font, &notice)) {
    *error = notice;
    return false;
  }
  page->clear();
  BoundedMemoryPage out(page, static_cast<uint64_t>(options.max_output));
  // The notices of a source in memory are an editor's to show, by its own
  // checks.
  StringSink no_notices(nullptr);
  ToolMessages quiet(kProgram, &no_notices);
  ShownFiles shown(options, &quiet);
  shown.ShowText(text, files);
  shown.set_halt(out.passed());
  std::unique_ptr<Presenter> presenter =
      MakeHtmlPage(options, font.has_font ? &font.page_font : nullptr, &out);
  shown.ShowAll(presenter.get());
  presenter->Finish();
  if (!*out.passed()) return true;
  page->clear();
  *error = OutputTooLargeText(static_cast<uint64_t>(options.max_output));
  return false;
}

bool PreviewImage(std::string_view text, const PreviewOptions& asked, FileSystem* files,
                  std::string* png, std::string* error) {
  PreviewOptions options = InMemory(asked, PreviewFormat::kPng);
  DrawingFont font;
  if (!LoadDrawingFont(options, &font, error)) return false;
  png->clear();
  StringSink no_notices(nullptr);
  ToolMessages quiet(kProgram, &no_notices);
  ShownFiles shown(options, &quiet);
  shown.ShowText(text, files);
  StringPngSink sink(png);
  bool all;
  if (DrawImage(options, font.font, &shown, &sink, &all, error)) return true;
  png->clear();
  return false;
}
