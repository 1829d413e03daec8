// korva-lsp's server: reads JSON-RPC messages, hands each to the handler
// registered for its method, and answers requests.
//
// A feature adds itself in one file, with a function that registers its
// handlers and fills in its part of the initialize result, called from
// RegisterFeatures (lsp/features.cc):
//
//   void RegisterHover(Server* server) {
//     (*server->capabilities())["hoverProvider"] = true;
//     server->OnRequest("textDocument/hover", [](Session& session, const json& params,
//                                                json* result, ResponseError* error) {
//       OpenDocument* document = session.DocumentOf(params, error);
//       size_t offset;
//       if (!document || !Session::OffsetOf(*document, params, &offset, error)) return false;
//       *result = {{"contents", "..."}, {"range", Session::RangeOf(*document, offset, offset +
//       1)}}; return true;
//     });
//   }
//
// A request's handler returns true with its result (null is a result too),
// or false with the error to answer. A notification's handlers answer
// nothing; one method may have several, called in the order registered
// (the documents' own first, then what follows a change, such as the
// diagnostics). The server itself answers initialize, shutdown and exit as
// LSP says: before initialize every request gets -32002, after shutdown
// -32600; a method nobody registered gets -32601 as a request and nothing
// as a notification, and "$/" notifications are dropped unless handled.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/json_fields.h"
#include "lsp/message_reader.h"
#include "lsp/response_error.h"
#include "lsp/session.h"

class ToolMessages;

using RequestHandler =
    std::function<bool(Session& session, const json& params, json* result, ResponseError* error)>;
using NotificationHandler = std::function<void(Session& session, const json& params)>;

class Server {
 public:
  explicit Server(MessageWriter* writer);

  // `handler` answers the requests of `method`; one for each method.
  void OnRequest(std::string_view method, RequestHandler handler);
  // `handler` hears the notifications of `method`, after those registered
  // before it.
  void OnNotification(std::string_view method, NotificationHandler handler);
  // The capabilities the initialize result gives, for each feature to add
  // its part to.
  json* capabilities() { return &capabilities_; }

  Session& session() { return session_; }

  // Handles one message's body. False when the server is to end: after
  // exit, or when the client can no longer be written to.
  bool Handle(std::string_view body);

  // Reads and handles messages until exit or the end of the input; the exit
  // status: 0 after shutdown, else 1. A stream that cannot be followed ends
  // it after an error response and a line in `messages`.
  int Run(MessageReader* reader, ToolMessages* messages);

  // The exit status when the server ends now.
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  // Handles a message that has a method, `id` null for a notification.
  bool HandleCall(const std::string& method, const json* id, const json& params);
  void Answer(const json& id, const json& result);
  void AnswerError(const json& id, const ResponseError& error);
  bool Initialize(const json& params, json* result, ResponseError* error);

  Session session_;
  json capabilities_ = json::object();
  std::map<std::string, RequestHandler, std::less<>> requests_;
  std::map<std::string, std::vector<NotificationHandler>, std::less<>> notifications_;
  bool initialized_ = false;
  bool shut_down_ = false;
};
