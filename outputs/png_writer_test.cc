/*
 * Checks PngWriter from both ends: the bytes it produces and the calls it refuses. Two tests
 * decode the finished image and compare it pixel by pixel, and raw header bytes are compared where
 * a decoder would hide how the pixels were stored. The failure tests use a sink with a byte limit,
 * or calls made out of turn, and expect the exact reason in the error string. Each writer only
 * borrows its sink, so the sink is declared first and outlives it.
 */
#include "outputs/png_writer.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "outputs/image_test_helpers.h"
#include "test_helpers.h"

namespace {

// Takes the first `room` bytes, then fails as a full disk does.
class FullSink : public PngSink {
 public:
  explicit FullSink(size_t room) : room_(room) {}
  bool Write(const unsigned char*, size_t size, std::string* error) override {
    // A write that does not fit is refused whole: with room for 10 and 8 taken, a write of 4 fails
    // and taken_ stays 8. After that failed_ refuses even a write that would fit.
    if (failed_ || taken_ + size > room_) {
      // Added before failed_ is set, so the first failure counts 0 and each later write counts 1.
      writes_after_failure_ += failed_;
      failed_ = true;
      *error = "disk full";
      return false;
    }
    taken_ += size;
    return true;
  }
  int writes_after_failure() const { return writes_after_failure_; }

 private:
  size_t room_, taken_ = 0;
  bool failed_ = false;
  int writes_after_failure_ = 0;
};

const int kWidth = 7, kHeight = 3;

// Counts on across the rows and wraps after 15: with a width of 7, row 2 starts 14, 15, 0. The 21
// pixels thus use every index, and a row of 7 at four bits ends in the middle of a byte.
uint8_t SampleIndex(int x, int y) { return static_cast<uint8_t>((y * kWidth + x) % 16); }

// Writes a small image of all 16 colours; the first failure's reason, or
// empty.
std::string WriteSample(PngSink* sink) {
  PngWriter writer(sink);
  std::string error;
  const PngText texts[] = {{"Software", "korvaview test"}, {"Comment", "Font: none"}};
  if (!writer.Begin(kWidth, kHeight, kPalette, texts, &error)) return error;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t row[kWidth];
    for (int x = 0; x < kWidth; ++x) row[x] = SampleIndex(x, y);
    if (!writer.WriteRow(row, &error)) return error;
  }
  return writer.End(&error) ? "" : error;
}

}  // namespace

TEST(PngWriter, RowsComeBackAsTheirPaletteColours) {
  std::string png;
  StringPngSink sink(&png);
  ASSERT_EQ(WriteSample(&sink), "");
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodePng(png, &image, &error)) << error;
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      EXPECT_EQ(ColourText(image.At(x, y)), ColourText(kPalette[SampleIndex(x, y)]))
          << x << "," << y;
  // Indexed, four bits a pixel: the header's bit depth and colour type.
  EXPECT_EQ(Hex(png.substr(24, 2)), "04 03");
  // The length is given because the keyword ends in a NUL, where a plain literal would stop: 4
  // bytes of chunk type, 8 of keyword, the NUL and 14 of text make 27.
  EXPECT_NE(png.find(std::string("tEXtSoftware\0korvaview test", 27)), std::string::npos);
  EXPECT_NE(png.find(std::string("tEXtComment\0Font: none", 22)), std::string::npos);
}

TEST(PngWriter, RgbRowsComeBackAsTheyWereGiven) {
  std::string png;
  StringPngSink sink(&png);
  PngWriter writer(&sink);
  std::string error;
  const uint8_t rows[2][9] = {{1, 2, 3, 255, 0, 0, 0, 0, 0}, {10, 20, 30, 40, 50, 60, 7, 8, 9}};
  ASSERT_TRUE(writer.BeginRgb(3, 2, {}, &error)) << error;
  for (const auto& row : rows) ASSERT_TRUE(writer.WriteRow(row, &error)) << error;
  ASSERT_TRUE(writer.End(&error)) << error;
  DecodedImage image;
  ASSERT_TRUE(DecodePng(png, &image, &error)) << error;
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const uint8_t* p = &rows[y][x * 3];
      EXPECT_EQ(ColourText(image.At(x, y)), ColourText({p[0], p[1], p[2]})) << x << "," << y;
    }
  // Eight bits to each part of RGB.
  EXPECT_EQ(Hex(png.substr(24, 2)), "08 02");
  // A palette image still needs a colour.
  PngWriter no_colours(&sink);
  // Refused before anything reaches the sink, so the finished image in png is untouched.
  EXPECT_FALSE(no_colours.Begin(2, 1, {}, {}, &error));
  EXPECT_EQ(error, "an image has 1 to 256 colours and at most 8 text entries");
}

// Whichever write fails, the writer says so with the sink's reason and
// writes nothing after it.
TEST(PngWriter, AFailedWriteEndsTheImageWithItsReason) {
  std::string whole;
  StringPngSink all(&whole);
  ASSERT_EQ(WriteSample(&all), "");
  // Stops one short of the whole size, at which every write would fit and the sample would
  // succeed.
  for (size_t room = 0; room < whole.size(); ++room) {
    FullSink sink(room);
    EXPECT_EQ(WriteSample(&sink), "disk full") << room << " of " << whole.size() << " bytes";
    EXPECT_EQ(sink.writes_after_failure(), 0) << room << " of " << whole.size() << " bytes";
  }
  int fd = open("/dev/full", O_WRONLY);
  // A system without this device skips the check. The device fails each write with ENOSPC, which
  // FdPngSink turns into the text compared here.
  if (fd >= 0) {
    FdPngSink full(fd);
    EXPECT_EQ(WriteSample(&full), strerror(ENOSPC));
    close(fd);
  }
}

TEST(PngWriter, WhatCannotBeAnImageIsRefusedWithTheReason) {
  std::string png;
  StringPngSink sink(&png);
  std::string error;
  const uint8_t row[2] = {1, 2};

  // libpng's own refusal comes back through its error function.
  PngWriter no_key(&sink);
  const PngText nameless[] = {{"", "text"}};
  EXPECT_FALSE(no_key.Begin(2, 1, kPalette, nameless, &error));
  EXPECT_NE(error.find("keyword"), std::string::npos) << error;
  // The row never reaches libpng: Open finds the failure kept from Begin and hands it out again.
  EXPECT_FALSE(no_key.WriteRow(row, &error));
  EXPECT_NE(error.find("keyword"), std::string::npos) << "the failure stays: " << error;

  PngWriter short_image(&sink);
  ASSERT_TRUE(short_image.Begin(2, 2, kPalette, {}, &error)) << error;
  ASSERT_TRUE(short_image.WriteRow(row, &error)) << error;
  // End compares the row count, 1 of 2, before it calls libpng.
  EXPECT_FALSE(short_image.End(&error));
  EXPECT_EQ(error, "only 1 of the image's 2 rows are written");

  PngWriter long_image(&sink);
  ASSERT_TRUE(long_image.Begin(2, 1, kPalette, {}, &error)) << error;
  ASSERT_TRUE(long_image.WriteRow(row, &error)) << error;
  EXPECT_FALSE(long_image.WriteRow(row, &error));
  EXPECT_EQ(error, "more rows than the image's 1");

  PngWriter empty(&sink);
  EXPECT_FALSE(empty.Begin(0, 1, kPalette, {}, &error));
  // The size is refused before a libpng struct is made and without a kept failure, so the writer
  // answers as if Begin had never been called.
  EXPECT_FALSE(empty.WriteRow(row, &error));
  EXPECT_EQ(error, "no image is begun");
}

// A long file shown whole is taller than the million rows libpng allows by
// default.
TEST(PngWriter, AnImageMayBeTallerThanAMillionRows) {
  std::string png;
  StringPngSink sink(&png);
  PngWriter writer(&sink);
  std::string error;
  const int kRows = 1'100'000;
  ASSERT_TRUE(writer.Begin(1, kRows, kPalette, {}, &error)) << error;
  const uint8_t row[1] = {4};
  for (int y = 0; y < kRows; ++y) ASSERT_TRUE(writer.WriteRow(row, &error)) << y << ": " << error;
  ASSERT_TRUE(writer.End(&error)) << error;
  // The height follows 8 bytes of signature, 8 of chunk length and type and 4 of width, high byte
  // first: 0x10C8E0 is 1,100,000.
  EXPECT_EQ(Hex(png.substr(20, 4)), "00 10 C8 E0");  // the height in the header
}
