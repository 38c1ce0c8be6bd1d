// The three output files: names, header lines and the station line that
// opens each station's block in all three.
#pragma once

#include <string_view>

namespace tolvane {

// Creates (or empties) the hs, tp and watlev files in the current directory,
// each followed at once by its three header lines.
void create_output_set();

// Writes the station line (identifier, latitude, longitude) into all three.
void write_station_lines(std::string_view station_id, double latitude, double longitude);

// Closes the three files at the end of the run.
void close_output_set();

}  // namespace tolvane
