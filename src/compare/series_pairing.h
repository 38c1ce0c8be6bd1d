// Each observation paired with the model's value at its time: the model's
// record at that time, or the line between the two records around it when
// both are finite and close enough.
#pragma once

#include <cstdint>
#include <vector>

#include "../imeds/station_series.h"
#include "compare.h"

namespace tolvane::compare {

struct StationPairs {
  Pairs pairs;
  // Finite observations within the time window that are not fill values,
  // and the fill values there.
  std::uint64_t n_observed = 0;
  std::uint64_t fill_observed = 0;
};

// Puts a series in time order, as pairing and the peak search need, so that
// no result depends on the order of the file's records. Of records at one
// time the first in the file stays; the number of the others, left out, is
// returned.
std::uint64_t order_by_time(imeds::StationSeries& series);

// Pairs, in the order of `observed` (in time order once order_by_time has
// put it so), with `model` in time order; records at most `max_gap` apart are interpolated between. Observed fill
// values are counted and never paired; `model` holds NaN for its own. `out`
// is replaced (its memory reused from station to station).
void pair_series(const imeds::StationSeries& observed, const imeds::StationSeries& model,
                 Seconds max_gap, const CompareOptions& options, StationPairs& out);

// m0 + (m1 - m0) * ((t - t0) / (t1 - t0)), the form the README gives.
double interpolate(Seconds t0, double m0, Seconds t1, double m1, Seconds t);

}  // namespace tolvane::compare
