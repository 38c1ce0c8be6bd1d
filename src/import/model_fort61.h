// ADCIRC's station text output (fort.61): a title line; a line with the
// number of times, the number of stations, the step and its spool count;
// then per time a line of the time (seconds since the model's cold start)
// and its step, and one line per station of its number and value. The file
// names no station: their names and positions come from the model's station
// list, in the file's station order. -99999 marks a dry station. The file is
// time-major, so its values are held whole and handed out station by
// station.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../imeds/line_source.h"
#include "../imeds/station_series.h"
#include "station_table.h"

namespace tolvane::import::detail {

// A dry station's value, kept as it is: a fill value of the file.
inline constexpr double FORT61_DRY = -99999;

struct Fort61Stations {
  std::vector<imeds::Seconds> times;
  std::vector<double> values;  // time-major
  std::vector<TableStation> stations;
  std::size_t next = 0;
  std::string problem;
  std::uint64_t problem_line = 0;
};

// Whether the first bytes are a fort.61's: a second line of four or five
// numbers, the first two whole.
bool looks_like_fort61(std::string_view first_bytes);

// Reads the whole file; false with the problem and its line.
bool read_fort61(Fort61Stations& file, imeds::LineSource& lines,
                 const std::vector<TableStation>& stations, imeds::Seconds cold_start);

imeds::SeriesStatus next_fort61_station(Fort61Stations& file, imeds::StationSeries& out);

}  // namespace tolvane::import::detail
