#include "compiler/bracket_scanner.h"

#include <string_view>

#include "compiler/compile_observer.h"
#include "compiler/keyword_translation.h"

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

// Appends to the output line; the observer hears of what does not fit.
void Output(std::string_view bytes, size_t column, CompileState* state) {
  size_t room = Line::kMax - state->output_line.size();
  if (bytes.size() > room && state->observer)
    state->observer->OutputCut(column, bytes.size() - room);
  state->output_line.Append(bytes);
}

}  // namespace

void ConsumePiece(std::string_view* rest, CompileState* state) {
  std::string_view text = *rest;
  size_t column = state->piece_column;
  BracketPair pair = FindBracketPair(text);
  if (pair.found) {
    ShortText code;
    bool recognised =
        TranslateToken(text.substr(pair.open + 1, pair.close - pair.open - 1), state, &code);
    if (state->observer)
      state->observer->Token(column + pair.open, text.substr(pair.open, pair.close - pair.open + 1),
                             recognised);
    if (recognised) {
      Output(text.substr(0, pair.open), column, state);
      Output(code, column + pair.open, state);
    } else {
      Output(text.substr(0, pair.close + 1), column, state);
    }
    rest->remove_prefix(pair.close + 1);
    return;
  }
  if (pair.open != Line::npos && pair.close != Line::npos) {
    // A stray "]" before the first "[": the text up to the "[" is literal.
    Output(text.substr(0, pair.open), column, state);
    rest->remove_prefix(pair.open);
    return;
  }
  Output(text, column, state);
  *rest = {};
}
