// Numbers and file texts as the text and CSV reports write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::compare::detail {

// The shortest text that reads back as the same double.
std::string shortest_number(double value);

// A text from a file with control bytes shown as '?', so that it cannot
// drive a terminal.
std::string printable(std::string_view text);

}  // namespace tolvane::compare::detail
