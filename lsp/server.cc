/*
 * Takes JSON-RPC messages one at a time, calls the handlers registered for their methods and sends
 * the answers through the session. Run reads a body and passes it to Handle, which checks the
 * envelope, and HandleCall then picks the handler by method and by the state in initialized_ and
 * shut_down_. Handle returns false to stop the loop, after exit or failed output, and the exit
 * status then depends on whether shutdown came.
 */
#include "lsp/server.h"

#include <utility>

#include "platform/tool_messages.h"

namespace {

const char kServerName[] = "korva-lsp";
const char kServerVersion[] = "1.00";

// Whether `id` may name a request: JSON-RPC allows a string, a number or
// null.
bool ValidId(const json& id) { return id.is_string() || id.is_number() || id.is_null(); }

}  // namespace

Server::Server(MessageWriter* writer) : session_(writer) {
  // Registered here, before any feature can add its own, so that later handlers of this method run
  // with the new settings taken.
  OnNotification("workspace/didChangeConfiguration", [](Session& session, const json& params) {
    const json* settings = FindMember(params, "settings");
    if (settings) session.TakeSettings(SettingsFrom(*settings));
  });
}

void Server::OnRequest(std::string_view method, RequestHandler handler) {
  // A second registration for a method replaces the first, unlike notifications, which collect
  // their handlers.
  requests_[std::string(method)] = std::move(handler);
}

void Server::OnNotification(std::string_view method, NotificationHandler handler) {
  notifications_[std::string(method)].push_back(std::move(handler));
}

void Server::Answer(const json& id, const json& result) {
  session_.Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
}

void Server::AnswerError(const json& id, const ResponseError& error) {
  session_.Send({{"jsonrpc", "2.0"},
                 {"id", id},
                 {"error", {{"code", error.code}, {"message", error.message}}}});
}

// The result copies capabilities_ as it stands, so a feature registered later would not be
// announced.
bool Server::Initialize(const json& params, json* result, ResponseError* error) {
  if (initialized_) {
    *error = {kInvalidRequest, "initialize came already"};
    return false;
  }
  initialized_ = true;
  const json* options = FindMember(params, "initializationOptions");
  if (options) session_.TakeSettings(SettingsFrom(*options));
  *result = {{"capabilities", capabilities_},
             {"serverInfo", {{"name", kServerName}, {"version", kServerVersion}}}};
  return true;
}

bool Server::Handle(std::string_view body) {
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception.
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    // No id can be read from broken JSON, so the error carries null.
    AnswerError(nullptr, {kParseError, "the message is no JSON"});
    return !session_.output_failed();
  }
  const json* id = FindMember(message, "id");
  const json* method = FindMember(message, "method");
  std::string version;
  if (!message.is_object() || (id && !ValidId(*id))) {
    AnswerError(nullptr, {kInvalidRequest, "the message is no JSON-RPC request"});
  } else if (!method && (message.contains("result") || message.contains("error"))) {
    // A response to a request of ours: none is sent yet that waits for one.
  } else if (!method || !method->is_string() || !StringMember(message, "jsonrpc", &version) ||
             version != "2.0") {
    // Without an id there is no request to answer, so the message is dropped.
    if (id) AnswerError(*id, {kInvalidRequest, "the message is no JSON-RPC 2.0 request"});
  } else {
    const json* params = FindMember(message, "params");
    static const json kNoParams;
    if (!HandleCall(method->get_ref<const std::string&>(), id, params ? *params : kNoParams))
      return false;
  }
  return !session_.output_failed();
}

bool Server::HandleCall(const std::string& method, const json* id, const json& params) {
  if (!id) {
    // exit is tested before the state, so it ends the server even before initialize.
    if (method == "exit") return false;
    // Before initialize, notifications are dropped; after shutdown too.
    if (!initialized_ || shut_down_) return true;
    auto it = notifications_.find(method);
    if (it != notifications_.end())
      for (const NotificationHandler& handler : it->second) handler(session_, params);
    return true;
  }
  json result;
  ResponseError error;
  bool answered;
  // The order matters: after shutdown each request gets -32600, a second shutdown or initialize
  // included.
  if (shut_down_) {
    error = {kInvalidRequest, "the server is shutting down"};
    answered = false;
  } else if (method == "initialize") {
    answered = Initialize(params, &result, &error);
  } else if (!initialized_) {
    error = {kServerNotInitialized, "the server is not initialized"};
    answered = false;
  } else if (method == "shutdown") {
    // result stays null, which is the answer to shutdown.
    shut_down_ = true;
    answered = true;
  } else if (!params.is_null() && !params.is_object() && !params.is_array()) {
    error = {kInvalidParams, "params must be an object"};
    answered = false;
  } else if (auto it = requests_.find(method); it != requests_.end()) {
    answered = it->second(session_, params, &result, &error);
  } else {
    error = {kMethodNotFound, "method not found: " + method};
    answered = false;
  }
  if (answered)
    Answer(*id, result);
  else
    AnswerError(*id, error);
  return true;
}

int Server::Run(MessageReader* reader, ToolMessages* messages) {
  std::string body;
  FramingFault fault;
  for (;;) {
    switch (reader->Next(&body, &fault)) {
      case MessageRead::kMessage:
        if (!Handle(body)) return exit_status();
        break;
      case MessageRead::kRefused:
        AnswerError(nullptr, {fault.code, fault.text});
        if (session_.output_failed()) return exit_status();
        break;
      case MessageRead::kLost:
        AnswerError(nullptr, {fault.code, fault.text});
        messages->Say(fault.text + ": the messages after it cannot be found");
        // The status is 1 here even after shutdown, unlike the other ends, which use exit_status.
        return 1;
      case MessageRead::kEnd: return exit_status();
    }
  }
}
