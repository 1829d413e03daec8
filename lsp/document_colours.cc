#include "lsp/document_colours.h"

#include "lsp/source_tokens.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

constexpr int kColoursOfSgr = 8;  // SGR 30..37 and 40..47

// The SGR parameter of the sequence an ANSI keyword writes, ESC "[" and
// at most two digits and "m", or -1 for any other keyword. ESC "[m" is 0,
// as a terminal reads it.
int SgrOfKeyword(int keyword) {
  std::string_view code = AnsiCode(keyword);
  if (code.size() < 3 || code.size() > 5 || code[0] != kEsc || code.back() != 'm') return -1;
  int parameter = 0;
  for (char digit : code.substr(2, code.size() - 3)) parameter = parameter * 10 + (digit - '0');
  return parameter;
}

// What a colour keyword sets.
struct SetColour {
  bool colour = false;  // a foreground or a background, not an attribute
  bool background = false;
  int number = 0;  // 0..7, in ANSI's order
};

SetColour ColourOfKeyword(int keyword) {
  SetColour set;
  int parameter = SgrOfKeyword(keyword);
  for (int base : {int{kSgrForeground}, int{kSgrBackground}}) {
    if (parameter >= base && parameter < base + kColoursOfSgr) {
      set.colour = true;
      set.background = base == kSgrBackground;
      set.number = parameter - base;
    }
  }
  return set;
}

int DistanceSquared(Rgb a, Rgb b) {
  int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return r * r + g * g + bl * bl;
}

// Each token with whether [HIGH] is on where it stands.
template <typename Visit>
void WalkHighIntensity(const std::vector<SourceToken>& tokens, Visit visit) {
  bool high = false;
  size_t line = 0;
  for (const SourceToken& token : tokens) {
    if (token.line != line) high = false;
    line = token.line;
    int parameter = SgrOfKeyword(token.keyword);
    if (parameter == kSgrBold) high = true;
    if (parameter == kSgrReset) high = false;
    visit(token, high);
  }
}

Rgb Shown(const SetColour& set, bool high) {
  return kPalette[set.number + (high && !set.background ? kColoursOfSgr : 0)];
}

}  // namespace

std::vector<KeywordColour> FindKeywordColours(std::string_view document) {
  std::vector<KeywordColour> colours;
  WalkHighIntensity(FindSourceTokens(document), [&](const SourceToken& token, bool high) {
    SetColour set = ColourOfKeyword(token.keyword);
    if (set.colour) colours.push_back({token.begin, token.end, Shown(set, high)});
  });
  return colours;
}

bool NearestColourKeyword(std::string_view document, size_t begin, Rgb wanted,
                          std::string* keyword) {
  bool found = false;
  WalkHighIntensity(FindSourceTokens(document), [&](const SourceToken& token, bool high) {
    SetColour at = ColourOfKeyword(token.keyword);
    if (found || token.begin != begin || !at.colour) return;
    found = true;
    int nearest = 0, best = -1;
    for (int n = kFirstAnsiKeyword; n < kInclude; ++n) {
      SetColour set = ColourOfKeyword(n);
      if (!set.colour || set.background != at.background) continue;
      int distance = DistanceSquared(Shown(set, high), wanted);
      if (best < 0 || distance < best) {
        best = distance;
        nearest = n;
      }
    }
    keyword->assign(1, kOpenBracket);
    keyword->append(KeywordSpelling(nearest));
    keyword->push_back(kCloseBracket);
  });
  return found;
}
