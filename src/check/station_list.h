// The stations a conversion of a station list writes, and how many records
// each gets: the list and its data files read with the converter's own
// free-format reader, statement by statement as the conversion reads them,
// with the data files' names taken from the list's directory.
#pragma once

#include <string>
#include <vector>

#include "check.h"

namespace tolvane::check {

// Every station of the list, and the count of each one whose data file the
// conversion reads. Where the conversion stops at a station (a data file
// missing, a value that does not suit, data ending early), that station
// holds the converter's diagnostic, and it and the stations after it have
// no count. False when it stops within the list itself, before any station:
// the converter's own diagnostic for it is on standard error, and `problem`
// says what that means here.
bool read_expected_stations(const std::string& list_path, std::vector<ExpectedStation>& stations,
                            std::string& problem);

}  // namespace tolvane::check
