#include "compiler/colour_merge.h"

#include "base/ascii.h"
#include "vocab/control_bytes.h"

namespace {

// ESC "[", one or two digits and "m" at position p. The digits are required
// so that the "m" of text behind ESC "[K" or ESC "[2J" is never taken for the
// end of a colour sequence.
bool ShortColourAt(const Line& line, size_t p) {
  if (line.At(p) != kEsc || line.At(p + 1) != '[' || !IsDigit(line.At(p + 2))) return false;
  if (line.At(p + 3) == 'm') return true;
  return IsDigit(line.At(p + 3)) && line.At(p + 4) == 'm';
}

}  // namespace

void MergeIfAnsi(bool ansi_enabled, Line* line) {
  if (ansi_enabled && line->Find(kEsc) != Line::npos) MergeColourSequences(line);
}

void MergeColourSequences(Line* line) {
  // The scan goes on behind each merge, so a merged sequence, which is not
  // short, is never merged again.
  for (size_t p = line->Find(kEsc); p != Line::npos && p + 1 < line->size();
       p = line->Find(kEsc, p + 1)) {
    if (!ShortColourAt(*line, p)) continue;
    p += line->At(p + 3) == 'm' ? 3 : 4;  // onto the "m"
    if (ShortColourAt(*line, p + 1)) {
      (*line)[p] = ';';
      line->Erase(p + 1, 2);
    }
  }
}
