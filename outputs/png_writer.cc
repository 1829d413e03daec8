#include "outputs/png_writer.h"

#include <errno.h>
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

const size_t kMaxTexts = 8;

// The fewest bits a pixel needs to index `colours`.
int BitDepth(size_t colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }

// libpng's warnings (a text entry it corrected, say) are nothing to show a
// user, and its default would print them.
void IgnoreWarning(png_structp, png_const_charp) {}

// Each write goes straight to the sink: there is nothing to flush.
void NoFlush(png_structp) {}

}  // namespace

bool StringPngSink::Write(const unsigned char* bytes, size_t size, std::string*) {
  out_->append(reinterpret_cast<const char*>(bytes), size);
  return true;
}

bool FdPngSink::Write(const unsigned char* bytes, size_t size, std::string* error) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd_, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

PngWriter::~PngWriter() { Close(); }

void PngWriter::Close() {
  if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
  png_ = nullptr;
  info_ = nullptr;
}

bool PngWriter::Begin(int width, int height, std::span<const Rgb> palette,
                      std::span<const PngText> texts, std::string* error) {
  return Start(width, height, palette, false, texts, error);
}

bool PngWriter::BeginRgb(int width, int height, std::span<const PngText> texts,
                         std::string* error) {
  return Start(width, height, {}, true, texts, error);
}

bool PngWriter::Start(int width, int height, std::span<const Rgb> palette, bool rgb,
                      std::span<const PngText> texts, std::string* error) {
  Close();
  failure_.clear();
  rows_ = 0;
  if (width < 1 || height < 1) {
    *error = "an image must be at least one pixel wide and high";
    return false;
  }
  if ((palette.empty() && !rgb) || palette.size() > 256 || texts.size() > kMaxTexts) {
    *error = "an image has 1 to 256 colours and at most 8 text entries";
    return false;
  }
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, Error, IgnoreWarning);
  if (png_) info_ = png_create_info_struct(png_);
  if (!info_) {
    *error = "out of memory for the image";
    return false;
  }
  png_set_write_fn(png_, this, WriteData, NoFlush);
  width_ = width;
  height_ = height;
  palette_.assign(palette.begin(), palette.end());
  texts_.assign(texts.begin(), texts.end());
  bool written = Run(Step::kHeader, nullptr, error);
  palette_.clear();
  texts_.clear();
  return written;
}

bool PngWriter::WriteRow(const uint8_t* pixels, std::string* error) {
  if (!Open(error)) return false;
  if (rows_ == height_) {
    *error = "more rows than the image's " + std::to_string(height_);
    return false;
  }
  ++rows_;
  return Run(Step::kRow, pixels, error);
}

bool PngWriter::End(std::string* error) {
  if (!Open(error)) return false;
  if (rows_ < height_) {
    *error = "only " + std::to_string(rows_) + " of the image's " + std::to_string(height_) +
             " rows are written";
    return false;
  }
  bool written = Run(Step::kEnd, nullptr, error);
  Close();
  return written;
}

bool PngWriter::Open(std::string* error) const {
  if (!failure_.empty())
    *error = failure_;
  else if (!png_)
    *error = "no image is begun";
  return png_ && failure_.empty();
}

// Runs only inside Run, where a libpng error returns to.
void PngWriter::WriteHeader() {
  // libpng refuses images of more than a million rows unless told otherwise;
  // a long file shown whole is taller than that.
  png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  const bool rgb = palette_.empty();
  png_set_IHDR(png_, info_, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_),
               rgb ? 8 : BitDepth(palette_.size()),
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (size_t i = 0; i < palette_.size(); ++i)
    colours[i] = {palette_[i].r, palette_[i].g, palette_[i].b};
  if (!rgb) png_set_PLTE(png_, info_, colours, static_cast<int>(palette_.size()));
  png_text entries[kMaxTexts] = {};
  for (size_t i = 0; i < texts_.size(); ++i) {
    entries[i].compression = PNG_TEXT_COMPRESSION_NONE;
    entries[i].key = texts_[i].key.data();
    entries[i].text = texts_[i].text.data();
    entries[i].text_length = texts_[i].text.size();
  }
  png_set_text(png_, info_, entries, static_cast<int>(texts_.size()));
  png_write_info(png_, info_);
  // Rows come one index to a byte; libpng packs them into the bit depth.
  if (!rgb) png_set_packing(png_);
}

// note [libpng errors]
// libpng reports an error by calling the error function, which must not
// return. Ours keeps the message and longjmps back to the setjmp here, the
// one place that arms it; between the two lie only libpng's C frames and
// WriteHeader, which holds nothing with a destructor. libpng is not used
// again after an error: the writer keeps the failure and reports it from then
// on. A failed write is no error to libpng: WriteData keeps the reason and
// drops the rest of the bytes, and Run reports it once libpng returns.
bool PngWriter::Run(Step step, const uint8_t* row, std::string* error) {
  if (setjmp(png_jmpbuf(png_))) {
    failure_ = png_error_;
    *error = failure_;
    return false;
  }
  switch (step) {
    case Step::kHeader: WriteHeader(); break;
    case Step::kRow: png_write_row(png_, row); break;
    case Step::kEnd: png_write_end(png_, info_); break;
  }
  if (failure_.empty()) return true;
  *error = failure_;
  return false;
}

void PngWriter::WriteData(png_structp png, png_bytep data, size_t size) {
  auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  if (!writer->failure_.empty()) return;
  if (!writer->sink_->Write(data, size, &writer->failure_) && writer->failure_.empty())
    writer->failure_ = "cannot write";
}

void PngWriter::Error(png_structp png, png_const_charp message) {
  auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
  snprintf(writer->png_error_, sizeof writer->png_error_, "%s", message);
  png_longjmp(png, 1);
}
