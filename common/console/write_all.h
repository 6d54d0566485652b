#pragma once
#include <cstddef>

namespace tessel::console {

// Writes all bytes to fd, retrying partial writes and interruptions.
// Async-signal-safe. Returns false, with errno set, when the file refuses
// them.
bool WriteAll(int fd, const char* bytes, std::size_t length);

}  // namespace tessel::console
