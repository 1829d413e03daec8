/*
 * Prepares what a page or an image is drawn with, and draws the image. LoadDrawingFont settles the
 * screen setup from the options and the first file's SAUCE record, loads the font for it and, for
 * a page, reads the font's file into a PageFont. DrawImage needs that font loaded already: it runs
 * the files through a PngRowCounter to learn the size, holds the size against max_pixels, and runs
 * them again into a PngPage that writes to the sink.
 */
#include "viewer/page_drawing.h"

#include "base/printable.h"
#include "outputs/png_page.h"
#include "platform/whole_file.h"
#include "screen/screen_setup.h"
#include "viewer/input_file.h"
#include "viewer/shown_files.h"

namespace {

const char kSoftware[] = "korvaview 1.00";

// The setup of the first file decides the font of a page or an image.
ScreenSetup FirstSetup(const PreviewOptions& options) {
  // No record is looked for in these cases. Standard input is among them because opening it here
  // could read a pipe to its end and leave nothing to show.
  if (options.files.empty() || options.files[0] == "-" || options.source || !options.sauce)
    return SetupFor(options.setup, nullptr);
  InputFile input;
  std::string error, reason;
  SauceRecord record;
  // A file that cannot be opened and a record that is broken both count as no record, and their
  // reasons are dropped here.
  bool has_record = input.Open(options.files[0], true, options.max_spool, &error) &&
                    input.Sauce(&record, &reason) == SauceStatus::kRecord;
  return SetupFor(options.setup, has_record ? &record : nullptr);
}

// Loads the font to draw in; false with the reason.
bool LoadFont(const PreviewOptions& options, PcFont* font, std::string* error) {
  ScreenSetup setup = FirstSetup(options);
  std::string path;
  // A font file that the user named skips the search, but the setup still decides nine_columns for
  // it.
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

// Whether the image is stretched: as the first file's record asks, as it
// decides the font, where the terminal's rules take the record's word.
bool Stretched(const PreviewOptions& options) {
  switch (options.terminal.image_aspect) {
    case TerminalRules::ImageAspect::kSquarePixels: return false;
    case TerminalRules::ImageAspect::kAsTheRecordAsks: return FirstSetup(options).stretched;
  }
  return false;
}

}  // namespace

bool LoadDrawingFont(const PreviewOptions& options, DrawingFont* font, std::string* notice) {
  // The order matters: the page font is made from a font already loaded, and an image, which is
  // drawn from the PcFont itself, goes without one.
  font->has_font =
      LoadFont(options, &font->font, notice) &&
      (options.format == PreviewFormat::kPng || MakePageFont(font->font, &font->page_font, notice));
  if (font->has_font) return true;
  if (options.format == PreviewFormat::kPng || options.font_file) return false;
  *notice += "; the page uses a font of the system's";
  return true;
}

std::unique_ptr<Presenter> MakeHtmlPage(const PreviewOptions& options, const PageFont* font,
                                        TextSink* out) {
  std::string title = "korvaview: ";
  // For files a and b the title is "korvaview: a, b".
  for (size_t i = 0; i < options.files.size(); ++i) title += (i > 0 ? ", " : "") + options.files[i];
  return std::make_unique<HtmlPage>(out, title, font, options.scale);
}

bool DrawImage(const PreviewOptions& options, const PcFont& font, ShownFiles* files, PngSink* sink,
               bool* all, std::string* error) {
  PngRowCounter counter(options.terminal.exact_colours !=
                        TerminalRules::ExactColours::kNearestOfSixteen);
  *all = files->ShowAll(&counter);
  PngPage image(&font, options.scale, kSoftware, sink);
  image.set_stretched(Stretched(options));
  PngPage::PixelSize size = image.SizeOf(counter.columns(), counter.rows());
  // Tested before Begin, so that no row is drawn of an image over the bound.
  if (size.width * size.height > options.max_pixels) {
    *error = "the image would have " + std::to_string(size.width) + " x " +
             std::to_string(size.height) +
             " pixels, more than --max-pixels=" + std::to_string(options.max_pixels) +
             "; give a larger --max-pixels to draw it";
    return false;
  }
  // What could not be read the first time has said so.
  return image.Begin(counter.columns(), counter.rows(), counter.exact_colours(), error) &&
         (files->ShowAll(&image, false), image.End(error));
}

std::string OutputTooLargeText(uint64_t bound) {
  return "the output would be more than --max-output=" + std::to_string(bound) +
         " bytes; give a larger --max-output to write it";
}
