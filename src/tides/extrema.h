// High and low waters of a series, and the matching of a model's with the
// observed ones.
//
// A high water is a value greater than every other value within w values on
// either side, w the minimum separation over the series' median step; a low
// water likewise with "less". The window is counted in values, so across a
// gap it reaches farther in time. Each extremum keeps its record's time and
// value: nothing is interpolated between samples.
#pragma once

#include <cstddef>
#include <vector>

#include "../imeds/civil_time.h"

namespace tolvane::tides {

using imeds::Seconds;

inline constexpr double DEFAULT_EXTREMA_SEPARATION_HOURS = 4;
// A model extremum takes an observed one at most this far from it, either way.
inline constexpr Seconds EXTREMA_MATCH_WITHIN = 3 * 3600;

struct Extremum {
  Seconds time = 0;
  double value = 0;
};

struct SeriesExtrema {
  std::vector<Extremum> highs;  // in time order
  std::vector<Extremum> lows;
};

// w: the separation (hours, positive) over the median of the steps between
// consecutive times, rounded down, at least 1 (and at most the number of
// times). The times must be increasing.
std::size_t extrema_window(const std::vector<Seconds>& times, double separation_hours);

// The extrema of finite values at increasing times; none with fewer than
// three values. The first and the last value are never extrema.
SeriesExtrema find_extrema(const std::vector<Seconds>& times, const std::vector<double>& values,
                           double separation_hours);

struct ExtremumMatch {
  std::size_t observed = 0;  // indices into the two lists
  std::size_t model = 0;
};

// The model's extrema in time order, each with the observed one nearest in
// time (the earlier on a tie) among those within EXTREMA_MATCH_WITHIN that
// no earlier model extremum took. Both lists in time order, of one kind.
std::vector<ExtremumMatch> match_extrema(const std::vector<Extremum>& observed,
                                         const std::vector<Extremum>& model);

}  // namespace tolvane::tides
