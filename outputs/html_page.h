// A preview as one self-contained web page: each screen a panel of cells in
// the 16 colours (a colour beyond them in its own), rows that scrolled off
// its top first, and a mark on each cell where the BBS waited for a key or
// rang the bell.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "screen/presenter.h"

class TextSink;

// The PC font a page carries in itself, so that it shows the same in every
// browser, cell for cell.
struct PageFont {
  std::string file;     // the TrueType file's bytes
  int pixel_size = 16;  // the CSS size at which it draws pixel for pixel
  int cell_width = 8;   // in pixels, at that size
  int cell_height = 16;
  int spacing = 0;     // pixels added after each glyph, for a cell wider than the font's
  std::string credit;  // shown at the foot of the page
};

class HtmlPage : public Presenter {
 public:
  // Writes the page to `out`, its head at once; `title` is shown as it is
  // printable. With `font`, the cells are drawn in it, each pixel `scale`
  // by `scale` CSS pixels; without, in a monospace font of the system's.
  HtmlPage(TextSink* out, std::string_view title, const PageFont* font = nullptr, int scale = 1);

  void FileBegins(std::string_view name) override;
  void FileInfo(const SauceRecord& record) override;
  void RowScrolled(const ScreenRow& row) override;
  void Marked(const Mark& mark) override;
  bool Stop(const Screen&, StopKind) override { return true; }
  void ScreenEnds(const Screen& screen, ScreenEnd end) override;
  void FileEnds() override;

  // Ends the page.
  void Finish() override;

 private:
  void WriteRow(const ScreenRow& row);
  void OpenScreen();

  TextSink* out_;
  std::string credit_;
  // The marks of the current screen: the first few for the caption, and the
  // first on each cell of a row not yet written.
  std::vector<Mark> listed_;
  size_t marks_ = 0;
  std::map<std::pair<int64_t, int>, MarkKind> cells_;  // by row and column
  int64_t row_ = 0;                                    // rows of the current screen written
  bool screen_open_ = false;
  int screens_ = 0;  // of the current file
};
