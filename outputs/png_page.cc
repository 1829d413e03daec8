#include "outputs/png_page.h"

#include <algorithm>
#include <utility>

#include "vocab/colours.h"

void PngRowCounter::ShowRow(const ScreenRow& row) {
  ++rows_;
  columns_ = std::max(columns_, static_cast<int>(row.size()));
  if (exact_colours_ || !exact_colours_kept_) return;
  for (const Cell& cell : row) {
    if (cell.exact.any()) {
      exact_colours_ = true;
      return;
    }
  }
}

PngPage::PngPage(const PcFont* font, int scale, std::string software, PngSink* sink)
    : font_(font), scale_(scale), software_(std::move(software)), writer_(sink) {}

namespace {

// A 4:3 display showed the PC's 400 rows of text-mode pixels as tall as 540
// square ones would be.
constexpr int64_t kStretchedRows = 540;
constexpr int64_t kTextModeRows = 400;

}  // namespace

PngPage::PixelSize PngPage::SizeOf(int columns, int64_t rows) const {
  int64_t height = rows * font_->height();
  if (stretched_) height = height * kStretchedRows / kTextModeRows;
  return {int64_t{columns} * font_->width() * scale_, height * scale_};
}

bool PngPage::Begin(int columns, int64_t rows, bool rgb, std::string* error) {
  if (scale_ < 1 || scale_ > kMaxScale) {
    *error = "the scale must be 1 to " + std::to_string(kMaxScale);
    return false;
  }
  // PNG counts pixels in 31 bits.
  const int64_t kMaxPixels = 0x7FFFFFFF;
  const auto [width, height] = SizeOf(columns, rows);
  if (columns < 1 || rows < 1 || width > kMaxPixels || height > kMaxPixels) {
    *error = "an image of " + std::to_string(columns) + " by " + std::to_string(rows) +
             " cells cannot be a PNG";
    return false;
  }
  columns_ = columns;
  rows_ = rows;
  drawn_ = 0;
  font_rows_ = image_rows_ = 0;
  error_.clear();
  rgb_ = rgb;
  line_.assign(static_cast<size_t>(width) * (rgb ? 3 : 1), 0);
  const PngText texts[] = {{"Software", software_}, {"Comment", font_->credit()}};
  if (rgb) return writer_.BeginRgb(static_cast<int>(width), static_cast<int>(height), texts, error);
  return writer_.Begin(static_cast<int>(width), static_cast<int>(height), kPalette, texts, error);
}

namespace {

// The colour a cell's pixel of ink or paper shows.
Rgb ShownRgb(int colour, const ExactColour& exact) {
  return exact.given() ? exact.rgb : kPalette[colour];
}

}  // namespace

// Each pixel row of a text row is drawn once and written `scale_` times, or
// stretched, as many times more as the image rows that fall on it: image row
// y shows font row y * 400 / 540, rounded down.
void PngPage::ShowRow(const ScreenRow& row) {
  if (!error_.empty()) return;
  if (drawn_ == rows_) {
    error_ = "more text rows drawn than the " + std::to_string(rows_) + " counted";
    return;
  }
  ++drawn_;
  const int width = font_->width();
  const Cell blank;
  for (int y = 0; y < font_->height(); ++y) {
    uint8_t* pixel = line_.data();
    for (int column = 0; column < columns_; ++column) {
      const Cell& cell = static_cast<size_t>(column) < row.size() ? row[column] : blank;
      uint32_t bits = font_->Row(cell.byte, y);
      if (rgb_) {
        const Rgb ink = ShownRgb(cell.foreground, cell.exact.foreground());
        const Rgb paper = ShownRgb(cell.background, cell.exact.background());
        for (int x = 0; x < width; ++x) {
          const Rgb& colour = (bits >> x) & 1 ? ink : paper;
          for (int copy = 0; copy < scale_; ++copy) {
            *pixel++ = colour.r;
            *pixel++ = colour.g;
            *pixel++ = colour.b;
          }
        }
        continue;
      }
      for (int x = 0; x < width; ++x) {
        uint8_t colour = (bits >> x) & 1 ? cell.foreground : cell.background;
        // A loop rather than fill_n: a call for a run of a pixel or two
        // costs more than the run, and took a third of the drawing's time.
        for (int copy = 0; copy < scale_; ++copy) *pixel++ = colour;
      }
    }
    ++font_rows_;
    int64_t image_rows = font_rows_;
    if (stretched_) image_rows = (font_rows_ * kStretchedRows + kTextModeRows - 1) / kTextModeRows;
    // The last rows that a stretch would give past the height rounded down
    // are not drawn.
    image_rows = std::min(image_rows, SizeOf(columns_, rows_).height / scale_);
    int64_t copies = (image_rows - image_rows_) * scale_;
    image_rows_ = image_rows;
    for (int64_t copy = 0; copy < copies; ++copy)
      if (!writer_.WriteRow(line_.data(), &error_)) return;
  }
}

bool PngPage::End(std::string* error) {
  if (!error_.empty()) {
    *error = error_;
    return false;
  }
  if (drawn_ < rows_) {
    *error = "only " + std::to_string(drawn_) + " of the " + std::to_string(rows_) +
             " text rows counted were drawn";
    return false;
  }
  return writer_.End(error);
}
