// Files read by the tools that look at a file at once, or in big pieces,
// rather than line by line: the checker and the previewer.
#pragma once

#include <string>

// Opens the regular file at `path` for reading; false with the reason in
// *error.
bool OpenFileToRead(const std::string& path, int* fd, std::string* error);

// Reads the next piece of `fd`, up to 64 KiB, into *piece; false at the end,
// and on a failure, with the reason in *error.
bool ReadPiece(int fd, std::string* piece, std::string* error);

// Reads the rest of `fd` into *bytes; false with the reason in *error.
bool ReadAll(int fd, std::string* bytes, std::string* error);

// Reads all of the regular file at `path` into *bytes; false with the reason
// in *error.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error);
