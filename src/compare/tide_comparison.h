// The tides of one station's pairs, and their pooling over stations.
#pragma once

#include "../tides/harmonic_analysis.h"
#include "compare.h"
#include "pooled_pairs.h"

namespace tolvane::compare {

// What the stations leave for the pooled figures.
struct TidePool {
  PooledPairs residuals;
  std::uint64_t n_observed = 0;
  Seconds longest_positive = 0;  // of the residuals' outlier runs
  Seconds longest_negative = 0;
  tides::OutlierCount outliers;
  tides::ExtremaTally high;
  tides::ExtremaTally low;
};

// One constituent of the observed analysis against the model's of the same
// name (null: none).
ConstituentDifference constituent_difference(const tides::ConstituentFit& observed,
                                             const tides::ConstituentFit* model,
                                             const TideOptions& options);

// Both series analysed on the pairs (the observed one at `latitude`, the
// constituents chosen from it), the residuals, the WOF, the extrema and
// their matches; the residuals kept at every `chart_every`-th pair (0:
// none). False when the residuals cannot be kept for the pooled figures
// (pool.residuals.problem says why).
bool compare_tides(const Pairs& pairs, std::uint64_t n_observed, double latitude,
                   Seconds usual_step, const CompareOptions& options, std::size_t chart_every,
                   TidePool& pool, StationTides& out);

// False when the pooled residuals cannot be read back.
bool pooled_tides(TidePool& pool, const CompareOptions& options, PooledTides& out);

}  // namespace tolvane::compare
