// The texts of numbers in every report: a value from a file is quoted as the
// file wrote it (the report keeps its text, never a conversion of it); a
// computed value is the shortest text that reads back as the same double,
// in JSON, CSV and wherever a person may copy it on; a table for people
// shows fixed decimals.
#pragma once

#include <optional>
#include <string>

namespace tolvane::report {

// The shortest decimal text that reads back as `value` (`0.1`, `1e+30`,
// `-0`); `NaN`, `+Infinity` and `-Infinity` for the values that have none.
std::string shortest_text(double value);

// `value` rounded to `decimals` places (0 to 17), as printf's `%.*f` writes
// it: `fixed_text(0.05, 1)` is `0.1` only where the double is above 0.05.
std::string fixed_text(double value, int decimals);

// A table field of `width` columns: the value in fixed decimals,
// right-aligned, or `-` where there is none. A figure as wide as its column
// or wider keeps a blank before it, so that columns never run together.
std::string fixed_field(const std::optional<double>& value, int width, int decimals);

}  // namespace tolvane::report
