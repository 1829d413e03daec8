/*
 * Keeps the session's documents the same as the editor's: opening stores a text with its version,
 * changes edit that text in place, and closing drops it. These are notifications, which get no
 * answer, so one that lacks a needed field or names a document that is not open is passed over
 * silently. The diagnostics listen to the same notifications but only mark documents then, and
 * read the text when the server is idle.
 */
#include "lsp/document_sync.h"

#include <algorithm>
#include <string>

#include "lsp/server.h"
#include "lsp/text_positions.h"

namespace {

// The offset of `position` in `text`, the end for one past its last line.
bool ChangeOffset(const json* position, const DocumentText& text, size_t* offset) {
  LspPosition at;
  if (!position || !PositionFrom(*position, &at)) return false;
  if (!text.OffsetAt(at, offset)) *offset = text.bytes().size();
  return true;
}

// The document that params.textDocument.uri names, when it is open.
OpenDocument* ChangedDocument(Session& session, const json& params) {
  // Thrown away, since a notification has no response to carry it; a null document tells the
  // caller enough.
  ResponseError error;
  return session.DocumentOf(params, &error);
}

}  // namespace

// Nothing is written to `text` until all the fields needed have been read, so a false return
// leaves it as it was.
bool ApplyChange(const json& change, DocumentText* text) {
  std::string replacement;
  if (!StringMember(change, "text", &replacement)) return false;
  const json* range = ObjectMember(change, "range");
  if (!range) {
    text->Assign(replacement);
    return true;
  }
  size_t begin, end;
  if (!ChangeOffset(FindMember(*range, "start"), *text, &begin) ||
      !ChangeOffset(FindMember(*range, "end"), *text, &end))
    return false;
  // A range given backwards is taken as the same span: 7 to 3 replaces bytes 3 to 7.
  if (end < begin) std::swap(begin, end);
  text->Replace(begin, end, replacement);
  return true;
}

void RegisterDocumentSync(Server* server) {
  // Positions count UTF-16 units, as every client can.
  (*server->capabilities())["positionEncoding"] = "utf-16";
  (*server->capabilities())["textDocumentSync"] = {
      {"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}};
  server->OnNotification("textDocument/didOpen", [](Session& session, const json& params) {
    const json* item = ObjectMember(params, "textDocument");
    std::string uri, text;
    if (!item || !StringMember(*item, "uri", &uri) || !StringMember(*item, "text", &text)) return;
    // A missing version, or one that is no integer, counts as 0; a missing uri or text drops the
    // whole notification.
    const json* version = FindMember(*item, "version");
    session.documents().Opened(
        uri, version && version->is_number_integer() ? version->get<int64_t>() : 0, text);
  });
  server->OnNotification("textDocument/didChange", [](Session& session, const json& params) {
    OpenDocument* document = ChangedDocument(session, params);
    const json* changes = FindMember(params, "contentChanges");
    if (!document || !changes || !changes->is_array()) return;
    for (const json& change : *changes) ApplyChange(change, &document->text);
    // ObjectMember's result is used without a test because `document` was found through
    // params.textDocument, so the member is there.
    const json* version = FindMember(*ObjectMember(params, "textDocument"), "version");
    // Without a new integer version the old one stays. Published diagnostics carry this number.
    if (version && version->is_number_integer()) document->version = version->get<int64_t>();
  });
  server->OnNotification("textDocument/didClose", [](Session& session, const json& params) {
    const json* item = ObjectMember(params, "textDocument");
    std::string uri;
    if (item && StringMember(*item, "uri", &uri)) session.documents().Closed(uri);
  });
  // A save changes nothing the server holds: the editor's text was already
  // the document's.
  server->OnNotification("textDocument/didSave", [](Session&, const json&) {});
}
