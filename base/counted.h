// A number of things in words: "1 column", "20 columns".
#pragma once

#include <stdint.h>

#include <string>

inline std::string Counted(int64_t n, const char* thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}
