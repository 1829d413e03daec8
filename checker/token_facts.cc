/*
 * Keeps one set of facts per spelling: Of fills in the parts, and ComesBackOtherwise adds the
 * round trip to the same facts when asked.
 */
#include "checker/token_facts.h"

#include "checker/translate.h"
#include "compiler/compile_state.h"
#include "compiler/keyword_translation.h"
#include "vocab/keyword_table.h"

TokenFacts::Facts& TokenFacts::Of(std::string_view token) {
  auto found = kept_.find(token);
  if (found != kept_.end()) return found->second;
  Facts* facts = &scratch_;
  // Once the map is full, new spellings share scratch_, each overwriting the last.
  if (kept_.size() < kMaxKept) facts = &kept_[std::string(token)];
  *facts = Facts();
  facts->parts = PartsOf(token);
  return *facts;
}

bool TokenFacts::ComesBackOtherwise(std::string_view token, Facts* facts) {
  if (facts->round_trip_known) return facts->comes_back_otherwise;
  // Set before the early return, so that the false of an empty code is kept too.
  facts->round_trip_known = true;
  CompileState state;
  state.ansi_enabled = true;
  ShortText code;
  TranslateToken(token.substr(1, token.size() - 2), &state, &code);
  if (code.empty()) return false;
  const TokenParts& parts = facts->parts;
  std::string back = WithoutLineEnd(Decompiled(code));
  // Built from the parts as cut: [GOTOXY(5,1234)] gives [GOTOXY(5,123)] here, so the dropped digit
  // counts as no difference.
  std::string want = "[" + parts.name;
  if (IsCursorMove(parts.number)) want += "(" + parts.first + ")";
  if (parts.number == kGotoXY) want += "(" + parts.first + "," + parts.second + ")";
  want += "]";
  facts->comes_back_otherwise = back != want;
  if (facts->comes_back_otherwise) facts->back = std::move(back);
  return facts->comes_back_otherwise;
}
