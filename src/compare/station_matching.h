// Stations of the two files left unpaired by identifier, paired by distance:
// each with the nearest one within a distance, nearest pairs first.
#pragma once

#include <cstddef>
#include <vector>

namespace tolvane::compare {

inline constexpr double EARTH_RADIUS_KM = 6371;

struct StationPlace {
  double latitude = 0;  // degrees
  double longitude = 0;
};

// Great-circle distance on a sphere of radius EARTH_RADIUS_KM; NaN when a
// coordinate is not finite.
double great_circle_km(const StationPlace& a, const StationPlace& b);

struct DistanceMatch {
  std::size_t observed = 0;  // indices into the lists given
  std::size_t model = 0;
  double km = 0;
};

// Pairs at most `within_km` apart, the nearest first (ties in list order);
// each station is in one pair at most.
std::vector<DistanceMatch> match_by_distance(const std::vector<StationPlace>& observed,
                                             const std::vector<StationPlace>& model,
                                             double within_km);

}  // namespace tolvane::compare
