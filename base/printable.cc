/*
 * Copies text in one pass, choosing by the byte at hand: a control byte goes out in caret form,
 * other ASCII is copied, and a higher byte either starts a sequence that is copied whole or goes
 * out as hex.
 */
#include "base/printable.h"

namespace {

void AppendHex(unsigned char byte, std::string* out) {
  static const char kHex[] = "0123456789ABCDEF";
  *out += "\\x";
  *out += kHex[byte >> 4];
  *out += kHex[byte & 15];
}

// The length of the UTF-8 sequence at text[i] when it is valid and no C1
// control, else 0.
size_t Utf8Length(std::string_view text, size_t i) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates, values past U+10FFFF and the C1 controls.
  static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
  if (c < 0xA0) return 0;
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      out += '^';
      // Flipping one bit serves both cases: ESC, 0x1B, becomes 0x5B, "[", and DEL, 0x7F, becomes
      // 0x3F, "?".
      out += static_cast<char>(c ^ 0x40);
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (size_t n = Utf8Length(text, i)) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      // Only one byte is used up, so decoding starts afresh at the next: a cut E2 96 comes out as
      // \xE2\x96.
      AppendHex(c, &out);
      ++i;
    }
  }
  return out;
}
