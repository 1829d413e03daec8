// The bracketed tokens of a document as KORVA cuts them, with their places
// in the document's bytes, for the editor's features to point at.
//
// Lines are read as the text-line reader reads them: a CR ends a line and an
// LF right after it belongs to that end, only the first 255 bytes of a line
// are compiled, and a Ctrl-Z ends the file. Each line is cut by the bracket
// scanner's own rule (the first "]" and the nearest "[" before it), so a
// token here is a token to KORVA, and text it copies holds none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct SourceToken {
  size_t begin = 0;  // the "[" in the document's bytes
  size_t end = 0;    // one past the "]"
  size_t line = 0;   // the line it stands on, from 0
  int keyword = 0;   // its keyword number, 0 when it is copied as text

  // The part of the token between its brackets.
  std::string_view Inside(std::string_view document) const {
    return document.substr(begin + 1, end - begin - 2);
  }
};

// Every token of `document`, in order.
std::vector<SourceToken> FindSourceTokens(std::string_view document);

// The token that holds the byte at `offset`, else the one that ends there,
// as a cursor just past a token still points at it; null when none does.
const SourceToken* TokenAt(const std::vector<SourceToken>& tokens, size_t offset);

// Where the file name of an INCLUDE token stands in the document and what
// KORVA reads there: the name with any argument part taken out, as the
// compiler takes it.
struct IncludeName {
  size_t begin = 0;
  size_t end = 0;
  std::string name;
  bool cut = false;  // longer than a file name holds: KORVA looks for none
};
IncludeName FindIncludeName(std::string_view document, const SourceToken& token);
