// The command line's texts made into an import's options: positions,
// offsets, variables and zones, each read by its own rule.
#pragma once

#include <string>
#include <vector>

#include "import_run.h"

namespace tolvane::import {

// "ID,LAT,LON" into the positions; the problem otherwise.
std::string add_station_option(ImportOptions& options, std::string_view text);

// A CSV of `identifier,latitude,longitude` rows (a first row of names is
// passed over) into the positions; the problem otherwise.
std::string read_station_table(ImportOptions& options, const std::string& path);

// A CSV of `identifier,offset` rows (likewise) into the datum offsets.
std::string read_datum_offsets(ImportOptions& options, const std::string& path);

// "hs=COLUMN", "tp=1/fp" into the variables; the problem otherwise.
std::string add_variable_option(ImportOptions& options, std::string_view text);

// A zone's offset from UTC; the problem otherwise.
std::string set_time_zone(ImportOptions& options, std::string_view zone);

}  // namespace tolvane::import
