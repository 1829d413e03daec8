/*
 * Converts between the editor's UTF-8 and CP437 bytes, and between LSP positions and byte offsets.
 * Assign and Replace store one byte per character and note in wide_ those that count as two UTF-16
 * units. Every change clears lines_found_, and the next position asked for finds the line starts
 * again.
 */
#include "lsp/text_positions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "art/cp437.h"
#include "vocab/control_bytes.h"

namespace {

// The characters of the bytes that are not ASCII as they stand, by
// character: 80 to FF, and the glyphs of the control bytes.
class Cp437Bytes {
 public:
  Cp437Bytes() {
    size_t n = 0;
    for (int b = 1; b < 256; ++b)
      if (b < 0x20 || b >= 0x7F) pairs_[n++] = {Cp437Character(static_cast<unsigned char>(b)), b};
    std::sort(pairs_.begin(), pairs_.end());
  }

  char ByteOf(char32_t character) const {
    if (character < 0x80) return static_cast<char>(character);
    // Paired with 0, which is below every byte stored, the search lands on the character's first
    // entry.
    auto at =
        std::lower_bound(pairs_.begin(), pairs_.end(), std::pair<char32_t, int>{character, 0});
    return at != pairs_.end() && at->first == character ? static_cast<char>(at->second) : '?';
  }

 private:
  // 31 bytes from 01 to 1F and 129 from 7F to FF; the size must match the constructor's condition.
  // Byte 0 needs no entry, as ByteOf returns ASCII unchanged.
  std::array<std::pair<char32_t, int>, 31 + 129> pairs_;
};

}  // namespace

void AppendEditorText(std::string_view utf8, std::string* bytes, std::vector<size_t>* wide) {
  static const Cp437Bytes kBytes;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes->push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    char32_t character;
    // Nothing here moves i on a failure, so the loop relies on ReadUtf8Character to step past the
    // bad bytes.
    if (!ReadUtf8Character(utf8, &i, &character)) {
      bytes->push_back('?');
      continue;
    }
    if (character > 0xFFFF) wide->push_back(bytes->size());
    bytes->push_back(kBytes.ByteOf(character));
  }
}

std::string EditorTextOf(std::string_view bytes) {
  std::string utf8;
  for (unsigned char b : bytes) {
    // Cp437Character would give these bytes their glyphs, and a CR would no longer end a line.
    bool control = b < 0x20 || b == 0x7F;
    AppendUtf8(control ? char32_t{b} : Cp437Character(b), &utf8);
  }
  return utf8;
}

void DocumentText::Assign(std::string_view utf8) {
  bytes_.clear();
  wide_.clear();
  AppendEditorText(utf8, &bytes_, &wide_);
  lines_found_ = false;
}

void DocumentText::AssignBytes(std::string bytes) {
  bytes_ = std::move(bytes);
  wide_.clear();
  lines_found_ = false;
}

void DocumentText::Replace(size_t begin, size_t end, std::string_view utf8) {
  std::string bytes;
  std::vector<size_t> wide;
  AppendEditorText(utf8, &bytes, &wide);
  bytes_.replace(begin, end - begin, bytes);
  // The wide bytes replaced go, those after move with the text, and the new
  // ones come in between.
  auto first = std::lower_bound(wide_.begin(), wide_.end(), begin);
  auto last = std::lower_bound(first, wide_.end(), end);
  // For example, with wide bytes at 2, 8 and 12, replacing [5, 10) by 3 bytes whose second is wide
  // drops 8, moves 12 to 12 - 5 + 3 = 10 and puts in 1 + 5 = 6, giving 2, 6, 10.
  for (auto it = last; it != wide_.end(); ++it) *it = *it - (end - begin) + bytes.size();
  for (size_t& at : wide) at += begin;
  first = wide_.erase(first, last);
  wide_.insert(first, wide.begin(), wide.end());
  lines_found_ = false;
}

const std::vector<size_t>& DocumentText::LineStarts() const {
  if (lines_found_) return line_starts_;
  line_starts_.assign(1, 0);
  for (size_t i = 0; i < bytes_.size(); ++i) {
    if (bytes_[i] == kCR && i + 1 < bytes_.size() && bytes_[i + 1] == kLF) ++i;
    if (bytes_[i] == kCR || bytes_[i] == kLF) line_starts_.push_back(i + 1);
  }
  lines_found_ = true;
  return line_starts_;
}

size_t DocumentText::lines() const { return LineStarts().size(); }

size_t DocumentText::LineEnd(size_t line) const {
  const std::vector<size_t>& starts = LineStarts();
  if (line + 1 == starts.size()) return bytes_.size();
  size_t end = starts[line + 1] - 1;
  // The line's last byte is its end; CR LF takes one step more. The test against the start keeps
  // end - 1 from going below 0 when the text begins with an LF.
  if (bytes_[end] == kLF && end > starts[line] && bytes_[end - 1] == kCR) --end;
  return end;
}

size_t DocumentText::WideBytes(size_t begin, size_t end) const {
  return static_cast<size_t>(std::lower_bound(wide_.begin(), wide_.end(), end) -
                             std::lower_bound(wide_.begin(), wide_.end(), begin));
}

bool DocumentText::OffsetAt(LspPosition position, size_t* offset) const {
  const std::vector<size_t>& starts = LineStarts();
  if (position.line >= starts.size()) return false;
  size_t start = starts[position.line], end = LineEnd(position.line);
  if (WideBytes(start, end) == 0) {
    *offset = start + std::min(position.character, end - start);
    return true;
  }
  size_t at = start, units = 0;
  auto wide = std::lower_bound(wide_.begin(), wide_.end(), start);
  while (at < end) {
    size_t width = wide != wide_.end() && *wide == at ? 2 : 1;
    // With "a", a wide byte and "b", character 2 falls inside the wide one and gives offset 1;
    // character 3 gives offset 2.
    if (units + width > position.character) break;
    if (width == 2) ++wide;
    units += width;
    ++at;
  }
  *offset = at;
  return true;
}

LspPosition DocumentText::PositionOf(size_t offset) const {
  const std::vector<size_t>& starts = LineStarts();
  offset = std::min(offset, bytes_.size());
  // The first start past offset, less one, is its line; starts[0] is 0, so this can't go below 0.
  size_t line =
      static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) -
      1;
  size_t start = starts[line];
  return {line, offset - start + WideBytes(start, offset)};
}
