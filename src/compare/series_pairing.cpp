/*
 * Turns an observed and a model series into pairs of values at the same time. order_by_time has to
 * run on the model first, because pair_series finds its place there by binary search and takes
 * neighbouring records as the ends of an interval. One index into the model moves forward with the
 * observations, so ordered input is walked about once.
 */
#include "series_pairing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tolvane::compare {

namespace {

// Leaves the first record of each time of a series in time order.
std::uint64_t drop_repeated_times(imeds::StationSeries& series) {
  std::vector<Seconds>& times = series.times;
  std::vector<double>& values = series.values;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    // Comparing with the last record kept is enough because equal times are adjacent by now. kept
    // never passes i, so nothing unread is overwritten.
    if (kept > 0 && times[i] == times[kept - 1]) continue;
    times[kept] = times[i];
    values[kept] = values[i];
    ++kept;
  }
  const std::uint64_t dropped = times.size() - kept;
  times.resize(kept);
  values.resize(kept);
  return dropped;
}

}  // namespace

std::uint64_t order_by_time(imeds::StationSeries& series) {
  if (std::is_sorted(series.times.begin(), series.times.end())) {
    return drop_repeated_times(series);
  }
  std::vector<std::size_t> order(series.times.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so records of one time stay in file order and the first of them survives. Times 20,
  // 10, 20 give the order 1, 0, 2, then 10, 20, 20, and one record is dropped.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return series.times[a] < series.times[b]; });
  std::vector<Seconds> times(order.size());
  std::vector<double> values(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    times[i] = series.times[order[i]];
    values[i] = series.values[order[i]];
  }
  series.times = std::move(times);
  series.values = std::move(values);
  return drop_repeated_times(series);
}

double interpolate(Seconds t0, double m0, Seconds t1, double m1, Seconds t) {
  // t0 and t1 must differ. From 1.0 at 0 s to 2.0 at 600 s, t = 150 gives 1 + 1 * 0.25 = 1.25.
  return m0 + (m1 - m0) * (static_cast<double>(t - t0) / static_cast<double>(t1 - t0));
}

void pair_series(const imeds::StationSeries& observed, const imeds::StationSeries& model,
                 Seconds max_gap, const CompareOptions& options, StationPairs& out) {
  out.n_observed = 0;
  out.fill_observed = 0;
  out.pairs.observed.clear();
  out.pairs.model.clear();
  out.pairs.times.clear();
  out.pairs.follows_pair.clear();
  const std::size_t most = observed.times.size();
  out.pairs.observed.reserve(most);
  out.pairs.model.reserve(most);
  out.pairs.times.reserve(most);
  out.pairs.follows_pair.reserve(most);
  const std::vector<Seconds>& times = model.times;
  const std::vector<double>& values = model.values;
  bool previous_paired = false;
  // Search onwards from the last place.
  std::size_t at = 0;
  for (std::size_t i = 0; i < observed.times.size(); ++i) {
    const Seconds t = observed.times[i];
    if ((options.start && t < *options.start) || (options.end && t > *options.end)) continue;
    const double o = observed.values[i];
    bool paired = false;
    if (imeds::is_fill_value(options.fills, o)) {
      ++out.fill_observed;
    } else if (std::isfinite(o)) {
      ++out.n_observed;
      // The place found is valid only while the record before it is earlier than t. An observation
      // that goes back in time starts the search again.
      if (at > 0 && times[at - 1] >= t) at = 0;
      // Usually the next model record or one of the few after it.
      for (int look = 0; look < 4 && at < times.size() && times[at] < t; ++look) ++at;
      if (at < times.size() && times[at] < t) {
        const auto from = times.begin() + static_cast<std::ptrdiff_t>(at);
        at = static_cast<std::size_t>(std::lower_bound(from, times.end(), t) - times.begin());
      }
      double m = std::numeric_limits<double>::quiet_NaN();
      // From here `at` is the first model record not before t, or the end. Before the first record
      // or after the last there is no interval, so m stays NaN and nothing is extrapolated.
      if (at < times.size() && times[at] == t) {
        m = values[at];
      } else if (at > 0 && at < times.size() && times[at] - times[at - 1] <= max_gap &&
                 std::isfinite(values[at - 1]) && std::isfinite(values[at])) {
        m = interpolate(times[at - 1], values[at - 1], times[at], values[at], t);
      }
      if (std::isfinite(m)) {
        out.pairs.observed.push_back(o);
        out.pairs.model.push_back(m);
        out.pairs.times.push_back(t);
        out.pairs.follows_pair.push_back(previous_paired ? 1 : 0);
        paired = true;
      }
    }
    // A fill value, a non-finite value or an observation without a model value clears this, so the
    // next pair gets follows_pair 0 and longest_run in statistics.cpp does not count across the
    // gap.
    previous_paired = paired;
  }
}

}  // namespace tolvane::compare
