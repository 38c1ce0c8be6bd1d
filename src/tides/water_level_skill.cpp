/*
 * Reduces matched high and low waters to running sums, and the sums to skill statistics.
 * tally_extrema pairs the two lists and hands each pair's errors to add_extrema_error;
 * add_extrema_tally pools stations; extrema_skill divides by the counts last, so pooled figures
 * weigh each matched pair equally. The worst-case outliers follow the same split: a count that can
 * be added up, then a percentage.
 */
#include "water_level_skill.h"

#include <cmath>

namespace tolvane::tides {
namespace {

double as_double(std::uint64_t count) { return static_cast<double>(count); }

}  // namespace

void add_extrema_error(ExtremaTally& tally, double amplitude, Seconds time,
                       std::optional<double> tolerance) {
  ++tally.matched;
  tally.amplitude_sum += amplitude;
  tally.amplitude_squares += static_cast<long double>(amplitude) * amplitude;
  // Overwritten by each call, so one tally must take all its errors with a tolerance or all
  // without; extrema_skill divides amplitude_central by every matched pair.
  tally.with_tolerance = tolerance.has_value();
  if (tolerance && std::fabs(amplitude) <= *tolerance) ++tally.amplitude_central;
  tally.time_sum += time;
  tally.time_squares += time * time;
  if (time <= EXTREMA_ON_TIME && time >= -EXTREMA_ON_TIME) ++tally.on_time;
}

ExtremaTally tally_extrema(const std::vector<Extremum>& observed,
                           const std::vector<Extremum>& model, std::optional<double> tolerance) {
  ExtremaTally tally;
  tally.observed = observed.size();
  tally.model = model.size();
  // Set here as well because a station without a match never reaches add_extrema_error, and its
  // flag still replaces the pooled one in add_extrema_tally.
  tally.with_tolerance = tolerance.has_value();
  for (const ExtremumMatch& match : match_extrema(observed, model)) {
    add_extrema_error(tally, model[match.model].value - observed[match.observed].value,
                      model[match.model].time - observed[match.observed].time, tolerance);
  }
  return tally;
}

void add_extrema_tally(ExtremaTally& all, const ExtremaTally& station) {
  all.observed += station.observed;
  all.model += station.model;
  all.matched += station.matched;
  all.amplitude_sum += station.amplitude_sum;
  all.amplitude_squares += station.amplitude_squares;
  all.with_tolerance = station.with_tolerance;
  all.amplitude_central += station.amplitude_central;
  all.time_sum += station.time_sum;
  all.time_squares += station.time_squares;
  all.on_time += station.on_time;
}

ExtremaSkill extrema_skill(const ExtremaTally& tally) {
  ExtremaSkill s;
  s.observed = tally.observed;
  s.model = tally.model;
  s.matched = tally.matched;
  // Unsigned: matched must not exceed either count, or the difference wraps.
  s.unmatched_observed = s.observed - s.matched;
  s.unmatched_model = s.model - s.matched;
  if (s.matched == 0) return s;
  const double n = as_double(s.matched);
  const long double wide_n = n;
  s.amplitude_bias = static_cast<double>(tally.amplitude_sum / wide_n);
  s.amplitude_rmse = std::sqrt(static_cast<double>(tally.amplitude_squares / wide_n));
  if (tally.with_tolerance) s.amplitude_cf = 100 * as_double(tally.amplitude_central) / n;
  // Seconds to hours. Errors of 600, 1200 and 3600 s sum to 5400, so the mean is 5400 / (3600 * 3)
  // = 0.5 h; two of the three are on time, 66.7 %, which does not pass.
  s.time_mean = static_cast<double>(tally.time_sum) / (3600 * n);
  s.time_rmse = std::sqrt(static_cast<double>(tally.time_squares) / n) / 3600;
  s.time_cf = 100 * as_double(tally.on_time) / n;
  s.time_pass = *s.time_cf >= EXTREMA_TIME_PASS_PERCENT;
  return s;
}

OutlierCount count_worst_case_outliers(const std::vector<double>& observed,
                                       const std::vector<double>& model,
                                       const std::vector<double>& tide, double tolerance) {
  OutlierCount count;
  count.n = observed.size();
  for (std::size_t i = 0; i < observed.size(); ++i) {
    const double o = observed[i], m = model[i], t = tide[i];
    // With a tolerance of 0.15 and a tide of 1.0, an observed 0.8 and a model 1.2 lie apart and
    // differ by 0.4 > 0.3: an outlier. An observed 1.0 would not count, however far the model is.
    const bool apart = (m > t && o < t) || (m < t && o > t);
    if (apart && std::fabs(m - o) > 2 * tolerance) ++count.outliers;
  }
  return count;
}

std::optional<double> worst_case_outlier_frequency(const OutlierCount& count) {
  if (count.n == 0) return std::nullopt;
  return 100 * as_double(count.outliers) / as_double(count.n);
}

}  // namespace tolvane::tides
