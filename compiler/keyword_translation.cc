#include "compiler/keyword_translation.h"

#include "base/ascii.h"
#include "base/word_bytes.h"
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

// The arguments of a token whose first "(" stands at p, read up to the end of
// the argument part, which is returned: the first argument up to a ")" or
// ",", the ")" after it, and a second argument after a ",", with its ")".
size_t ReadArguments(std::string_view t, size_t p, Argument* first, Argument* second) {
  size_t q = p + 1;
  for (; q < t.size() && t[q] != kCloseArgs && t[q] != kArgSeparator; ++q)
    if (IsDigit(t[q])) first->Append(t[q]);
  if (q < t.size() && t[q] == kCloseArgs) ++q;
  if (q < t.size() && t[q] == kArgSeparator) {
    for (++q; q < t.size() && t[q] != kCloseArgs; ++q)
      if (IsDigit(t[q])) second->Append(t[q]);
    if (q < t.size()) ++q;
  }
  return q;
}

}  // namespace

void SplitToken(Line* token, Line* name, Argument* first, Argument* second) {
  first->Clear();
  second->Clear();
  size_t p = token->Find(kOpenArgs);
  if (p != Line::npos && token->Find(kCloseArgs) != Line::npos)
    token->Erase(p, ReadArguments(*token, p, first, second) - p);
  TakeName(*token, name);
}

bool TranslateToken(std::string_view token, CompileState* state, ShortText* code) {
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
  if (number == kInclude) {
    state->include_pending = true;
    state->include_name_cut = !TakeIncludeName(rest, &state->include_name);
  }
  ShortText made;
  std::string_view translation;
  bool recognised = TranslateKeyword(number, first, second, *state, &made, &translation);
  code->Assign(translation);
  return recognised;
}

int FindTokenKeyword(std::string_view token, Argument* first, Argument* second) {
  first->Clear();
  second->Clear();
  const size_t size = token.size();
  const uint64_t head = LoadWord(token.data());
  // The argument part is [p, q), none when both stand at the end.
  size_t p = size;
  if (size <= 8) {
    uint64_t name = FirstBytes(head, size);
    uint64_t opens = BytesEqual(name, kOpenArgs);
    // Most tokens: the whole of a short one is the name.
    if (!opens) return size == 0 ? 0 : FindPackedKeyword(UpperCaseWord(name), size);
    p = ByteIndex(opens);
  } else {
    p = FindByte(token, kOpenArgs);
  }
  size_t q = size;
  if (p < size && FindByte(token, kCloseArgs) != Line::npos) {
    q = ReadArguments(token, p, first, second);
  } else {
    p = size;
  }
  // The first eight bytes of what is left, and the ninth, which only a
  // name of eight bytes before a space needs.
  const size_t left = p + size - q;
  uint64_t word = p >= 8 ? head : FirstBytes(head, p) | LoadWord(token.data() + q) << (8 * p);
  size_t name_size = left;
  if (left > 8) {
    // The name is what stands before the first space, and only one of 1 to
    // 8 bytes can be a keyword.
    uint64_t spaces = BytesEqual(word, ' ');
    char ninth = p > 8 ? token[8] : token[q + 8 - p];
    name_size = spaces ? ByteIndex(spaces) : ninth == ' ' ? 8 : 0;
  }
  if (name_size == 0) return 0;
  return FindPackedKeyword(UpperCaseWord(FirstBytes(word, name_size)), name_size);
}

bool TranslateKeyword(int number, const Argument& first, const Argument& second,
                      const CompileState& state, ShortText* made, std::string_view* code) {
  *code = {};
  if (number == 0) return state.include_pending;
  // Without ANSI codes, INCLUDE counts with the ANSI keywords: it has had
  // its effect and leaves nothing.
  if (!state.ansi_enabled && (IsAnsiKeyword(number) || number == kInclude)) return true;
  std::string_view seq = WideCode(number);
  if (IsCursorMove(number)) {
    // ESC "[" and the final letter
    made->Assign(seq.substr(0, 2));
    made->Append(first);
    made->Append(seq.back());
    *code = *made;
  } else if (number == kGotoXY) {
    // ESC "[", ";" and "H"
    made->Assign(seq.substr(0, 2));
    made->Append(first);
    made->Append(seq[2]);
    made->Append(second);
    made->Append(seq[3]);
    *code = *made;
  } else {
    // A display code, a fixed ANSI sequence, or nothing for INCLUDE.
    *code = seq;
  }
  return true;
}
