// A preview as one PNG image: what a caller saw of each screen, drawn in a
// PC font, the screens one below the other with no gap; in the 16 colours,
// or in RGB when a cell has a colour beyond them.
//
// A PNG's height comes before its first row, so a preview is played twice:
// first to a PngRowCounter, then to the PngPage begun with what it counted.
// Both take their rows from RowPresenter, as the text page does, so that
// they cannot differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outputs/pc_font.h"
#include "outputs/png_writer.h"
#include "outputs/row_presenter.h"

// Counts the text rows of the image, and its width in cells.
class PngRowCounter : public RowPresenter {
 public:
  // Without `exact_colours_kept`, the terminal keeps no colour beyond the 16
  // and the rows need not be looked through for one.
  explicit PngRowCounter(bool exact_colours_kept = true)
      : exact_colours_kept_(exact_colours_kept) {}

  int columns() const { return columns_; }
  int64_t rows() const { return rows_; }
  // A cell has a colour beyond the 16, and the image must be RGB.
  bool exact_colours() const { return exact_colours_; }

 private:
  void ShowRow(const ScreenRow& row) override;

  bool exact_colours_kept_;
  int columns_ = 0;
  int64_t rows_ = 0;
  bool exact_colours_ = false;
};

class PngPage : public RowPresenter {
 public:
  static constexpr int kMaxScale = 8;

  // Draws in `font` with each pixel `scale` by `scale` (1 to kMaxScale), and
  // names `software` in the image; the font and the sink outlive the page.
  PngPage(const PcFont* font, int scale, std::string software, PngSink* sink);

  struct PixelSize {
    int64_t width = 0;
    int64_t height = 0;
  };

  // Draws the image 1.35 times as high (the height rounded down), as a 4:3
  // display showed the 720 x 400 pixels of the PC's text mode: each row of
  // pixels once or twice, kept sharp, never smoothed, as ansilove's height.
  // Before Begin.
  void set_stretched(bool stretched) { stretched_ = stretched; }

  // The size in pixels of an image of `columns` by `rows` cells.
  PixelSize SizeOf(int columns, int64_t rows) const;

  // Begins the image with the size a PngRowCounter counted, in the 16
  // colours or, with `rgb`, in any. False with the reason in *error, when the
  // image cannot be that size or be written.
  bool Begin(int columns, int64_t rows, bool rgb, std::string* error);

  // Ends the image; false with the reason in *error, when a row could not be
  // written or the rows drawn were not those counted.
  bool End(std::string* error);

 private:
  void ShowRow(const ScreenRow& row) override;

  const PcFont* font_;
  int scale_;
  bool stretched_ = false;
  std::string software_;
  PngWriter writer_;
  int columns_ = 0;
  int64_t rows_ = 0;        // counted
  int64_t drawn_ = 0;       // of them
  int64_t font_rows_ = 0;   // rows of pixels of the font drawn, before the scale
  int64_t image_rows_ = 0;  // rows of pixels they made, before the scale
  bool rgb_ = false;
  std::vector<uint8_t> line_;  // one row of pixels, as palette indices or RGB
  std::string error_;          // the first failure while drawing
};
