// The --tides figures in the JSON report, after a station's (or all
// stations') own.
#pragma once

#include <nlohmann/json.hpp>

#include "tide_results.h"

namespace tolvane::compare {

void add_station_tides_json(nlohmann::ordered_json& out, const StationTides& tides);
void add_pooled_tides_json(nlohmann::ordered_json& out, const PooledTides& tides);

}  // namespace tolvane::compare
