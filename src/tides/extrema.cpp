#include "extrema.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tolvane::tides {
namespace {

// Marks off each i whose value does not beat every value among the w before
// it (in the order `at` walks), in one pass: `best` holds, in order, the
// indices of the window that no later one beats or equals, so its front is
// the window's best value.
template <typename Beats, typename At>
void keep_beating_preceding(std::size_t n, std::size_t w, Beats beats, At at,
                            std::vector<unsigned char>& kept, std::vector<std::size_t>& best) {
  best.clear();
  std::size_t front = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (front < best.size() && best[front] + w < i) ++front;
    const double x = at(i);
    if (front < best.size() && !beats(x, at(best[front]))) kept[i] = 0;
    while (best.size() > front && !beats(at(best.back()), x)) best.pop_back();
    best.push_back(i);
  }
}

// The indices 0 < i < n - 1 whose value beats every other within w of it.
template <typename Beats>
std::vector<std::size_t> strict_extremes(const std::vector<double>& x, std::size_t w, Beats beats,
                                         std::vector<unsigned char>& kept,
                                         std::vector<std::size_t>& best) {
  const std::size_t n = x.size();
  kept.assign(n, 1);
  keep_beating_preceding(
      n, w, beats, [&x](std::size_t i) { return x[i]; }, kept, best);
  // The same walk from the end: the values after each one.
  std::vector<unsigned char> kept_from_end(n, 1);
  keep_beating_preceding(
      n, w, beats, [&x, n](std::size_t i) { return x[n - 1 - i]; }, kept_from_end, best);
  std::vector<std::size_t> out;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (kept[i] != 0 && kept_from_end[n - 1 - i] != 0) out.push_back(i);
  }
  return out;
}

}  // namespace

std::size_t extrema_window(const std::vector<Seconds>& times, double separation_hours) {
  const std::size_t n = times.size();
  if (n < 2) return 1;
  std::vector<Seconds> steps(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) steps[i] = times[i + 1] - times[i];
  // The median: the middle step, or the mean of the two middle ones. Twice
  // it is a whole number of seconds, so w = floor(2 S / (a + b)) comes from
  // one division.
  const std::size_t half = steps.size() / 2;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(half), steps.end());
  const Seconds upper = steps[half];
  Seconds twice_median = 2 * upper;
  if (steps.size() % 2 == 0) {
    const Seconds lower =
        *std::max_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(half));
    twice_median = lower + upper;
  }
  const double ratio = 2 * separation_hours * 3600 / static_cast<double>(twice_median);
  if (!(ratio < static_cast<double>(n))) return n;  // also a zero median step
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(ratio)));
}

SeriesExtrema find_extrema(const std::vector<Seconds>& times, const std::vector<double>& values,
                           double separation_hours) {
  SeriesExtrema out;
  if (values.size() < 3) return out;
  const std::size_t w = extrema_window(times, separation_hours);
  std::vector<unsigned char> kept;
  std::vector<std::size_t> best;
  const auto greater = [](double a, double b) { return a > b; };
  const auto less = [](double a, double b) { return a < b; };
  for (const std::size_t i : strict_extremes(values, w, greater, kept, best)) {
    out.highs.push_back(Extremum{times[i], values[i]});
  }
  for (const std::size_t i : strict_extremes(values, w, less, kept, best)) {
    out.lows.push_back(Extremum{times[i], values[i]});
  }
  return out;
}

std::vector<ExtremumMatch> match_extrema(const std::vector<Extremum>& observed,
                                         const std::vector<Extremum>& model) {
  std::vector<ExtremumMatch> matches;
  std::vector<unsigned char> taken(observed.size(), 0);
  std::size_t first = 0;  // the first observed extremum not too early for this model one
  for (std::size_t m = 0; m < model.size(); ++m) {
    const Seconds t = model[m].time;
    while (first < observed.size() && observed[first].time < t - EXTREMA_MATCH_WITHIN) ++first;
    std::size_t nearest = observed.size();
    Seconds nearest_distance = 0;
    for (std::size_t o = first; o < observed.size() && observed[o].time <= t + EXTREMA_MATCH_WITHIN;
         ++o) {
      if (taken[o] != 0) continue;
      const Seconds distance = observed[o].time > t ? observed[o].time - t : t - observed[o].time;
      // Strictly nearer: on a tie the earlier one, met first, stays.
      if (nearest == observed.size() || distance < nearest_distance) {
        nearest = o;
        nearest_distance = distance;
      }
    }
    if (nearest == observed.size()) continue;
    taken[nearest] = 1;
    matches.push_back(ExtremumMatch{nearest, m});
  }
  return matches;
}

}  // namespace tolvane::tides
