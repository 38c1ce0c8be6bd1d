// What the converter writes, in the one place the converter, the checker and
// the comparison take it from: the three files' names and header texts, and
// the fixed columns of a data line.
#pragma once

#include <cstdint>
#include <string_view>

namespace tolvane::imeds {

// One of the converter's three output files.
struct ConvertedVariable {
  std::string_view file_name;
  std::string_view title;  // first header line
  std::string_view label;  // the value's name and unit, closing the second
};

inline constexpr int CONVERTED_VARIABLE_COUNT = 3;
inline constexpr ConvertedVariable CONVERTED_VARIABLES[CONVERTED_VARIABLE_COUNT] = {
    {"hs_NDTolvane_NAVD88.IMEDS", "% IMEDS generic format - Significant Wave Height", "hs (m)"},
    {"tp_NDTolvane_NAVD88.IMEDS", "% IMEDS generic format - Peak Wave Period", "tp (s)"},
    {"watlev_NDTolvane_NAVD88.IMEDS", "% IMEDS generic format - Water Level", "watlev (m)"},
};

// The third header line's words.
inline constexpr std::string_view CONVERTED_SITE = "ND_Tolvane";
inline constexpr std::string_view CONVERTED_TIME_ZONE = "UTC";
inline constexpr std::string_view CONVERTED_DATUM = "NAVD88";

// A data line: year, month, day, hour, minute and second right-aligned in 6
// columns each, then the value right-aligned in 14 with 4 decimals.
inline constexpr int TIME_FIELD_COUNT = 6;
inline constexpr int TIME_FIELD_WIDTH = 6;
inline constexpr int VALUE_FIELD_WIDTH = 14;
inline constexpr int VALUE_DECIMALS = 4;
inline constexpr int TIME_FIELDS_WIDTH = TIME_FIELD_COUNT * TIME_FIELD_WIDTH;  // 36
inline constexpr int DATA_LINE_WIDTH = TIME_FIELDS_WIDTH + VALUE_FIELD_WIDTH;  // 50

// The value field's point: its column in the field, and the decimals as a
// whole number of units of the last decimal (10^4 units to 1).
inline constexpr int VALUE_POINT_COLUMN = VALUE_FIELD_WIDTH - VALUE_DECIMALS - 1;  // 9
inline constexpr std::int64_t power_of_ten(int n) { return n == 0 ? 1 : 10 * power_of_ten(n - 1); }
inline constexpr std::int64_t VALUE_UNITS = power_of_ten(VALUE_DECIMALS);  // 10000

}  // namespace tolvane::imeds
