// The --tides part of the page: its tables after a comparison's summary, and
// what each station's charts draw of it.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

#include "compare.h"

namespace tolvane::compare {

// Nothing unless the comparison has tides.
void write_tides_tables(std::ostream& out, const Comparison& comparison);

// The high and low waters of both sides, as times and values, for the
// series chart.
nlohmann::ordered_json tides_chart_data(const StationTides& tides);

}  // namespace tolvane::compare
