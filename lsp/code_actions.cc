/*
 * Turns the warnings of a document into edits an editor can apply. A request passes through four
 * steps, and failing one of the first three, or asking for other kinds, ends it early: find the
 * document, turn the asked range into byte offsets, look at the kinds wanted, then call
 * CheckDocument and build an action from each warning that qualifies. Offsets stay in bytes until
 * QuickFix turns them into an editor range.
 */
#include "lsp/code_actions.h"

#include <string>
#include <vector>

#include "checker/diagnostics.h"
#include "lsp/diagnose.h"
#include "lsp/reader_lines.h"
#include "lsp/server.h"
#include "vocab/control_bytes.h"

namespace {

// The bytes of `document` that params.range covers; false, with -32602 in
// *error, when it gives none.
bool RangeAsked(const OpenDocument& document, const json& params, size_t* begin, size_t* end,
                ResponseError* error) {
  const json* range = ObjectMember(params, "range");
  const json* start = range ? FindMember(*range, "start") : nullptr;
  const json* stop = range ? FindMember(*range, "end") : nullptr;
  LspPosition from, to;
  // The tests run left to right, so a position is read only once its JSON is known to exist.
  // *begin may already be written when the end fails, so a caller must use neither offset after
  // false.
  if (!start || !stop || !PositionFrom(*start, &from) || !PositionFrom(*stop, &to) ||
      !document.text.OffsetAt(from, begin) || !document.text.OffsetAt(to, end)) {
    *error = {kInvalidParams, "params.range is no range of the document"};
    return false;
  }
  return true;
}

// Whether the client asks for quick fixes: it asks for all kinds when it
// names none.
bool QuickFixesAsked(const json& params) {
  const json* context = ObjectMember(params, "context");
  const json* only = context ? FindMember(*context, "only") : nullptr;
  // A missing "only", or one that is no array, counts as no filter.
  if (!only || !only->is_array()) return true;
  // The empty kind is the protocol's root of all kinds, so it lets quick fixes in. is_string comes
  // first because get_ref throws on a value of another type.
  for (const json& kind : *only)
    if (kind.is_string() && (kind == "quickfix" || kind.get_ref<const std::string&>().empty()))
      return true;
  return false;
}

// The text with each bare LF made CR LF.
std::string WithCrLfLineEnds(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The byte before is looked up in the input, not in the output: "a\r\nb\n" becomes
    // "a\r\nb\r\n", with the first pair untouched. An LF at index 0 has nothing before it and gets
    // its CR.
    if (bytes[i] == kLF && (i == 0 || bytes[i - 1] != kCR)) text += kCR;
    text += bytes[i];
  }
  return text;
}

json QuickFix(const OpenDocument& document, const DocumentWarning& warning, std::string title,
              size_t begin, size_t end, std::string_view bytes, bool preferred) {
  json edit = {{"range", Session::RangeOf(document, begin, end)}, {"newText", EditorTextOf(bytes)}};
  // The lists are spelled json::array because a braced list of one json value may be taken as that
  // value itself.
  json action = {{"title", std::move(title)},
                 {"kind", "quickfix"},
                 {"diagnostics", json::array({DocumentDiagnosticJson(document, warning)})},
                 {"edit", {{"changes", {{document.uri, json::array({edit})}}}}}};
  if (preferred) action["isPreferred"] = true;
  return action;
}

// The quick fixes of `document`'s warnings in the bytes [begin, end).
json QuickFixes(const OpenDocument& document, const DocumentChecked& checked, size_t begin,
                size_t end) {
  json actions = json::array();
  const std::string& bytes = document.text.bytes();
  ReaderLines lines(bytes);
  for (const DocumentWarning& warning : checked.warnings) {
    const Diagnostic& d = warning.diagnostic;
    // A fix in an include would edit another file than the one asked of.
    if (!warning.include_path.empty()) continue;
    // Handled before the tests below, so neither the asked range nor has_fix can drop it.
    if (d.warning == Warning::kLineEnds) {
      actions.push_back(QuickFix(document, warning, "Use CR LF line ends", 0, bytes.size(),
                                 WithCrLfLineEnds(bytes), false));
      continue;
    }
    // The end column is exclusive, so equal columns would leave no token to replace.
    if (!d.has_fix || d.end_column <= d.column) continue;
    // For a token at bytes 10 to 14, a cursor at 14 still gets the fix and one at 15 does not.
    size_t from = lines.Offset(d.line, d.column), to = lines.Offset(d.line, d.end_column);
    // A cursor at either end of the token counts as in it.
    if (to < begin || from > end) continue;
    bool one_keyword = d.warning == Warning::kUnknownKeyword;
    actions.push_back(QuickFix(document, warning, "Replace with " + EditorTextOf(d.fix), from, to,
                               d.fix, one_keyword));
  }
  return actions;
}

}  // namespace

void RegisterCodeActions(Server* server) {
  (*server->capabilities())["codeActionProvider"] = {
      {"codeActionKinds", json::array({"quickfix"})}};
  server->OnRequest("textDocument/codeAction",
                    [](Session& session, const json& params, json* result, ResponseError* error) {
                      OpenDocument* document = session.DocumentOf(params, error);
                      size_t begin, end;
                      if (!document || !RangeAsked(*document, params, &begin, &end, error))
                        return false;
                      // The range has been checked by now, so a bad one is an error even here. No
                      // check of the document is run for an empty answer.
                      if (!QuickFixesAsked(params)) {
                        *result = json::array();
                        return true;
                      }
                      DocumentChecked checked;
                      std::string reason;
                      // A failed check is answered as an error, since an empty list would read as
                      // nothing to fix.
                      if (!CheckDocument(session, *document, &checked, &reason)) {
                        *error = {kInternalError, reason};
                        return false;
                      }
                      *result = QuickFixes(*document, checked, begin, end);
                      return true;
                    });
}
