/*
 * Owns the connections in a vector sorted by unit number, with an array of direct pointers beside
 * it for units 0 to 63. Adding, removing and closing must change both, because lookups of small
 * units trust the array alone. Start-up fills in the three console units, and the exit path closes
 * the streams and empties the table.
 */
#include "connection_table.h"

#include <cerrno>
#include <csignal>
#include <new>

#include "unix_stream.h"

namespace tolvane {
using detail::stream_close;
using detail::stream_flush;
using detail::stream_from_fd;
using detail::UNIT_SLOTS;
using detail::unit_slots;

Connection* detail::unit_slots[detail::UNIT_SLOTS] = {};

namespace {

// The connection table, kept in unit order. One of the two pieces of
// process-wide state the design has (the other is the failure guard).
ConnectionList table;
bool has_slot(int32_t unit) { return unit >= 0 && unit < UNIT_SLOTS; }

[[noreturn]] void memory_refused() { os_error("Memory allocation failed", ENOMEM); }

void connect_console(int32_t unit, int fd, const char* name, ConnectionAction action,
                     std::size_t record_buffer) {
  Connection& c = add_unit(unit);
  c.s = stream_from_fd(fd, false, true);
  c.file = name;
  // A connection that only writes has no data to read, so it starts with the end already met.
  c.end_of_data = action == ACTION_READ ? END_OF_DATA_NOT_MET : END_OF_DATA_MET;
  c.max_record_length = RECORD_LIMIT_CONSOLE;
  if (!buffer_init(c.record, record_buffer)) memory_refused();
}

}  // namespace

Connection* find_unit(int32_t unit) {
  // A null slot is the full answer for a small unit; the table is searched only for numbers
  // outside the slots.
  if (has_slot(unit)) return unit_slots[unit];
  for (const auto& c : table) {
    if (c->unit_number == unit) return c.get();
  }
  return nullptr;
}

// The caller makes sure that the unit has no entry yet, as duplicates are not looked for.
// References stay valid when later entries are inserted, because the vector moves the handles and
// not the connections.
Connection& add_unit(int32_t unit) {
  auto it = table.begin();
  while (it != table.end() && (*it)->unit_number < unit) ++it;
  void* block = platform_allocate(sizeof(Connection));
  if (block == nullptr) memory_refused();
  ConnectionHandle c(new (block) Connection());
  c->unit_number = unit;
  Connection& added = **table.insert(it, std::move(c));
  if (has_slot(unit)) unit_slots[unit] = &added;
  return added;
}

void remove_unit(int32_t unit) {
  for (auto it = table.begin(); it != table.end(); ++it) {
    if ((*it)->unit_number == unit) {
      // Cleared before the erase destroys the connection, which would leave the slot dangling.
      if (has_slot(unit)) unit_slots[unit] = nullptr;
      table.erase(it);
      return;
    }
  }
}

const ConnectionList& all_units() { return table; }

void ConnectionDeleter::operator()(Connection* c) const {
  // The connection was built by placement new in platform memory, so delete would not match; it is
  // destroyed and its block freed separately.
  c->~Connection();
  platform_free(c);
}

void init_units() {
  // Memory the standard containers cannot get ends the run like any other
  // refused allocation.
  std::set_new_handler(memory_refused);
  std::signal(SIGPIPE, SIG_IGN);
  table.reserve(16);
  connect_console(UNIT_STDIN, 0, "stdin", ACTION_READ, 512);
  connect_console(UNIT_STDOUT, 1, "stdout", ACTION_WRITE, 512);
  connect_console(UNIT_STDERR, 2, "stderr", ACTION_WRITE, 256);
}

Connection& detail::connection_for_slow(const StatementContext& ctx) {
  Connection* c = find_unit(ctx.unit);
  // An entry whose stream is absent counts as not connected, just like a missing one.
  if (c == nullptr || !c->s) fail_statement(ctx, FAILURE_NOT_CONNECTED, nullptr);
  return *c;
}

std::optional<std::string_view> filename_from_unit(int32_t unit) {
  const Connection* c = find_unit(unit);
  if (c == nullptr) return std::nullopt;
  // The view points into the entry's own name and must not be kept after the unit is removed.
  return without_trailing_blanks(c->file);
}

void close_units() {
  for (const auto& c : table) {
    if (c->s) {
      if (const int error = stream_close(*c->s); error != 0) exit_path_error(error);
    }
    c->s.reset();
  }
  table.clear();
  // Without this, small units would still be found through pointers to destroyed connections.
  for (Connection*& slot : unit_slots) slot = nullptr;
}

}  // namespace tolvane
