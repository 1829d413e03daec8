#include "compiler/keyword_translation.h"

#include "base/ascii.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

// The file name of an INCLUDE token: the word after the first run of spaces,
// or the keyword itself when the token holds no space. False when it is
// longer than a file name holds.
bool TakeIncludeName(std::string_view token, FileName* name) {
  size_t p = FindByte(token, ' ');
  p = p == Line::npos ? 0 : p + 1;
  while (p < token.size() && token[p] == ' ') ++p;
  size_t end = FindByte(token, ' ', p);
  if (end == Line::npos) end = token.size();
  return name->AssignWhole(token.substr(p, end - p));
}

// The upper-cased part of a token without arguments that is looked up: all
// of a short one, or what stands before the first space of a longer one.
void TakeName(std::string_view token, Line* name) {
  if (token.size() > 8) {
    size_t space = FindByte(token, ' ');
    name->Assign(token.substr(0, space == Line::npos ? 0 : space));
  } else {
    name->Assign(token);
  }
  UpperCase(name);
}

}  // namespace

void SplitToken(Line* token, Line* name, Argument* first, Argument* second) {
  first->Clear();
  second->Clear();
  size_t p = token->Find(kOpenArgs);
  if (p != Line::npos && token->Find(kCloseArgs) != Line::npos) {
    // The argument part runs from the "(" to q; it is cut out at the end.
    const Line& t = *token;
    size_t q = p + 1;
    for (; q < t.size() && t[q] != kCloseArgs && t[q] != kArgSeparator; ++q)
      if (IsDigit(t[q])) first->Append(t[q]);
    if (q < t.size() && t[q] == kCloseArgs) ++q;
    if (q < t.size() && t[q] == kArgSeparator) {
      for (++q; q < t.size() && t[q] != kCloseArgs; ++q)
        if (IsDigit(t[q])) second->Append(t[q]);
      if (q < t.size()) ++q;
    }
    token->Erase(p, q - p);
  }
  TakeName(*token, name);
}

bool TranslateToken(std::string_view token, CompileState* state, ShortText* code) {
  code->Clear();
  Line name;
  Argument first, second;
  // Most tokens have no argument part; only one that may have one is copied
  // to be split.
  Line split;
  std::string_view rest = token;
  if (FindByte(token, kOpenArgs) == Line::npos) {
    TakeName(token, &name);
  } else {
    split.Assign(token);
    SplitToken(&split, &name, &first, &second);
    rest = split;
  }
  int number = FindKeyword(name);

  if (IsDisplayKeyword(number)) {
    code->Assign(KeywordCode(number));
  } else if (IsCursorMove(number)) {
    std::string_view seq = AnsiCode(number);  // ESC "[" and the final letter
    code->Assign(seq.substr(0, 2));
    code->Append(first);
    code->Append(seq.back());
  } else if (number == kGotoXY) {
    std::string_view seq = AnsiCode(number);  // ESC "[", ";" and "H"
    code->Assign(seq.substr(0, 2));
    code->Append(first);
    code->Append(seq[2]);
    code->Append(second);
    code->Append(seq[3]);
  } else if (number == kInclude) {
    state->include_pending = true;
    state->include_name_cut = !TakeIncludeName(rest, &state->include_name);
  } else if (IsAnsiKeyword(number)) {
    code->Assign(AnsiCode(number));
  }

  // Without ANSI codes, INCLUDE counts with the ANSI keywords: it has had
  // its effect and leaves nothing.
  if (!state->ansi_enabled && (IsAnsiKeyword(number) || number == kInclude)) {
    code->Clear();
    return true;
  }
  return !code->empty() || state->include_pending;
}
