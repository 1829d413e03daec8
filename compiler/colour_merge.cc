#include "compiler/colour_merge.h"

#include <cstring>

#include "base/ascii.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"

namespace {

char ByteAt(std::string_view s, size_t p) { return p < s.size() ? s[p] : '\0'; }

}  // namespace

// The digits are required so that the "m" of text behind ESC "[K" or
// ESC "[2J" is never taken for the end of a colour sequence.
size_t ShortColourAt(std::string_view s, size_t p) {
  if (ByteAt(s, p) != kEsc || ByteAt(s, p + 1) != '[' || !IsDigit(ByteAt(s, p + 2))) return 0;
  if (ByteAt(s, p + 3) == 'm') return 4;
  return IsDigit(ByteAt(s, p + 3)) && ByteAt(s, p + 4) == 'm' ? 5 : 0;
}

namespace {

// Found once, as every token looks it up.
struct ShortColourKeywords {
  bool is[kKeywordCount + 1] = {};
  ShortColourKeywords() {
    for (int n = 0; n <= kKeywordCount; ++n) {
      std::string_view code = WideCode(n);
      is[n] = !code.empty() && ShortColourAt(code, 0) == code.size();
    }
  }
};

}  // namespace

bool IsShortColourKeyword(int number) {
  // Made on first use, as tables made when the program starts ask here.
  static const ShortColourKeywords kShortColourKeywords;
  return kShortColourKeywords.is[number];
}

void MergeIfAnsi(bool ansi_enabled, Line* line) {
  if (ansi_enabled && line->Find(kEsc) != Line::npos) MergeColourSequences(line);
}

void MergeColourSequences(Line* line) {
  line->Resize(MergeColourSequences(line->data(), line->size()));
}

size_t MergeColourSequences(char* bytes, size_t size) {
  // The scan goes on behind each merge, so a merged sequence, which is not
  // short, is never merged again.
  for (size_t p = FindByte({bytes, size}, kEsc); p != Line::npos && p + 1 < size;
       p = FindByte({bytes, size}, kEsc, p + 1)) {
    const std::string_view line(bytes, size);
    size_t length = ShortColourAt(line, p);
    if (length == 0) continue;
    p += length - 1;  // onto the "m"
    if (ShortColourAt(line, p + 1) != 0) {
      bytes[p] = ';';
      std::memmove(bytes + p + 1, bytes + p + 3, size - p - 3);
      size -= 2;
    }
  }
  return size;
}

// note [merging as written]
// MergeColourSequences looks only at ESC bytes. In a line whose text holds
// none, each ESC begins a code, appended whole or cut off by the end of the
// line, and the scan meets the codes in order: a short colour sequence
// followed directly by another is merged with it, and the scan goes on
// behind the second, which is thus never merged with a third. A code cut
// off is never short, as its "m" is missing, and keyword codes that are no
// colour are never short either, whatever text follows them. So it is the
// same to merge each short colour code as it is appended, with the one right
// before it when that one was not merged itself. Merging only shortens the
// line, which the scan does after the appends: the cut stays where the
// unmerged bytes reach 255, which `written_` counts.
