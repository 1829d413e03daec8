// Eight bytes at a time: a word loaded from memory with its first byte
// lowest, on any machine, and exact tests of all its bytes at once. A test
// gives a mask with the high bit of each byte that passes, so that
// ByteIndex() of the mask is the first such byte in memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr uint64_t kEveryByte = 0x0101010101010101u;  // times a byte: that byte eight times
constexpr uint64_t kHighBits = kEveryByte * 0x80;

// The eight bytes at p, all of which must be readable.
inline uint64_t LoadWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return std::endian::native == std::endian::little ? word : __builtin_bswap64(word);
}

// The first n bytes of a word, n from 0 to 8; the others become 0. From a
// table, as a test of n would be mispredicted on names of any length.
inline uint64_t FirstBytes(uint64_t word, size_t n) {
  static constexpr uint64_t kMasks[9] = {
      0,
      0xff,
      0xffff,
      0xffffff,
      0xffffffff,
      0xffffffffff,
      0xffffffffffff,
      0xffffffffffffff,
      ~uint64_t{0},
  };
  return word & kMasks[n];
}

// The bytes that are 0. Exact: unlike the shorter test with a subtraction,
// a borrow never marks the byte above a 0.
inline uint64_t ZeroBytes(uint64_t word) {
  uint64_t low = (word & ~kHighBits) + ~kHighBits;
  return ~(low | word | ~kHighBits);
}

// The bytes equal to c.
inline uint64_t BytesEqual(uint64_t word, char c) {
  return ZeroBytes(word ^ (kEveryByte * static_cast<unsigned char>(c)));
}

// The bytes from lo to hi, both included; hi below 128.
inline uint64_t BytesBetween(uint64_t word, char lo, char hi) {
  // On the low seven bits of each byte no sum carries into the next byte.
  uint64_t low = word & ~kHighBits;
  uint64_t from_lo = low + kEveryByte * (0x80 - lo);
  uint64_t above_hi = low + kEveryByte * (0x7f - hi);
  return from_lo & ~above_hi & ~word & kHighBits;
}

// The position of the first byte marked in a non-zero mask.
inline size_t ByteIndex(uint64_t mask) { return static_cast<size_t>(std::countr_zero(mask)) / 8; }

// "a" to "z" upper-cased in every byte; every other byte stays.
inline uint64_t UpperCaseWord(uint64_t word) {
  return word - (BytesBetween(word, 'a', 'z') >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

// The bytes of the sixteen at p that equal c, as bits: bit i for byte i. The
// plain form, a word at a time, which any machine runs.
inline uint32_t EqualBits16Plain(const char* p, char c) {
  uint32_t bits = 0;
  for (int half = 0; half < 2; ++half) {
    uint64_t marks = BytesEqual(LoadWord(p + 8 * half), c) >> 7;  // bit 8i for byte i
    // The multiplication gathers bit 8i into bit 56 + i.
    bits |= static_cast<uint32_t>((marks * 0x0102040810204080u) >> 56) << (8 * half);
  }
  return bits;
}

// The bytes of the sixteen at p from lo to hi, both included, as bits. The
// plain form.
inline uint32_t BetweenBits16Plain(const char* p, unsigned char lo, unsigned char hi) {
  uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    unsigned char b = static_cast<unsigned char>(p[i]);
    bits |= uint32_t{b >= lo && b <= hi} << i;
  }
  return bits;
}

// EqualBits16Plain and BetweenBits16Plain, in SSE2 comparisons where the
// machine has them.
#if defined(__SSE2__)
inline uint32_t EqualBits16(const char* p, char c) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
}
inline uint32_t BetweenBits16(const char* p, unsigned char lo, unsigned char hi) {
  // Taken down by lo, the bytes in range are those that the unsigned
  // minimum with hi - lo leaves as they are.
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i from_lo = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(lo)));
  __m128i width = _mm_set1_epi8(static_cast<char>(hi - lo));
  return static_cast<uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(from_lo, width), from_lo)));
}
#else
inline uint32_t EqualBits16(const char* p, char c) { return EqualBits16Plain(p, c); }
inline uint32_t BetweenBits16(const char* p, unsigned char lo, unsigned char hi) {
  return BetweenBits16Plain(p, lo, hi);
}
#endif

// Calls chunk(at, in_line) for the sixteen bytes from each at = 0, 16, ...
// that holds bytes of `line`, with in_line the bits of those that lie in
// it: the bytes past its end, in its slack, do not count. The line loops'
// masks of a whole line are made so, a test of sixteen bytes at a time.
template <class Chunk>
inline void ForEachSixteen(std::string_view line, Chunk chunk) {
  size_t at = 0;
  for (; at + 16 <= line.size(); at += 16) chunk(at, 0xffffu);
  if (at < line.size()) chunk(at, (1u << (line.size() - at)) - 1);
}
