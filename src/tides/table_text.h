// The constituent table's JSON text, embedded at build time.
#pragma once

#include <string_view>

namespace tolvane::tides::detail {

std::string_view constituent_table_text();

}  // namespace tolvane::tides::detail
