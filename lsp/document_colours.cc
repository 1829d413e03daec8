/*
 * Finds the colour keywords of a document for the editor to show, and turns a colour picked there
 * back into a keyword. Both ways go through the same walk over the tokens, which carries the
 * [HIGH] state along, and the same steps from keyword to SGR parameter to palette entry, so a
 * keyword is offered by the colour it would show at that place. The two request handlers keep
 * nothing between calls: each looks up the open document, scans its whole text again and answers
 * with ranges made from byte offsets.
 */
#include "lsp/document_colours.h"

#include "lsp/server.h"
#include "lsp/source_tokens.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

// Also the step in kPalette from a plain colour to its bright form (see Shown).
constexpr int kColoursOfSgr = 8;  // SGR 30..37 and 40..47

// The SGR parameter of the sequence an ANSI keyword writes, ESC "[" and
// at most two digits and "m", or -1 for any other keyword. ESC "[m" is 0,
// as a terminal reads it.
int SgrOfKeyword(int keyword) {
  std::string_view code = AnsiCode(keyword);
  if (code.size() < 3 || code.size() > 5 || code[0] != kEsc || code.back() != 'm') return -1;
  int parameter = 0;
  // Skips the two leading bytes and leaves off the "m": ESC "[34m" has size 5, so the digits are
  // "34" and the result 3 * 10 + 4 = 34. With no digits the loop does not run and 0 stays.
  for (char digit : code.substr(2, code.size() - 3)) parameter = parameter * 10 + (digit - '0');
  return parameter;
}

// What a colour keyword sets.
struct SetColour {
  bool colour = false;  // a foreground or a background, not an attribute
  bool background = false;
  int number = 0;  // 0..7, in ANSI's order
};

// 34 gives foreground 4 and 44 background 4. A keyword without an SGR sequence has parameter -1,
// below both bases, so `colour` stays false and the other fields mean nothing.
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

// Left squared, as distances are only compared. The components are bytes that widen to int before
// the subtraction, so a difference may be negative, and the sum is at most 3 * 255 * 255 = 195075.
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
    // Has to come before the token's own keyword is looked at, or a [HIGH] that stands first on
    // its line would be switched off again.
    if (token.line != line) high = false;
    line = token.line;
    int parameter = SgrOfKeyword(token.keyword);
    if (parameter == kSgrBold) high = true;
    if (parameter == kSgrReset) high = false;
    visit(token, high);
  }
}

// Needs a set whose `colour` is true, since any other has number 0 and would pass for the first
// colour. Foreground 3 reads entry 3, or entry 3 + 8 = 11 after [HIGH]; a background ignores
// `high`.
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
    // The walk cannot be stopped from here, so once the token is found the rest are passed over. A
    // `begin` inside a token matches nothing, and *keyword is then left as it was.
    if (found || token.begin != begin || !at.colour) return;
    found = true;
    int nearest = 0, best = -1;
    for (int n = kFirstAnsiKeyword; n < kInclude; ++n) {
      SetColour set = ColourOfKeyword(n);
      if (!set.colour || set.background != at.background) continue;
      // Each candidate is measured as it would show at this token, so the same wanted colour can
      // give another keyword after [HIGH].
      int distance = DistanceSquared(Shown(set, high), wanted);
      // A best of -1 takes the first candidate whatever its distance; after that only a smaller
      // one wins, so a tie goes to the lower keyword number.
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

namespace {

// The protocol's colours have components from 0 to 1.
constexpr double kFullComponent = 255.0;

json ColourJson(Rgb rgb) {
  return {{"red", rgb.r / kFullComponent},
          {"green", rgb.g / kFullComponent},
          {"blue", rgb.b / kFullComponent},
          {"alpha", 1.0}};
}

// The colour params.color gives; false when it is none.
bool ColourFrom(const json& params, Rgb* rgb) {
  const json* colour = ObjectMember(params, "color");
  if (!colour) return false;
  uint8_t* components[] = {&rgb->r, &rgb->g, &rgb->b};
  const char* keys[] = {"red", "green", "blue"};
  // The components are written one by one, so a false return can leave *rgb partly set; the caller
  // then answers with an error and does not use it.
  for (int i = 0; i < 3; ++i) {
    const json* member = FindMember(*colour, keys[i]);
    if (!member || !member->is_number()) return false;
    double value = member->get<double>();
    // Held within 0 to 1 because converting a double that a byte cannot hold is undefined. Adding
    // 0.5 rounds to the nearest: 0.667 * 255 is 170.085, which becomes 170.
    value = value < 0 ? 0 : value > 1 ? 1 : value;
    *components[i] = static_cast<uint8_t>(value * kFullComponent + 0.5);
  }
  return true;
}

// The offsets of params.range; false when it is none, or past the text.
bool RangeFrom(const OpenDocument& document, const json& params, size_t* begin, size_t* end) {
  const json* range = ObjectMember(params, "range");
  LspPosition start, stop;
  if (!range) return false;
  const json* start_member = FindMember(*range, "start");
  const json* end_member = FindMember(*range, "end");
  // The order matters: the offsets are compared only after both have been set. After a false
  // return they may hold nothing. An empty range is accepted.
  return start_member && end_member && PositionFrom(*start_member, &start) &&
         PositionFrom(*end_member, &stop) && document.text.OffsetAt(start, begin) &&
         document.text.OffsetAt(stop, end) && *begin <= *end;
}

}  // namespace

void RegisterDocumentColours(Server* server) {
  (*server->capabilities())["colorProvider"] = true;
  server->OnRequest("textDocument/documentColor", [](Session& session, const json& params,
                                                     json* result, ResponseError* error) {
    OpenDocument* document = session.DocumentOf(params, error);
    if (!document) return false;
    *result = json::array();
    for (const KeywordColour& colour : FindKeywordColours(document->text.bytes()))
      result->push_back({{"range", Session::RangeOf(*document, colour.begin, colour.end)},
                         {"color", ColourJson(colour.colour)}});
    return true;
  });
  server->OnRequest("textDocument/colorPresentation", [](Session& session, const json& params,
                                                         json* result, ResponseError* error) {
    OpenDocument* document = session.DocumentOf(params, error);
    if (!document) return false;
    Rgb wanted;
    size_t begin, end;
    if (!ColourFrom(params, &wanted) || !RangeFrom(*document, params, &begin, &end)) {
      *error = {kInvalidParams, "params.color or params.range is missing or past the text"};
      return false;
    }
    *result = json::array();
    std::string keyword;
    // Only the start of the range picks the token, while the edit replaces the whole range the
    // editor sent. Where no colour keyword starts, the answer is an empty list and not an error.
    if (NearestColourKeyword(document->text.bytes(), begin, wanted, &keyword))
      result->push_back(
          {{"label", keyword},
           {"textEdit",
            {{"range", Session::RangeOf(*document, begin, end)}, {"newText", keyword}}}});
    return true;
  });
}
