/*
 * Grows a record's buffer and passes finished bytes to the unit's stream. A refusal while
 * extending or emitting ends the run, whereas stream_put returns the error to its caller.
 */
#include <cerrno>

#include "connections.h"
#include "unix_stream.h"

namespace tolvane {
namespace detail {

char* record_extend_slow(const StatementContext& ctx, Connection& c, std::size_t n) {
  if (!buffer_reserve(c.record, n)) fail_statement(ctx, FAILURE_SYSTEM, nullptr, ENOMEM);
  // Computed after the reserve, in case growing moved the data.
  char* piece = c.record.data + c.record.size;
  c.record.size += n;
  return piece;
}

void record_emit_slow(const StatementContext& ctx, Connection& c) {
  const std::size_t length = c.record.size;
  c.record.size = 0;
  if (const int error = stream_write(*c.s, c.record.data, length); error != 0) {
    fail_statement(ctx, FAILURE_SYSTEM, nullptr, error);
  }
}

}  // namespace detail

int stream_put(Connection& c, const char* data, std::size_t n) {
  return detail::stream_write(*c.s, data, n);
}

}  // namespace tolvane
