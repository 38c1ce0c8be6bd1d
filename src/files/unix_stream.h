// Internal to the connections: streams on the platform's descriptors. Every
// call reaches the platform through the seam (platform.h); a routine that
// can be refused returns the platform's error number, 0 on success.
#pragma once

#include <cstddef>

#include "connections.h"

namespace tolvane {
namespace detail {

// A stream on an open descriptor; `console` picks the console buffer size.
StreamHandle stream_from_fd(int fd, bool owns_fd, bool console);

// Hands bytes to the stream: at once when unbuffered, else through the buffer,
// which is written out first when the bytes do not fit in what is left of it.
[[nodiscard]] int stream_write(UnixStream& s, const char* data, std::size_t length);

// Writes out what the buffer holds. Bytes refused by the platform are dropped.
[[nodiscard]] int stream_flush(UnixStream& s);

// Writes out the buffer and releases the descriptor (console ones stay open).
[[nodiscard]] int stream_close(UnixStream& s);

}  // namespace detail
}  // namespace tolvane
