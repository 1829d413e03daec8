#include "compiler/line_pass.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "base/line_builder.h"
#include "base/word_bytes.h"
#include "compiler/colour_merge.h"
#include "compiler/keyword_translation.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

constexpr size_t kWords = (Line::kMax + 63) / 64;

// Where a line's "[" and "]" stand, as bits (bit i for byte i), and whether
// it holds an ESC: found sixteen bytes at a time, once for the line.
struct LineBits {
  uint64_t open[kWords] = {};
  uint64_t close[kWords] = {};
  size_t words;  // the words that hold the line
  bool esc = false;

  explicit LineBits(std::string_view line) : words((line.size() + 63) / 64) {
    uint32_t esc_bits = 0;
    ForEachSixteen(line, [&](size_t at, uint32_t in_line) {
      const char* p = line.data() + at;
      int shift = static_cast<int>(at % 64);
      open[at / 64] |= static_cast<uint64_t>(EqualBits16(p, kOpenBracket) & in_line) << shift;
      close[at / 64] |= static_cast<uint64_t>(EqualBits16(p, kCloseBracket) & in_line) << shift;
      esc_bits |= EqualBits16(p, kEsc) & in_line;
    });
    esc = esc_bits != 0;
  }

  // The last "[" before position `at`, or npos.
  size_t OpenBefore(size_t at) const {
    size_t w = at / 64;
    uint64_t before = open[w] & ((uint64_t{1} << (at % 64)) - 1);
    while (before == 0) {
      if (w == 0) return Line::npos;
      before = open[--w];
    }
    return 64 * w + 63 - static_cast<size_t>(std::countl_zero(before));
  }
};

// The keyword hash again, with what the line pass needs of each keyword in
// its slot, for one setting of ANSI codes, found once: one load of a slot
// gives a token's code, where the hash's number would be a second step and
// the code a third, which every token waits for.
struct TokenSlot {
  // The keyword's name packed, and with 0x20 set in each of its letters: a
  // token's name, with the same bits set, equals `folded` when it is the
  // keyword in either case.
  uint64_t folded;
  uint64_t case_bits;
  uint8_t size;  // 0: an empty slot
  uint8_t number;
  uint8_t code_size;
  // Its code is the one here, whatever arguments the token has: every
  // keyword but INCLUDE and, with ANSI codes on, UP..LEFT and GOTOXY.
  bool fixed;
  // `fixed` in a keyword's slot, not in the slot of none: the one byte
  // that the token loop tests.
  bool fixed_keyword;
  bool short_colour;
  char code[10];  // with the slots after it, kSlack readable bytes past the code
};

struct TokenSlots {
  // The hash's slots, then the slot of no keyword, whose code is empty, and
  // one more so that its code has bytes after it.
  static constexpr size_t kNone = std::size(KeywordIndex{}.slots);
  TokenSlot slot[kNone + 2] = {};

  explicit TokenSlots(bool ansi) {
    slot[kNone].fixed = true;
    for (size_t i = 0; i < kNone; ++i) {
      const KeywordSlot& keyword = kKeywordIndex.slots[i];
      int n = keyword.number;
      if (keyword.size == 0) continue;
      // Without ANSI codes an ANSI keyword leaves nothing, whatever its
      // arguments; INCLUDE still takes its file name.
      bool leaves_nothing = !ansi && IsAnsiKeyword(n);
      std::string_view code = leaves_nothing ? WideCode(0) : WideCode(n);
      TokenSlot& t = slot[i];
      t.case_bits = BytesBetween(keyword.packed, 'A', 'Z') >> 2;  // 0x80 >> 2 is 0x20
      t.folded = keyword.packed | t.case_bits;
      t.size = keyword.size;
      t.number = keyword.number;
      t.code_size = static_cast<uint8_t>(code.size());
      t.fixed = leaves_nothing || (!IsCursorMove(n) && n != kGotoXY && n != kInclude);
      t.fixed_keyword = t.fixed;
      t.short_colour = !leaves_nothing && IsShortColourKeyword(n);
      std::memcpy(t.code, code.data(), code.size());
    }
  }

  // The slot of the keyword named by the `size` bytes at t, kSlack of which
  // are readable, as FindPackedKeyword finds it: the slot of no keyword when
  // none is named, and for a size over 8.
  const TokenSlot& Find(const char* t, size_t size) const {
    uint64_t name = FirstBytes(LoadWord(t), size < 8 ? size : 8);
    const TokenSlot& s = slot[KeywordSlotOf(name, size)];
    bool found = ((name | s.case_bits) == s.folded) & (s.size == size);
    return found ? s : slot[kNone];
  }
};

const TokenSlots kAnsiSlots(true);
const TokenSlots kPlainSlots(false);

// The bytes between "(" and ")" of arguments written plainly, at the most:
// two numbers of three digits and the "," between.
constexpr size_t kLongestArguments = 7;

// The forms of arguments written plainly, found once: for the bytes inside
// the brackets, by their count and the bits of their digits, the digits of
// the first number and of the second (0 for none); none of the first when
// they are not one or two numbers of one to three digits, with one byte
// between two, which must be ",".
struct ArgumentForms {
  uint8_t first[kLongestArguments + 1][1u << kLongestArguments] = {};
  uint8_t second[kLongestArguments + 1][1u << kLongestArguments] = {};
  ArgumentForms() {
    for (unsigned one = 1; one <= 3; ++one) {
      first[one][(1u << one) - 1] = static_cast<uint8_t>(one);
      for (unsigned two = 1; two <= 3; ++two) {
        unsigned bits = ((1u << one) - 1) | ((1u << two) - 1) << (one + 1);
        first[one + 1 + two][bits] = static_cast<uint8_t>(one);
        second[one + 1 + two][bits] = static_cast<uint8_t>(two);
      }
    }
  }
};

const ArgumentForms kArgumentForms;

// What TranslateToken gives for a token with arguments written plainly, as
// most are: a name of one to eight bytes, "(", one to three digits, for a
// second argument "," and one to three more, and ")" ending the token.
// FindTokenKeyword then finds the name and these digits as the arguments,
// and for no keyword, one with a fixed code, a cursor move or GOTOXY,
// TranslateKeyword gives what is written here: whether the token is
// recognised, and its code in *code, with kSlack readable bytes past its
// end, which may be made in *made. False for any other token. `pending` is
// the state's include_pending, which no such token changes.
bool TranslateWithArguments(std::string_view token, const TokenSlots& slots, bool pending,
                            char (*made)[2 * kSlack], std::string_view* code, bool* short_colour,
                            bool* recognised) {
  const size_t size = token.size();
  const char* t = token.data();
  // Where the first "(" stands, if among the first nine bytes.
  uint32_t in_name = size >= 9 ? 0x1ff : (1u << size) - 1;
  uint32_t opens = EqualBits16(t, kOpenArgs) & in_name;
  if (opens == 0) return false;
  const size_t name_size = static_cast<size_t>(std::countr_zero(opens));
  // The bytes between the "(" and the token's last byte, which must be ")".
  const size_t inside = size - name_size - 2;
  if (inside - 1 >= kLongestArguments || t[size - 1] != kCloseArgs || name_size == 0) return false;
  const char* arguments = t + name_size + 1;
  uint32_t digit_bits = BetweenBits16(arguments, '0', '9') & ((1u << inside) - 1);
  const size_t digits[2] = {kArgumentForms.first[inside][digit_bits],
                            kArgumentForms.second[inside][digit_bits]};
  if (digits[0] == 0 || (digits[1] != 0 && arguments[digits[0]] != kArgSeparator)) return false;
  const size_t from[2] = {name_size + 1, name_size + 2 + digits[0]};
  const TokenSlot& slot = slots.Find(t, name_size);
  *short_colour = slot.short_colour;
  *recognised = slot.size != 0 || pending;
  if (slot.fixed) {
    *code = std::string_view(slot.code, slot.code_size);
    return true;
  }
  if (slot.number == kInclude) return false;
  // ESC "[", the first argument, then the move's letter, or for GOTOXY ";",
  // the second and "H"; copied a fixed four bytes at a time.
  std::string_view seq = WideCode(slot.number);
  char* out = *made;
  size_t n = 2;
  std::memcpy(out, seq.data(), 2);
  std::memcpy(out + n, t + from[0], 4);
  n += digits[0];
  if (slot.number == kGotoXY) {
    out[n++] = seq[2];
    std::memcpy(out + n, t + from[1], 4);
    n += digits[1];
  }
  out[n++] = seq.back();
  *code = std::string_view(out, n);
  return true;
}

// What TranslateToken gives for a token, with its code in *code, which has
// kSlack readable bytes past its end; *made holds a code made for the token.
bool Translate(std::string_view token, CompileState* state, ShortText* made, std::string_view* code,
               bool* short_colour) {
  Argument first, second;
  int number = FindTokenKeyword(token, &first, &second);
  *short_colour = IsShortColourKeyword(number);
  bool recognised;
  if (number == kInclude) {
    // TranslateToken takes the file name.
    recognised = TranslateToken(token, state, made);
    *code = *made;
  } else {
    recognised = TranslateKeyword(number, first, second, *state, made, code);
  }
  if (code->empty()) *code = WideCode(0);
  return recognised;
}

// What a token gives to its line.
struct TokenCode {
  std::string_view code;  // with kSlack readable bytes past its end
  bool short_colour;
  bool recognised;
  // The INCLUDE of a main line, which leaves the line to the ConsumePiece
  // loop.
  bool main_include;
};

// The translation of a token that names no keyword with a fixed code, whose
// slot is `slot`: what TranslateToken gives. Apart from the line's loop, as
// few tokens come here.
[[gnu::noinline]] TokenCode TranslateOther(std::string_view token, const TokenSlot& slot,
                                           const TokenSlots& slots, CompileState* state,
                                           char (*made_here)[2 * kSlack], ShortText* made) {
  const bool main_line = !state->include_pending;
  TokenCode out{WideCode(0), false, !main_line, false};
  if (TranslateWithArguments(token, slots, !main_line, made_here, &out.code, &out.short_colour,
                             &out.recognised))
    return out;
  // No keyword, named plainly, is what the slot says.
  if (slot.size == 0 && token.size() - 1 < 8 && FindByte(token, kOpenArgs) == Line::npos)
    return out;
  out.recognised = Translate(token, state, made, &out.code, &out.short_colour);
  out.main_include = main_line && state->include_pending;
  return out;
}

// The line's text and the codes of its tokens, found in `slots`, appended
// to *line_out, which merges as written or not, as the caller found. False
// as CompileLineInOnePass is. Always inline, so that a caller's constant
// slots and merge reach the loop, which the compiler would otherwise leave
// in a function of its own for its size.
template <class MergingLineType>
[[gnu::always_inline]] inline bool AppendLine(std::string_view line, const LineBits& bits,
                                              const TokenSlots& slots, CompileState* state,
                                              MergingLineType* line_out) {
  const char* p = line.data();
  // Built in a copy that no byte written can reach, so that the compiler
  // keeps its size in a register.
  MergingLineType out = *line_out;
  // Each "]" in turn closes the token that starts at the nearest "[" before
  // it, as FindBracketPair finds the first "]" of what is left of the line,
  // unless no "[" stands between it and the end of the last token: then it
  // stays in the text, as does a "[" with no "]" after it. The text not yet
  // written starts at `piece`.
  size_t piece = 0;
  ShortText made;
  char made_here[2 * kSlack];
  for (size_t w = 0; w < bits.words; ++w) {
    for (uint64_t closes = bits.close[w]; closes != 0; closes &= closes - 1) {
      size_t close = 64 * w + static_cast<size_t>(std::countr_zero(closes));
      size_t open = bits.OpenBefore(close);
      if (open == Line::npos || open < piece) continue;
      std::string_view token(p + open + 1, close - open - 1);
      // Most tokens name a keyword with a fixed code, and are found at once.
      const TokenSlot& slot = slots.Find(token.data(), token.size());
      TokenCode code{std::string_view(slot.code, slot.code_size), slot.short_colour, true, false};
      if (!slot.fixed_keyword) {
        code = TranslateOther(token, slot, slots, state, &made_here, &made);
        if (code.main_include) return false;
      }
      out.AppendText(p + piece, (code.recognised ? open : close + 1) - piece);
      out.AppendCode(code.code, code.short_colour);
      piece = close + 1;
    }
  }
  out.AppendText(p + piece, line.size() - piece);
  *line_out = out;
  return true;
}

// CompileLineInOnePass for a line after text, or with an ESC of its own and
// ANSI codes on: its colours merge in a pass over the whole line after the
// appends. Apart from the common lines' loop, as few lines come here.
[[gnu::noinline]] bool AppendThenMerge(std::string_view line, CompileState* state, char* bytes,
                                       size_t* size) {
  const LineBits bits(line);
  const bool ansi = state->ansi_enabled;
  MergingLine merging(LineBuilder(bytes, *size), false);
  if (!AppendLine(line, bits, ansi ? kAnsiSlots : kPlainSlots, state, &merging)) return false;
  *size = ansi ? MergeColourSequences(bytes, merging.size()) : merging.size();
  return true;
}

// CompileLineInOnePass for a line that starts a display line of its own.
// Unless it holds an ESC of its own with ANSI codes on, its colours merge as
// they are written (see note [merging as written]); and as no code is
// longer than its token, the line never takes more bytes than its source
// line, and is never cut. The setting of ANSI codes is known in the loop
// over the line's tokens.
template <bool kAnsi>
[[gnu::noinline]] bool AppendToEmptyLine(std::string_view line, CompileState* state, char* bytes,
                                         size_t* size) {
  const LineBits bits(line);
  if (kAnsi && bits.esc) return AppendThenMerge(line, state, bytes, size);
  MergingLineOf<false> merging(LineBuilder(bytes), kAnsi);
  if (!AppendLine(line, bits, kAnsi ? kAnsiSlots : kPlainSlots, state, &merging)) return false;
  *size = merging.size();
  return true;
}

}  // namespace

bool CompileLineInOnePass(std::string_view line, CompileState* state, char* bytes, size_t* size) {
  if (*size != 0) return AppendThenMerge(line, state, bytes, size);
  return state->ansi_enabled ? AppendToEmptyLine<true>(line, state, bytes, size)
                             : AppendToEmptyLine<false>(line, state, bytes, size);
}
