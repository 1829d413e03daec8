// Completion of keywords: after a "[" and while the keyword's name is being
// typed, the keywords whose spelling starts with what is typed, in any case;
// and the server's textDocument/completion, which "[" sets off.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The kinds of completion items, by the protocol's numbers.
enum class CompletionKind : int {
  kFunction = 3,
  kVariable = 6,
  kKeyword = 14,
  kColor = 16,
  kFile = 17,
};

struct CompletionItem {
  int keyword = 0;
  std::string_view label;  // the keyword's spelling
  CompletionKind kind = CompletionKind::kKeyword;
  std::string_view detail;  // the keyword's class
  std::string documentation;
  // What replaces the typed name: the spelling, with the arguments as a
  // snippet's placeholders when it takes any, and a "]" when none follows.
  std::string insert_text;
  bool snippet = false;
};

struct Completions {
  // The name being typed, from just after the "[" to the cursor or, with
  // the cursor inside it, to its end: the bytes an item replaces.
  size_t begin = 0;
  size_t end = 0;
  std::vector<CompletionItem> items;
};

// The keywords to offer at byte `offset` of `document`. False, with no
// items, when the cursor stands in no opened bracket, or after something
// that is no part of a keyword's name.
bool CompleteKeyword(std::string_view document, size_t offset, Completions* completions);

class Server;
void RegisterCompletion(Server* server);
