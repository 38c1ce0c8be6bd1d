#include <cerrno>

#include "connections.h"
#include "unix_stream.h"

namespace tolvane {

char* record_extend_slow(const StatementContext& ctx, Connection& c, std::size_t n) {
  if (!buffer_reserve(c.fbuf, n)) generate_error(ctx, LIBERROR_OS, nullptr, ENOMEM);
  char* piece = c.fbuf.data + c.fbuf.size;
  c.fbuf.size += n;
  return piece;
}

void record_emit_slow(const StatementContext& ctx, Connection& c) {
  const std::size_t length = c.fbuf.size;
  c.fbuf.size = 0;
  if (const int error = stream_write(*c.s, c.fbuf.data, length); error != 0) {
    generate_error(ctx, LIBERROR_OS, nullptr, error);
  }
}

}  // namespace tolvane
