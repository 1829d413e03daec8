// What the handlers of korva-lsp share: the open documents, the client's
// settings and the way to the client; and the steps every handler of a
// document takes, each with the error response it gives when the params
// are wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "checker/checked_files.h"
#include "lsp/json_fields.h"
#include "lsp/message_writer.h"
#include "lsp/open_documents.h"
#include "lsp/response_error.h"
#include "lsp/settings.h"

class Session {
 public:
  explicit Session(MessageWriter* writer);

  OpenDocuments& documents() { return documents_; }
  const Settings& settings() const { return settings_; }
  void TakeSettings(const Settings& settings) { settings_ = settings; }
  // The current directory when the server started, ending in a slash, which
  // a relative compileFolder is taken from.
  const std::string& start_folder() const { return start_folder_; }

  // The includes on disk read by the checks, kept for the next.
  IncludeStore& includes_read() { return includes_read_; }

  // Sends the notification `method` to the client.
  void Notify(std::string_view method, json params);
  // Sends a whole message; a failed write ends the server (see ended()).
  void Send(const json& message);
  // Whether a message could not be written: the client has gone.
  bool output_failed() const { return output_failed_; }

  // The open document that params.textDocument.uri names; null, with
  // -32602 "document not open: URI" (or a params error) in *error, when
  // there is none.
  OpenDocument* DocumentOf(const json& params, ResponseError* error);

  // The byte offset in `document` of params.position; false, with -32602
  // in *error, when there is none or it is past the end of the text.
  static bool OffsetOf(const OpenDocument& document, const json& params, size_t* offset,
                       ResponseError* error);

  // The LSP Range of the bytes [begin, end) of `document`.
  static json RangeOf(const OpenDocument& document, size_t begin, size_t end);

 private:
  MessageWriter* writer_;
  bool output_failed_ = false;
  OpenDocuments documents_;
  Settings settings_;
  std::string start_folder_;
  IncludeStore includes_read_;
};

// The position that `position` ({"line", "character"}) gives; false when it
// is no position.
bool PositionFrom(const json& position, LspPosition* out);

// {"line": L, "character": C}
json PositionJson(LspPosition position);
