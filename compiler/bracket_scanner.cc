#include "compiler/bracket_scanner.h"

#include <string_view>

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

void ConsumePiece(std::string_view* rest, CompileState* state) {
  std::string_view text = *rest;
  BracketPair pair = FindBracketPair(text);
  if (pair.found) {
    ShortText code;
    if (TranslateToken(text.substr(pair.open + 1, pair.close - pair.open - 1), state, &code)) {
      state->output_line.Append(text.substr(0, pair.open));
      state->output_line.Append(code);
    } else {
      state->output_line.Append(text.substr(0, pair.close + 1));
    }
    rest->remove_prefix(pair.close + 1);
    return;
  }
  if (pair.open != Line::npos && pair.close != Line::npos) {
    // A stray "]" before the first "[": the text up to the "[" is literal.
    state->output_line.Append(text.substr(0, pair.open));
    rest->remove_prefix(pair.open);
    return;
  }
  state->output_line.Append(text);
  *rest = {};
}
