// A whole file read into memory, for the tools that look at a file at once
// rather than line by line.
#pragma once

#include <string>

// Reads all of the regular file at `path` into *bytes; false with the reason
// in *error.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);
