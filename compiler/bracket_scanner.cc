#include "compiler/bracket_scanner.h"

#include <string_view>

#include "compiler/keyword_translation.h"

BracketPair FindBracketPair(const Line& line) {
  BracketPair pair;
  pair.close = line.Find(kCloseBracket);
  if (pair.close == Line::npos) {
    pair.open = line.Find(kOpenBracket);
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
  pair.open = line.Find(kOpenBracket, pair.close + 1);
  return pair;
}

void ConsumePiece(Line* line, CompileState* state) {
  BracketPair pair = FindBracketPair(*line);
  std::string_view text = line->view();
  if (pair.found) {
    Line token(text.substr(pair.open + 1, pair.close - pair.open - 1));
    ShortText code;
    if (TranslateToken(token, state, &code)) {
      state->output_line.Append(text.substr(0, pair.open));
      state->output_line.Append(code);
    } else {
      state->output_line.Append(text.substr(0, pair.close + 1));
    }
    line->EraseFront(pair.close + 1);
    return;
  }
  if (pair.open != Line::npos && pair.close != Line::npos) {
    // A stray "]" before the first "[": the text up to the "[" is literal.
    state->output_line.Append(text.substr(0, pair.open));
    line->EraseFront(pair.open);
    return;
  }
  state->output_line.Append(text);
  line->Clear();
}
