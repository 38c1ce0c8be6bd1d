// The skill of a model's water levels beyond the series statistics: its high
// and low waters against the observed ones, and the worst-case outliers, the
// pairs far off on the wrong side of the astronomical tide.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "extrema.h"

namespace tolvane::tides {

// Within this of the observed time an extremum is on time.
inline constexpr Seconds EXTREMA_ON_TIME = 1800;
inline constexpr double EXTREMA_TIME_PASS_PERCENT = 90;
inline constexpr double WOF_PASS_PERCENT = 0.5;

// One kind of extremum (high or low waters) of one station or of several:
// how many each side has, and the errors of the matched pairs, model minus
// observed, in the order of the matches. Stations pool by adding.
struct ExtremaErrors {
  std::uint64_t observed = 0;
  std::uint64_t model = 0;
  std::vector<double> amplitude;
  std::vector<Seconds> time;
};

ExtremaErrors extrema_errors(const std::vector<Extremum>& observed,
                             const std::vector<Extremum>& model);
void pool_extrema_errors(ExtremaErrors& all, const ExtremaErrors& station);

// What cannot be computed (no match; amplitude_cf without a tolerance) is
// left out. Times in hours.
struct ExtremaSkill {
  std::uint64_t observed = 0;
  std::uint64_t model = 0;
  std::uint64_t matched = 0;
  std::uint64_t unmatched_observed = 0;
  std::uint64_t unmatched_model = 0;
  std::optional<double> amplitude_bias, amplitude_rmse, amplitude_cf;  // cf: |e| <= X, in %
  std::optional<double> time_mean, time_rmse, time_cf;  // cf: |e| <= EXTREMA_ON_TIME, in %
  std::optional<bool> time_pass;                        // time_cf >= EXTREMA_TIME_PASS_PERCENT
};

ExtremaSkill extrema_skill(const ExtremaErrors& errors, std::optional<double> tolerance);

// Pairs whose error is beyond twice the tolerance with the observation and
// the model on opposite sides of the tide (a value equal to it is on
// neither), out of all pairs. Stations pool by adding.
struct OutlierCount {
  std::uint64_t outliers = 0;
  std::uint64_t n = 0;
};

// The three lists pair by pair, all finite.
OutlierCount count_worst_case_outliers(const std::vector<double>& observed,
                                       const std::vector<double>& model,
                                       const std::vector<double>& tide, double tolerance);

// In %; none without pairs.
std::optional<double> worst_case_outlier_frequency(const OutlierCount& count);

}  // namespace tolvane::tides
