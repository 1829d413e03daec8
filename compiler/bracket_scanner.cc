#include "compiler/bracket_scanner.h"

#include <string_view>

#include "compiler/compile_observer.h"
#include "compiler/keyword_translation.h"
#include "vocab/source_syntax.h"

BracketPair FindBracketPair(std::string_view line) {
  BracketPair pair;
  pair.close = FindByte(line, kCloseBracket);
  if (pair.close == Line::npos) {
    pair.open = FindByte(line, kOpenBracket);
    return pair;
  }
  // Nested brackets resolve from the inside out: take the nearest "[".
  for (size_t i = pair.close; i-- > 0;) {
    if (line[i] == kOpenBracket) {
      pair.open = i;
      pair.found = true;
      return pair;
    }
  }
  pair.open = FindByte(line, kOpenBracket, pair.close + 1);
  return pair;
}

void ConsumePiece(Line* line, CompileState* state) {
  std::string_view rest = *line;
  ConsumePiece(&rest, state);
  line->EraseFront(line->size() - rest.size());
}

namespace {

// Tells the observer of a piece before it is appended: its token, if it has
// one, and the bytes that do not fit in the output line. Of the `wanted`
// bytes, the first `as_written` are source bytes copied as they are, so a cut
// among them is at a byte of its own; one in a token's code is at the token.
void Observe(CompileState* state, std::string_view token, size_t token_at, bool recognised,
             size_t as_written, size_t wanted) {
  size_t column = state->piece_column;
  if (!token.empty()) state->observer->Token(column + token_at, token, recognised);
  size_t room = Line::kMax - state->output_line.size();
  if (wanted > room)
    state->observer->OutputCut(column + (room < as_written ? room : token_at), wanted - room);
}

}  // namespace

void ConsumePiece(std::string_view* rest, CompileState* state) {
  std::string_view text = *rest;
  Line& output = state->output_line;
  BracketPair pair = FindBracketPair(text);
  if (pair.found) {
    std::string_view token = text.substr(pair.open, pair.close - pair.open + 1);
    ShortText code;
    bool recognised = TranslateToken(token.substr(1, token.size() - 2), state, &code);
    if (recognised) {
      if (state->observer)
        Observe(state, token, pair.open, true, pair.open, pair.open + code.size());
      output.Append(text.substr(0, pair.open));
      output.Append(code);
    } else {
      if (state->observer) Observe(state, token, pair.open, false, pair.close + 1, pair.close + 1);
      output.Append(text.substr(0, pair.close + 1));
    }
    rest->remove_prefix(pair.close + 1);
    return;
  }
  // A stray "]" before the first "[": the text up to the "[" is literal.
  size_t literal = pair.open != Line::npos && pair.close != Line::npos ? pair.open : text.size();
  if (state->observer) Observe(state, {}, 0, false, literal, literal);
  output.Append(text.substr(0, literal));
  rest->remove_prefix(literal);
}
