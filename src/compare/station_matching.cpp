/*
 * Pairs stations by distance with a greedy choice: it lists all observed and model combinations
 * within the limit, sorts them by distance, and takes each one whose two stations are still free.
 * Time grows with the product of the list lengths, memory with the number of combinations within
 * the limit.
 */
#include "station_matching.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tolvane::compare {

double great_circle_km(const StationPlace& a, const StationPlace& b) {
  constexpr double RADIANS = 3.14159265358979323846 / 180;
  const double phi1 = a.latitude * RADIANS;
  const double phi2 = b.latitude * RADIANS;
  const double half_dphi = (phi2 - phi1) / 2;
  const double half_dlambda = (b.longitude - a.longitude) * RADIANS / 2;
  // The haversine form, which stays precise for points close together. One degree of latitude
  // comes to about 111.2 km.
  const double h = std::sin(half_dphi) * std::sin(half_dphi) + std::cos(phi1) * std::cos(phi2) *
                                                                   std::sin(half_dlambda) *
                                                                   std::sin(half_dlambda);
  // Rounding may take h past 1 for antipodes; NaN stays NaN.
  return 2 * EARTH_RADIUS_KM * std::asin(std::sqrt(h > 1 ? 1.0 : h));
}

std::vector<DistanceMatch> match_by_distance(const std::vector<StationPlace>& observed,
                                             const std::vector<StationPlace>& model,
                                             double within_km) {
  std::vector<DistanceMatch> candidates;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    for (std::size_t j = 0; j < model.size(); ++j) {
      const double km = great_circle_km(observed[i], model[j]);
      // A NaN distance fails this test, so places without coordinates find no partner and the sort
      // sees no NaN.
      if (km <= within_km) candidates.push_back(DistanceMatch{i, j, km});
    }
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const DistanceMatch& a, const DistanceMatch& b) {
              // The indices settle equal distances, so the result does not depend on how std::sort
              // treats ties.
              return std::tie(a.km, a.observed, a.model) < std::tie(b.km, b.observed, b.model);
            });
  std::vector<bool> observed_taken(observed.size()), model_taken(model.size());
  std::vector<DistanceMatch> matches;
  for (const DistanceMatch& c : candidates) {
    // With A-X at 1 km, A-Y at 2 and B-X at 3, A-X is taken and the other two are dropped, even if
    // B then stays alone.
    if (observed_taken[c.observed] || model_taken[c.model]) continue;
    observed_taken[c.observed] = true;
    model_taken[c.model] = true;
    matches.push_back(c);
  }
  return matches;
}

}  // namespace tolvane::compare
