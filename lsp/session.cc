/*
 * Carries out the steps that request handlers share: finding the document that params name,
 * turning positions into byte offsets and back, and sending messages. A handler calls DocumentOf
 * first and passes the document on to OffsetOf; whichever fails has filled the error response, so
 * the handler only returns.
 */
#include "lsp/session.h"

#include <filesystem>
#include <utility>

Session::Session(MessageWriter* writer) : writer_(writer) {
  std::error_code error;
  // With an error code given, current_path doesn't throw but returns an empty path, which makes
  // the folder "/".
  start_folder_ = std::filesystem::current_path(error).string();
  if (start_folder_.empty() || start_folder_.back() != '/') start_folder_ += '/';
}

void Session::Send(const json& message) {
  // Once a write has failed, later messages are dropped without another try.
  if (output_failed_) return;
  if (!writer_->WriteMessage(MessageText(message))) output_failed_ = true;
}

void Session::Notify(std::string_view method, json params) {
  Send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

OpenDocument* Session::DocumentOf(const json& params, ResponseError* error) {
  std::string uri;
  const json* text_document = ObjectMember(params, "textDocument");
  if (!text_document || !StringMember(*text_document, "uri", &uri)) {
    *error = {kInvalidParams, "params.textDocument.uri is missing"};
    return nullptr;
  }
  OpenDocument* document = documents_.Find(uri);
  if (!document) *error = {kInvalidParams, "document not open: " + uri};
  return document;
}

bool Session::OffsetOf(const OpenDocument& document, const json& params, size_t* offset,
                       ResponseError* error) {
  LspPosition position;
  const json* member = FindMember(params, "position");
  if (!member || !PositionFrom(*member, &position)) {
    *error = {kInvalidParams, "params.position is missing"};
    return false;
  }
  if (!document.text.OffsetAt(position, offset)) {
    *error = {kInvalidParams, "position past the end of the text: line " +
                                  std::to_string(position.line) + " of " +
                                  std::to_string(document.text.lines())};
    return false;
  }
  return true;
}

json Session::RangeOf(const OpenDocument& document, size_t begin, size_t end) {
  return {{"start", PositionJson(document.text.PositionOf(begin))},
          {"end", PositionJson(document.text.PositionOf(end))}};
}

bool PositionFrom(const json& position, LspPosition* out) {
  uint64_t line, character;
  if (!UnsignedMember(position, "line", &line) ||
      !UnsignedMember(position, "character", &character))
    return false;
  // Written only after both members were read, so *out is unchanged on failure.
  out->line = static_cast<size_t>(line);
  out->character = static_cast<size_t>(character);
  return true;
}

json PositionJson(LspPosition position) {
  return {{"line", position.line}, {"character", position.character}};
}
