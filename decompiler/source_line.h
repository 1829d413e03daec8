// Where UNKORVA breaks a source line that keyword texts make long.
#pragma once

#include <cstddef>

// A source line grows past this many bytes only through keyword texts; the
// next ordinary byte then ends it.
constexpr size_t kLongSourceLine = 220;
