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

// The keyword number (0 for none) and the arguments of a token, as SplitToken
// and FindKeyword give them, without a copy of the token: the name comes from
// one load of the bytes on either side of the argument part, upper-cased as
// a word. The token must have kSlack readable bytes past its end.
int FindTokenKeyword(std::string_view token, Argument* first, Argument* second);

// The translation of a token whose keyword `number` (0 for none) and
// arguments are known, by TranslateToken's rules; an INCLUDE keyword must
// have set the include state first. True when the token is recognised, with
// its code in *code, which has kSlack readable bytes past its end: the
// keyword table's, or one made in *made.
bool TranslateKeyword(int number, const Argument& first, const Argument& second,
                      const CompileState& state, ShortText* made, std::string_view* code);
