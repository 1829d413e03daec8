#include "lsp/completion.h"

#include <utility>

#include "base/ascii.h"
#include "lsp/keyword_help.h"
#include "lsp/server.h"
#include "vocab/keyword_class.h"
#include "vocab/keyword_table.h"
#include "vocab/source_syntax.h"

namespace {

// A byte of a keyword's spelling: the names hold letters and digits.
bool IsNameByte(char c) { return IsLetter(c) || IsDigit(c); }

CompletionKind KindOfClass(KeywordClass keyword_class) {
  switch (keyword_class) {
    case KeywordClass::kAction: return CompletionKind::kKeyword;
    case KeywordClass::kField: return CompletionKind::kVariable;
    case KeywordClass::kCursor: return CompletionKind::kFunction;
    case KeywordClass::kColour: return CompletionKind::kColor;
    case KeywordClass::kInclude: return CompletionKind::kFile;
  }
  return CompletionKind::kKeyword;
}

bool StartsWithInAnyCase(std::string_view spelling, std::string_view typed) {
  if (typed.size() > spelling.size()) return false;
  for (size_t i = 0; i < typed.size(); ++i)
    if (UpperCaseByte(typed[i]) != spelling[i]) return false;
  return true;
}

// How an item's text is to be inserted: as it is, or as a snippet with
// placeholders.
constexpr int kPlainTextFormat = 1;
constexpr int kSnippetFormat = 2;

// What follows the name an item replaces: nothing of the token, its "]",
// or its arguments and "]", which the item then leaves as they are.
enum class Follows { kNothing, kBracket, kArguments };

CompletionItem ItemOfKeyword(int number, Follows follows) {
  const KeywordHelp& help = HelpOfKeyword(number);
  CompletionItem item;
  item.keyword = number;
  item.label = KeywordSpelling(number);
  KeywordClass keyword_class = ClassOfKeyword(number);
  item.kind = KindOfClass(keyword_class);
  item.detail = KeywordClassName(keyword_class);
  item.documentation = help.description;
  std::string sample = SampleValue(number);
  if (!sample.empty()) item.documentation += "\n\nThe sample caller sees: " + sample;
  item.snippet = !help.snippet.empty() && follows != Follows::kArguments;
  item.insert_text = item.snippet ? help.snippet : item.label;
  if (follows == Follows::kNothing) item.insert_text += kCloseBracket;
  return item;
}

}  // namespace

bool CompleteKeyword(std::string_view document, size_t offset, Completions* completions) {
  completions->items.clear();
  if (offset > document.size()) return false;
  // Back over the name typed so far to the "[" before it, on the same line.
  size_t begin = offset;
  while (begin > 0 && IsNameByte(document[begin - 1])) --begin;
  if (begin == 0 || document[begin - 1] != kOpenBracket) return false;
  // With the cursor inside a name, the item replaces all of it, not only
  // the part before the cursor.
  size_t end = offset;
  while (end < document.size() && IsNameByte(document[end])) ++end;
  completions->begin = begin;
  completions->end = end;
  std::string_view typed = document.substr(begin, offset - begin);
  Follows follows = Follows::kNothing;
  if (end < document.size() && document[end] == kCloseBracket) follows = Follows::kBracket;
  if (end < document.size() && document[end] == kOpenArgs) follows = Follows::kArguments;
  for (int n = 1; n <= kKeywordCount; ++n)
    if (StartsWithInAnyCase(KeywordSpelling(n), typed))
      completions->items.push_back(ItemOfKeyword(n, follows));
  return !completions->items.empty();
}

namespace {

json ItemJson(const OpenDocument& document, const Completions& completions,
              const CompletionItem& item) {
  return {{"label", item.label},
          {"kind", static_cast<int>(item.kind)},
          {"detail", item.detail},
          {"documentation", item.documentation},
          {"insertText", item.insert_text},
          {"insertTextFormat", item.snippet ? kSnippetFormat : kPlainTextFormat},
          {"textEdit",
           {{"range", Session::RangeOf(document, completions.begin, completions.end)},
            {"newText", item.insert_text}}}};
}

}  // namespace

void RegisterCompletion(Server* server) {
  (*server->capabilities())["completionProvider"] = {
      {"triggerCharacters", {std::string(1, kOpenBracket)}}};
  server->OnRequest("textDocument/completion",
                    [](Session& session, const json& params, json* result, ResponseError* error) {
                      OpenDocument* document = session.DocumentOf(params, error);
                      size_t offset;
                      if (!document || !Session::OffsetOf(*document, params, &offset, error))
                        return false;
                      Completions completions;
                      *result = nullptr;
                      if (!CompleteKeyword(document->text.bytes(), offset, &completions))
                        return true;
                      json items = json::array();
                      for (const CompletionItem& item : completions.items)
                        items.push_back(ItemJson(*document, completions, item));
                      *result = {{"isIncomplete", false}, {"items", std::move(items)}};
                      return true;
                    });
}
