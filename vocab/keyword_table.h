// The keywords of the source language and what the compiler writes for them.
//
// A keyword's number is its position in KeywordTable, from 1: numbers 1 to 57
// stand for display codes (CodeTable), 58 to 88 for ANSI sequences, and 89 is
// INCLUDE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bounded_string.h"
#include "base/word_bytes.h"

constexpr int kKeywordCount = 89;
constexpr int kLastDisplayKeyword = 57;
constexpr int kFirstAnsiKeyword = 58;

// The keywords of the single-byte codes, which the BBS acts on rather than
// fills in.
constexpr int kPauseKeyword = 1;
constexpr int kAbortOffKeyword = 2;
constexpr int kAbortOnKeyword = 3;
constexpr int kMoreOnKeyword = 4;
constexpr int kMoreOffKeyword = 5;
constexpr int kBellKeyword = 6;
constexpr int kClsKeyword = 7;

// FSEDIT, whose code reads back as "[FSED]", which is no keyword.
constexpr int kFseditKeyword = 34;

// The ANSI keywords without arguments that are no colour.
constexpr int kClrScnKeyword = 58;
constexpr int kSaveCsrKeyword = 59;
constexpr int kRestCsrKeyword = 60;
constexpr int kHomeKeyword = 65;
constexpr int kNormalKeyword = 68;
constexpr int kClrEolKeyword = 86;

// Keywords whose output is more than a fixed table entry.
constexpr int kUp = 61;  // UP, DOWN, RIGHT, LEFT: 61 to 64, one argument
constexpr int kDown = 62;
constexpr int kRight = 63;
constexpr int kLeft = 64;
constexpr int kGotoXY = 69;  // two arguments
constexpr int kInclude = 89;

// The classes of keywords, by number.
// A display code: one of the single bytes or a letter code (1..57).
inline bool IsDisplayKeyword(int number) { return number >= 1 && number <= kLastDisplayKeyword; }
// A letter code: Ctrl-F or Ctrl-K and a letter, which the BBS fills in.
inline bool IsLetterCodeKeyword(int number) {
  return number > kClsKeyword && number <= kLastDisplayKeyword;
}
// An ANSI sequence, written only with ANSI codes on (58..88).
inline bool IsAnsiKeyword(int number) { return number >= kFirstAnsiKeyword && number < kInclude; }
// UP, DOWN, RIGHT or LEFT, with one argument.
inline bool IsCursorMove(int number) { return number >= kUp && number <= kLeft; }

// The spelling of keyword number 1..89.
std::string_view KeywordSpelling(int number);

// The keyword number of an upper-cased name, or 0 when it is no keyword. The
// name is compared byte for byte and by length, display codes first.
int FindKeyword(std::string_view name);

// The hash that FindKeyword looks names up in: each name of at most 8 bytes,
// packed into a word with its first byte lowest, has one slot, which holds
// its keyword or another name. The lookup is inline, as the compiler's line
// loop looks up every token.
struct KeywordSlot {
  uint64_t packed;
  uint8_t size;  // 0: an empty slot
  uint8_t number;
};
constexpr int kKeywordHashBits = 9;
struct KeywordIndex {
  KeywordSlot slots[size_t{1} << kKeywordHashBits];
  // Each keyword's code with kSlack bytes past it, for wide copies; 0 has
  // none.
  char code[kKeywordCount + 1][2 * kSlack];
  uint8_t code_size[kKeywordCount + 1];
};
extern const KeywordIndex kKeywordIndex;

// The slot of a packed name of `size` bytes. Each byte is hashed with 0x20
// set, so that a name falls in the same slot in either case, and a token's
// own bytes find the slot without being upper-cased. The multiplier is one
// under which no two keywords share a slot.
constexpr size_t KeywordSlotOf(uint64_t packed, size_t size) {
  return static_cast<size_t>((((packed | kEveryByte * 0x20) + size) * 0x84675f6b082f27d9u) >>
                             (64 - kKeywordHashBits));
}

// FindKeyword for a name given as its `size` bytes packed into a word, the
// first byte lowest and the bytes above it 0: one load of a token finds it.
// A size of 0 or above 8 finds none.
inline int FindPackedKeyword(uint64_t packed, size_t size) {
  const KeywordSlot& slot = kKeywordIndex.slots[KeywordSlotOf(packed, size)];
  return slot.packed == packed && slot.size == size ? slot.number : 0;
}

// The code of keyword 0..89, KeywordCode or AnsiCode (none for 0 and
// INCLUDE), with kSlack readable bytes past its end, as a line's view has,
// for LineBuilder::AppendWide.
inline std::string_view WideCode(int number) {
  return std::string_view(kKeywordIndex.code[number], kKeywordIndex.code_size[number]);
}

// The display code of keyword 1..57: one byte, or Ctrl-F or Ctrl-K and a letter.
std::string_view KeywordCode(int number);

// The keyword number of the display code of Ctrl-F or Ctrl-K and `letter`
// (in either case), or 0 when no keyword has it.
int FindLetterCode(char code, char letter);

// The keyword number of the single-byte display code `byte`, or 0.
int FindSingleByteCode(char byte);

// The ANSI sequence of keyword 58..88 as written when it takes no arguments.
// For UP..LEFT and GOTOXY this is the sequence with empty arguments.
std::string_view AnsiCode(int number);
