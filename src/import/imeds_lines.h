// The lines of an IMEDS file as the converter writes them: header lines and
// station lines as its free-format writer lays them out, data lines by its
// own fixed-layout code, so that the same values give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../output/data_line.h"
#include "reading.h"

namespace tolvane::import {

// The three header lines of the variable's file, CR LF each.
std::string imeds_header(Variable variable, std::string_view site, std::string_view datum);

// A blank, the identifier, and latitude and longitude in the 25-column
// general form, each after a blank; CR LF.
std::string imeds_station_line(std::string_view identifier, double latitude, double longitude);

// The date of the data line made last: a station's lines change date once
// a day at most.
struct DateCache {
  Seconds day = INT64_MIN;  // days since 1970; none yet
  int32_t date[3] = {0, 0, 0};
};

// A data line of DATA_LINE_LENGTH bytes at `line`, CR LF included.
void imeds_data_line(char* line, Seconds time, double value, DateCache& cache);

// "hs_NDBC_none.IMEDS".
std::string imeds_file_name(Variable variable, std::string_view site, std::string_view datum);

}  // namespace tolvane::import
