// The --tides columns of the CSV report, after the others.
#pragma once

#include <string>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

// Whether any comparison has tides: then every row has their columns.
bool csv_has_tides(const std::vector<Comparison>& comparisons);

// The columns' names, each after a comma.
std::string tides_csv_header();

// The fields of a station (empty without tides) and of all stations.
std::vector<std::string> station_tides_csv(const StationResult& station);
std::vector<std::string> pooled_tides_csv(const Comparison& comparison);

}  // namespace tolvane::compare
