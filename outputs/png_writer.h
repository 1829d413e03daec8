// A PNG image written as it is drawn: an indexed image of a few colours, or
// an RGB one, begun with its size, palette and text entries, then handed over
// one row at a time, so that an image of any height takes the memory of one
// row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vocab/colours.h"

struct png_struct_def;
struct png_info_def;

// Where the bytes of an image go.
class PngSink {
 public:
  virtual ~PngSink() = default;
  // Takes all of `bytes`; false, with the reason in *error, when they cannot
  // be written.
  virtual bool Write(const unsigned char* bytes, size_t size, std::string* error) = 0;
};

// Appends the image to a string.
class StringPngSink : public PngSink {
 public:
  explicit StringPngSink(std::string* out) : out_(out) {}
  bool Write(const unsigned char* bytes, size_t size, std::string* error) override;

 private:
  std::string* out_;
};

// Writes the image to an open descriptor, which stays open.
class FdPngSink : public PngSink {
 public:
  explicit FdPngSink(int fd) : fd_(fd) {}
  bool Write(const unsigned char* bytes, size_t size, std::string* error) override;

 private:
  int fd_;
};

// A text entry of the image, such as ("Software", "korvaview 1.00"); Latin-1.
struct PngText {
  std::string key, text;
};

class PngWriter {
 public:
  explicit PngWriter(PngSink* sink) : sink_(sink) {}
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Begins an image of `width` by `height` pixels, each an index into
  // `palette` (1 to 256 colours), with the text entries. False with the
  // reason in *error.
  bool Begin(int width, int height, std::span<const Rgb> palette, std::span<const PngText> texts,
             std::string* error);
  // Begins an image whose pixels are RGB, 8 bits to each part.
  bool BeginRgb(int width, int height, std::span<const PngText> texts, std::string* error);

  // Writes the next row: `width` palette indices, or of an RGB image `width`
  // times red, green and blue.
  bool WriteRow(const uint8_t* pixels, std::string* error);

  // Ends the image once all its rows are written.
  bool End(std::string* error);

 private:
  enum class Step { kHeader, kRow, kEnd };
  // With `rgb`, an RGB image, whose palette is empty.
  bool Start(int width, int height, std::span<const Rgb> palette, bool rgb,
             std::span<const PngText> texts, std::string* error);
  bool Run(Step step, const uint8_t* row, std::string* error);
  void WriteHeader();
  bool Open(std::string* error) const;
  void Close();
  static void WriteData(png_struct_def* png, unsigned char* data, size_t size);
  [[noreturn]] static void Error(png_struct_def* png, const char* message);

  PngSink* sink_;
  png_struct_def* png_ = nullptr;
  png_info_def* info_ = nullptr;
  int width_ = 0, height_ = 0;
  int rows_ = 0;  // written
  // For the header, until it is written; an RGB image has no palette.
  std::vector<Rgb> palette_;
  std::vector<PngText> texts_;
  // The first failure, of libpng or of a write; nothing is written after it.
  std::string failure_;
  char png_error_[200] = "";  // libpng's message, kept without allocating
};
