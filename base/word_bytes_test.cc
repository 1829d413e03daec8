#include "base/word_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

// Every byte value, in each of the sixteen places: the word and SSE2 forms
// mark what a byte loop marks.
TEST(WordBytes, SixteenAtATimeMarkWhatAByteLoopMarks) {
  const struct {
    unsigned char lo, hi;
  } ranges[] = {{'0', '9'}, {1, 7}, {0, 0}, {0, 255}, {200, 255}, {27, 27}};
  for (int first = 0; first < 256; first += 16) {
    char bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<char>(first + i);
    for (int turn = 0; turn < 16; ++turn) {
      std::string shown = Hex(std::string(bytes, 16));
      for (int c = 0; c < 256; ++c) {
        uint32_t expected = 0;
        for (int i = 0; i < 16; ++i) expected |= uint32_t{bytes[i] == static_cast<char>(c)} << i;
        ASSERT_EQ(EqualBits16(bytes, static_cast<char>(c)), expected) << shown << " " << c;
        ASSERT_EQ(EqualBits16Plain(bytes, static_cast<char>(c)), expected) << shown << " " << c;
      }
      for (const auto& r : ranges) {
        uint32_t expected = 0;
        for (int i = 0; i < 16; ++i) {
          unsigned char b = static_cast<unsigned char>(bytes[i]);
          expected |= uint32_t{b >= r.lo && b <= r.hi} << i;
        }
        ASSERT_EQ(BetweenBits16(bytes, r.lo, r.hi), expected) << shown << " " << int{r.lo};
        ASSERT_EQ(BetweenBits16Plain(bytes, r.lo, r.hi), expected) << shown << " " << int{r.lo};
      }
      // The next turn moves every byte one place on.
      char last = bytes[15];
      for (int i = 15; i > 0; --i) bytes[i] = bytes[i - 1];
      bytes[0] = last;
    }
  }
}

// A word at a time, against the same tests byte by byte, on every byte
// value in every place of a word.
TEST(WordBytes, WordTestsMarkWhatAByteLoopMarks) {
  for (int place = 0; place < 8; ++place) {
    for (int b = 0; b < 256; ++b) {
      char bytes[8] = {'a', 'Z', ' ', '(', 'z', 0, '\x80', '\xff'};
      bytes[place] = static_cast<char>(b);
      uint64_t word = LoadWord(bytes);
      uint64_t zero = 0, open = 0, lower = 0, upper = 0;
      for (int i = 0; i < 8; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        zero |= uint64_t{c == 0} << (8 * i + 7);
        open |= uint64_t{c == '('} << (8 * i + 7);
        lower |= uint64_t{c >= 'a' && c <= 'z'} << (8 * i + 7);
        upper |= uint64_t{static_cast<unsigned char>(UpperCaseByte(static_cast<char>(c)))}
                 << (8 * i);
      }
      ASSERT_EQ(ZeroBytes(word), zero) << place << " " << b;
      ASSERT_EQ(BytesEqual(word, '('), open) << place << " " << b;
      ASSERT_EQ(BytesBetween(word, 'a', 'z'), lower) << place << " " << b;
      ASSERT_EQ(UpperCaseWord(word), upper) << place << " " << b;
    }
  }
}
