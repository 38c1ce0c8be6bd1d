// Internal to the connections: the one place that talks to the platform's
// descriptors. Every routine reports a refusal as false with errno set.
#pragma once

#include <cstddef>
#include <memory>

#include "connections.h"

namespace tolvane {

// A stream on an open descriptor; `console` picks the console buffer size.
std::unique_ptr<UnixStream> stream_from_fd(int fd, bool owns_fd, bool console);

// Hands bytes to the stream: at once when unbuffered, else through the buffer,
// which is written out first when the bytes do not fit in what is left of it.
bool stream_write(UnixStream& s, const char* data, std::size_t length);

// Writes out what the buffer holds. Bytes refused by the platform are dropped.
bool stream_flush(UnixStream& s);

// Writes out the buffer and releases the descriptor (console ones stay open).
bool stream_close(UnixStream& s);

}  // namespace tolvane
