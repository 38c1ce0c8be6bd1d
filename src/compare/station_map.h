// The map of a comparison's stations: longitude and latitude as they are
// (no projection, no map tiles), each point coloured by its RMSE from green
// (the lowest) to red (the highest), grey without one, blue where there is
// no lowest (a lone station, or RMSEs all equal). Inline SVG.
#pragma once

#include <string>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

std::string station_map_svg(const std::vector<StationResult>& stations);

}  // namespace tolvane::compare
