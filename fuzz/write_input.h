// The write fuzzer's input after its three bytes of screen: the display
// bytes as they are, or, after the mark kTokensMark, tokens that expand
// into what byte-level mutation seldom reaches: long animations of moves,
// saves and restores far apart, dense rows of colours, runs of line feeds
// in reverse video, the BBS's code bytes among the picture's characters.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

constexpr std::string_view kTokensMark = "\xFF\xFE";

namespace write_input {

// Past this the expansion stops: long enough for a screen's many
// redraws, short enough to keep each run quick.
constexpr size_t kMaxExpanded = 1 << 16;

class Tokens {
 public:
  explicit Tokens(std::string_view tokens) : in_(tokens) {}

  std::string Expanded() {
    while (pos_ < in_.size() && out_.size() < kMaxExpanded) {
      size_t start = out_.size();
      Token(Next());
      last_ = out_.substr(start);
    }
    if (out_.size() > kMaxExpanded) out_.resize(kMaxExpanded);
    return out_;
  }

 private:
  uint8_t Next() { return pos_ < in_.size() ? static_cast<uint8_t>(in_[pos_++]) : 0; }
  void Csi(const std::string& parameters, char final_byte) {
    out_ += "\x1b[" + parameters + final_byte;
  }

  void Token(uint8_t t) {
    static const char kColours[][10] = {"0", "7", "1", "5", "0;7", "1;5", "31;44", "0;1;37;40"};
    static const unsigned char kDense[] = {0xDB, 0xB2, 0xB1, 0xB0, 0xDC, 0xDF, 0x03, 0x04};
    if (t < 0x80) {
      out_ += static_cast<char>(t);  // any byte: text, controls, codes, ESC
      return;
    }
    uint8_t a = t & 0x0F;
    switch (t >> 4) {
      case 0x8: Csi("", a < 8 ? 's' : 'u'); return;
      case 0x9: Csi(std::to_string(1 + Next() % 90), "ABCD"[a % 4]); return;
      case 0xA: {
        int row = 1 + Next() % 60;
        Csi(std::to_string(row) + ";" + std::to_string(1 + Next() % 120), a < 8 ? 'H' : 'f');
        return;
      }
      case 0xB: Csi(kColours[a % 8], 'm'); return;
      case 0xC: {
        // The last token again, many times over: an animation's redraws.
        int times = 1 + Next() % (a < 8 ? 16 : 255);
        std::string again = last_;
        for (int i = 0; i < times && out_.size() < kMaxExpanded; ++i) out_ += again;
        return;
      }
      case 0xD:
        switch (a % 6) {
          case 0: Csi("2", 'J'); return;
          case 1: Csi("", 'K'); return;
          case 2: Csi("1", 'K'); return;
          case 3: Csi("", 'J'); return;
          case 4:
            out_ +=
                "\x1b"
                "7";
            return;
          default:
            out_ +=
                "\x1b"
                "8";
            return;
        }
      case 0xE: {
        // A dense row: a colour for every character, code bytes among them.
        int count = 1 + Next() % 120;
        for (int i = 0; i < count; ++i) {
          Csi("3" + std::to_string((i + a) % 8) + ";4" + std::to_string((i * 3 + a) % 8), 'm');
          out_ += static_cast<char>(kDense[(i + a) % 8]);
        }
        return;
      }
      default:
        // A run of line feeds, with CRs or without.
        for (int i = 0; i <= a % 8; ++i) out_ += a < 8 ? "\n" : "\r\n";
        return;
    }
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::string out_;
  std::string last_;
};

}  // namespace write_input

// The display bytes that `input` stands for.
inline std::string WriteInput(std::string_view input) {
  if (!input.starts_with(kTokensMark)) return std::string(input);
  return write_input::Tokens(input.substr(kTokensMark.size())).Expanded();
}
