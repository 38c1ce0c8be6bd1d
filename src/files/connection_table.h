// Internal to the connections: the table itself.
#pragma once

#include <cstdint>
#include <vector>

#include "connections.h"

namespace tolvane {

struct ConnectionDeleter {
  void operator()(Connection* c) const;
};
using ConnectionHandle = std::unique_ptr<Connection, ConnectionDeleter>;
using ConnectionList = std::vector<ConnectionHandle, PlatformAllocator<ConnectionHandle>>;

// Creates an empty entry for a unit that has none; returns the entry.
Connection& add_unit(int32_t unit);
// Removes the entry of a unit, if any.
void remove_unit(int32_t unit);
// Every entry, in unit order.
const ConnectionList& all_units();

}  // namespace tolvane
