// What tests and fuzz targets reach below the connections' public surface,
// by name: a stream's buffer, its refill, and the limits a test shrinks to
// reach a path that real runs meet only with huge inputs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "connections.h"

namespace tolvane::files_test_interface {

using detail::stream_fill;
using detail::UnixStream;

// Forgets the bytes a writing stream still holds, so the exit path of a test
// process does not write them a second time after a forked child did.
inline void drop_pending_output(Connection& c) {
  if (c.s) c.s->pending = 0;
}

// Makes the unit's records end after `length` bytes.
inline void set_max_record_length(Connection& c, int64_t length) { c.max_record_length = length; }

// Makes every later refill of a reading stream take at most `bytes` bytes.
inline void limit_refill(Connection& c, std::size_t bytes) { c.s->buffer.capacity = bytes; }

}  // namespace tolvane::files_test_interface
