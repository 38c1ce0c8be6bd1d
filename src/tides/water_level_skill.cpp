#include "water_level_skill.h"

#include <cmath>

namespace tolvane::tides {
namespace {

double as_double(std::uint64_t count) { return static_cast<double>(count); }

}  // namespace

ExtremaErrors extrema_errors(const std::vector<Extremum>& observed,
                             const std::vector<Extremum>& model) {
  ExtremaErrors out;
  out.observed = observed.size();
  out.model = model.size();
  for (const ExtremumMatch& match : match_extrema(observed, model)) {
    out.amplitude.push_back(model[match.model].value - observed[match.observed].value);
    out.time.push_back(model[match.model].time - observed[match.observed].time);
  }
  return out;
}

void pool_extrema_errors(ExtremaErrors& all, const ExtremaErrors& station) {
  all.observed += station.observed;
  all.model += station.model;
  all.amplitude.insert(all.amplitude.end(), station.amplitude.begin(), station.amplitude.end());
  all.time.insert(all.time.end(), station.time.begin(), station.time.end());
}

ExtremaSkill extrema_skill(const ExtremaErrors& errors, std::optional<double> tolerance) {
  ExtremaSkill s;
  s.observed = errors.observed;
  s.model = errors.model;
  s.matched = errors.amplitude.size();
  s.unmatched_observed = s.observed - s.matched;
  s.unmatched_model = s.model - s.matched;
  if (s.matched == 0) return s;
  const double n = as_double(s.matched);

  // The amplitude errors' sums carry 64 bits: a pooled list of a million
  // keeps its digits. The time errors are whole seconds, at most three
  // hours: their sums are exact.
  long double sum = 0, sum_squares = 0;
  std::uint64_t central = 0;
  for (const double e : errors.amplitude) {
    sum += e;
    sum_squares += static_cast<long double>(e) * e;
    if (tolerance && std::fabs(e) <= *tolerance) ++central;
  }
  s.amplitude_bias = static_cast<double>(sum / static_cast<long double>(n));
  s.amplitude_rmse = std::sqrt(static_cast<double>(sum_squares / static_cast<long double>(n)));
  if (tolerance) s.amplitude_cf = 100 * as_double(central) / n;

  std::int64_t time_sum = 0, time_squares = 0;
  std::uint64_t on_time = 0;
  for (const Seconds e : errors.time) {
    time_sum += e;
    time_squares += e * e;
    if (e <= EXTREMA_ON_TIME && e >= -EXTREMA_ON_TIME) ++on_time;
  }
  s.time_mean = static_cast<double>(time_sum) / (3600 * n);
  s.time_rmse = std::sqrt(static_cast<double>(time_squares) / n) / 3600;
  s.time_cf = 100 * as_double(on_time) / n;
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
