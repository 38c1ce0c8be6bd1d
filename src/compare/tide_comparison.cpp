#include "tide_comparison.h"

#include <algorithm>
#include <numeric>

namespace tolvane::compare {
namespace {

// The pairs in time order, the first in the file of those at one time: the
// extrema and the analyses read a series, not the file's order. A copy only
// where the file's order is not already that.
const Pairs& in_time_order(const Pairs& pairs, Pairs& copy) {
  const auto& t = pairs.times;
  if (std::adjacent_find(t.begin(), t.end(), std::greater_equal<Seconds>()) == t.end()) {
    return pairs;
  }
  std::vector<std::size_t> order(t.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&t](std::size_t a, std::size_t b) { return t[a] < t[b]; });
  copy = Pairs{};
  for (const std::size_t i : order) {
    if (!copy.times.empty() && copy.times.back() == t[i]) continue;
    copy.times.push_back(t[i]);
    copy.observed.push_back(pairs.observed[i]);
    copy.model.push_back(pairs.model[i]);
  }
  return copy;
}

}  // namespace

StationTides compare_tides(const Pairs& file_pairs, const CompareOptions& options, TidePool& pool) {
  Pairs sorted;
  const Pairs& pairs = in_time_order(file_pairs, sorted);
  StationTides out;
  const double separation = options.tides.extrema_separation_hours;
  out.observed_extrema = tides::find_extrema(pairs.times, pairs.observed, separation);
  out.model_extrema = tides::find_extrema(pairs.times, pairs.model, separation);
  const tides::ExtremaTally high =
      tides::tally_extrema(out.observed_extrema.highs, out.model_extrema.highs, options.tolerance);
  const tides::ExtremaTally low =
      tides::tally_extrema(out.observed_extrema.lows, out.model_extrema.lows, options.tolerance);
  out.high_water = tides::extrema_skill(high);
  out.low_water = tides::extrema_skill(low);
  tides::add_extrema_tally(pool.high, high);
  tides::add_extrema_tally(pool.low, low);
  return out;
}

PooledTides pooled_tides(const TidePool& pool) {
  PooledTides out;
  out.high_water = tides::extrema_skill(pool.high);
  out.low_water = tides::extrema_skill(pool.low);
  return out;
}

}  // namespace tolvane::compare
