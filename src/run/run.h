// The conversion run: prompt for a station list, read it into the station
// table, create the three output files and convert every station's data file
// into one data line per record and file.
#pragma once

namespace tolvane {

// Runs every statement in order; returns only when the run completed.
void conversion_run();

}  // namespace tolvane
