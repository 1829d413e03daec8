// What korvaview's page and image are drawn with, the same for the files
// of a run and for a source held in memory: the PC's font, the page's
// presenter, and the image drawn in two passes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "outputs/html_page.h"
#include "outputs/pc_font.h"
#include "viewer/preview_options.h"

class PngSink;
class Presenter;
class ShownFiles;
class TextSink;

// The font that a page or an image is drawn in.
struct DrawingFont {
  PcFont font;
  bool has_font = false;
  PageFont page_font;  // a page's, with the font's file in it
};

// Loads the font of a page or an image; false when there is none to draw
// in, with the reason in *notice. Only the installed font, which the user
// did not name, may be left for one of the system's: a page then has none,
// with the notice that says so.
bool LoadDrawingFont(const PreviewOptions& options, DrawingFont* font, std::string* notice);

// The web page of the files, into `out`, in `font` or, without, one of the
// browser's.
std::unique_ptr<Presenter> MakeHtmlPage(const PreviewOptions& options, const PageFont* font,
                                        TextSink* out);

// Draws the image of `files` in two passes, of which the first counts its
// rows, into `sink`; false with the reason in *error when it cannot be
// drawn, with *all false when a file could not be read. The image's size is
// known before a pixel is drawn, and one of more pixels than the bound is
// not.
bool DrawImage(const PreviewOptions& options, const PcFont& font, ShownFiles* files, PngSink* sink,
               bool* all, std::string* error);

// What is said of a page that would pass --max-output.
std::string OutputTooLargeText(uint64_t bound);
