// The --tides columns of the CSV report, after the others, and the rows of
// the constituents (row = "constituent"), one per station and constituent.
#pragma once

#include <string>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

// Whether any comparison has tides: then every row has their columns.
bool csv_has_tides(const std::vector<Comparison>& comparisons);

// The columns' names, each after a comma.
std::string tides_csv_header();

// The fields of a station (empty without tides), of all stations, and of a
// constituent's row.
std::vector<std::string> station_tides_csv(const StationResult& station);
std::vector<std::string> pooled_tides_csv(const Comparison& comparison);
std::vector<std::string> constituent_csv(const ConstituentDifference& constituent);

}  // namespace tolvane::compare
