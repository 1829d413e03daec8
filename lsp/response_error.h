// The errors of JSON-RPC and LSP that a response may carry.
#pragma once

#include <string>

constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

struct ResponseError {
  int code = kInternalError;
  std::string message;
};
