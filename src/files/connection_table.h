// Internal to the connections: the table itself.
#pragma once

#include <cstdint>
#include <vector>

#include "connections.h"

namespace tolvane {

// Creates an empty entry for a unit that has none; returns the entry.
Connection& add_unit(int32_t unit);
// Removes the entry of a unit, if any.
void remove_unit(int32_t unit);
// Every entry, in unit order.
const std::vector<std::unique_ptr<Connection>>& all_units();

}  // namespace tolvane
