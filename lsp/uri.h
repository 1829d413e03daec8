// file:// URIs, as clients name documents, and the paths they lead to.
#pragma once

#include <string>
#include <string_view>

// The path of a file:// URI, percent-decoded ("file:///srv/bbs/my%20news.src"
// is /srv/bbs/my news.src); false for another scheme or a host other than
// localhost.
bool PathOfUri(std::string_view uri, std::string* path);

// The file:// URI of an absolute path, its bytes other than letters, digits,
// "/" and "-._~" percent-encoded.
std::string UriOfPath(std::string_view path);
