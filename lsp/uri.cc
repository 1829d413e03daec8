/*
 * Converts between file URIs and paths one byte at a time, so bytes that are not UTF-8 survive the
 * trip out and back.
 */
#include "lsp/uri.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool PlainInUri(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

bool PathOfUri(std::string_view uri, std::string* path) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return false;
  uri.remove_prefix(kScheme.size());
  size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return false;
  std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return false;
  // The slash itself stays, so the path begins with it.
  uri.remove_prefix(slash);
  // A query or fragment is no part of a file's path.
  uri = uri.substr(0, uri.find_first_of("?#"));
  // Every refusal has returned by now, so on false *path keeps what it held.
  path->clear();
  for (size_t i = 0; i < uri.size(); ++i) {
    int high, low;
    // Both digits must be there: in "bad%2/a.src" the second is "/", so the "%" is kept as it is
    // and the scan goes on at the "2".
    if (uri[i] == '%' && i + 2 < uri.size() && (high = HexDigit(uri[i + 1])) >= 0 &&
        (low = HexDigit(uri[i + 2])) >= 0) {
      path->push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      path->push_back(uri[i]);
    }
  }
  return true;
}

std::string UriOfPath(std::string_view path) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char c : path) {
    if (PlainInUri(c)) {
      uri.push_back(c);
      continue;
    }
    // Where char is signed, C3 would be negative and its shift would index before kDigits;
    // unsigned, it gives "%C3".
    unsigned char b = static_cast<unsigned char>(c);
    uri.push_back('%');
    uri.push_back(kDigits[b >> 4]);
    uri.push_back(kDigits[b & 15]);
  }
  return uri;
}
