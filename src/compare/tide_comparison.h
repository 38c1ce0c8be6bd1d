// The tides of one station's pairs, and their pooling over stations.
#pragma once

#include "compare.h"

namespace tolvane::compare {

// What the stations leave for the pooled figures.
struct TidePool {
  tides::ExtremaTally high;
  tides::ExtremaTally low;
};

// The extrema of each side of `pairs` and their matches, added to `pool`.
StationTides compare_tides(const Pairs& pairs, const CompareOptions& options, TidePool& pool);

PooledTides pooled_tides(const TidePool& pool);

}  // namespace tolvane::compare
