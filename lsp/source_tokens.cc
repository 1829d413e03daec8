#include "lsp/source_tokens.h"

#include "base/bounded_string.h"
#include "compiler/bracket_scanner.h"
#include "compiler/compile_state.h"
#include "compiler/keyword_translation.h"
#include "vocab/control_bytes.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

// The keyword of a token's inside, as the compiler finds it, and in *split
// the inside without its argument part.
int SplitInside(std::string_view inside, Line* split) {
  split->Assign(inside);
  Line name;
  Argument first, second;
  SplitToken(split, &name, &first, &second);
  return FindKeyword(name);
}

// Cuts one line, which starts at `start` in the document, as ConsumePiece
// does: a pair found is a token and the rest goes on after its "]".
void FindLineTokens(std::string_view line, size_t start, size_t number,
                    std::vector<SourceToken>* tokens) {
  size_t at = 0;
  while (at < line.size()) {
    BracketPair pair = FindBracketPair(line.substr(at));
    if (!pair.found) {
      // A stray "]" before the first "[": the text up to the "[" is literal.
      if (pair.open == Line::npos || pair.close == Line::npos) return;
      at += pair.open;
      continue;
    }
    SourceToken token;
    token.begin = start + at + pair.open;
    token.end = start + at + pair.close + 1;
    token.line = number;
    Line split;
    token.keyword =
        SplitInside(line.substr(at + pair.open + 1, pair.close - pair.open - 1), &split);
    tokens->push_back(token);
    at += pair.close + 1;
  }
}

}  // namespace

std::vector<SourceToken> FindSourceTokens(std::string_view document) {
  std::vector<SourceToken> tokens;
  size_t stop = FindByte(document, kCtrlZ);
  if (stop != std::string_view::npos) document = document.substr(0, stop);
  size_t start = 0;
  for (size_t number = 0; start < document.size(); ++number) {
    size_t cr = FindByte(document, kCR, start);
    size_t end = cr == std::string_view::npos ? document.size() : cr;
    size_t kept = end - start < Line::kMax ? end - start : Line::kMax;
    FindLineTokens(document.substr(start, kept), start, number, &tokens);
    if (cr == std::string_view::npos) break;
    start = cr + 1;
    if (start < document.size() && document[start] == kLF) ++start;
  }
  return tokens;
}

const SourceToken* TokenAt(const std::vector<SourceToken>& tokens, size_t offset) {
  const SourceToken* before = nullptr;
  for (const SourceToken& token : tokens) {
    if (offset >= token.begin && offset < token.end) return &token;
    if (offset == token.end) before = &token;
  }
  return before;
}

IncludeName FindIncludeName(std::string_view document, const SourceToken& token) {
  std::string_view inside = token.Inside(document);
  CompileState state;
  ShortText code;
  TranslateToken(inside, &state, &code);
  IncludeName include;
  include.name = state.include_name.view();
  include.cut = state.include_name_cut;

  // The name's place in the token as the compiler splits it: after the
  // first space, the spaces and then the name, which holds none.
  Line split;
  SplitInside(inside, &split);
  std::string_view rest = split;
  size_t space = FindByte(rest, ' ');
  size_t begin = space == std::string_view::npos ? 0 : rest.find(include.name, space + 1);
  if (begin == std::string_view::npos) begin = rest.size();
  size_t end = FindByte(rest, ' ', begin);
  if (end == std::string_view::npos) end = rest.size();

  // Back to the document: SplitToken took out the bytes from the first "("
  // on, as many as the split token is shorter.
  size_t removed = inside.size() - rest.size();
  size_t open = removed ? FindByte(inside, kOpenArgs) : inside.size();
  // A name that starts where they were starts after them; one that ends
  // there ends before them.
  size_t from = token.begin + 1;
  include.begin = from + (begin < open ? begin : begin + removed);
  include.end = from + (end <= open ? end : end + removed);
  return include;
}
