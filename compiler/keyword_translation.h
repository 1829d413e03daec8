// Keyword translation: whether a bracketed token is a keyword, and the display
// code or ANSI sequence it stands for.
#pragma once

#include <string_view>

#include "compiler/compile_state.h"

// Splits the keyword arguments off a token: the first "(" up to its ")" (and
// a second argument after a ","), digits kept, at most three each. `token` is
// left without its argument part; `name` is the upper-cased part of it that
// is looked up as a keyword.
void SplitToken(Line* token, Line* name, Argument* first, Argument* second);

// Translates one token. True when it is recognised, with its translation in
// *code (possibly empty); false when it is no keyword and is to be copied as
// written. An INCLUDE keyword sets state->include_pending, include_name and
// include_name_cut.
bool TranslateToken(std::string_view token, CompileState* state, ShortText* code);
