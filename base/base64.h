// Base64 of bytes, as a data: URL and a JSON string carry them (RFC 4648,
// with padding).
#pragma once

#include <string>
#include <string_view>

std::string Base64(std::string_view bytes);
