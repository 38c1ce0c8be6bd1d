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
  std::uint64_t n_observed = 0;  // finite observations within the time window
};

// Puts a model series in time order (records at one time keep file order),
// as pairing and the peak search need.
void sort_by_time(imeds::StationSeries& series);

// Pairs, in the observed file's order, with `model` in time order; records
// at most `max_gap` apart are interpolated between. `out` is replaced (its
// memory reused from station to station).
void pair_series(const imeds::StationSeries& observed, const imeds::StationSeries& model,
                 Seconds max_gap, const CompareOptions& options, StationPairs& out);

// m0 + (m1 - m0) * ((t - t0) / (t1 - t0)), the form the README gives.
double interpolate(Seconds t0, double m0, Seconds t1, double m1, Seconds t);

}  // namespace tolvane::compare
