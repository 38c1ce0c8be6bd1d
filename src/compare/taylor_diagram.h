// The Taylor diagram of a comparison: each station at radius σm / σo and
// angle arccos r, so that its distance from the observations' point (1, 0)
// is the centred RMS error over σo. Drawn as inline SVG.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

struct TaylorPoint {
  double x = 0;  // (σm / σo) r
  double y = 0;  // (σm / σo) √(1 − r²)
};

// None when the station has no r (no pairs, or no spread on either side).
std::optional<TaylorPoint> taylor_point(const Statistics& statistics);

// An SVG element with the stations of `stations` numbered from 1 in their
// order, each with its identifier as its title (escaped).
std::string taylor_svg(const std::vector<StationResult>& stations);

}  // namespace tolvane::compare
