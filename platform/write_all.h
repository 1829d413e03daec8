// The one write loop: all of a buffer to a descriptor, through interrupted
// and partial writes.
#pragma once

#include <string_view>

// Writes all of `bytes` to `fd`. False on a failure, with the errno value in
// *error (ENOSPC for a write that took nothing).
bool WriteAll(int fd, std::string_view bytes, int* error);
