// The predicted tide and the residual as IMEDS files in the converter's
// layout: its three header lines (with the analysed file's label, site and
// datum, times in UTC), a station line per station and the data lines.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "tides_run.h"

namespace tolvane::tides_program {

// The tide of every station with constants at from, from + step, ... to.
void write_predicted_tide(std::ostream& out, const std::vector<FileTides>& files,
                          std::int64_t from, std::int64_t to, std::int64_t step,
                          unsigned threads);

// Each usable record's value minus the tide at its time. The tides of a
// few stations at a time are computed in parallel, then written in order.
void write_residual(std::ostream& out, const std::vector<FileTides>& files, unsigned threads);

}  // namespace tolvane::tides_program
