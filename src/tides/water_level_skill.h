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
// how many each side has, and the sums the statistics of the matched pairs'
// errors (model minus observed) need. Stations pool by adding, so memory
// does not grow with the pairs.
struct ExtremaTally {
  std::uint64_t observed = 0;
  std::uint64_t model = 0;
  std::uint64_t matched = 0;
  // 64 bits of mantissa: a pooled million errors keep their digits.
  long double amplitude_sum = 0;
  long double amplitude_squares = 0;
  bool with_tolerance = false;
  std::uint64_t amplitude_central = 0;  // |e| <= X
  // Whole seconds, at most three hours each: exact.
  std::int64_t time_sum = 0;
  std::int64_t time_squares = 0;
  std::uint64_t on_time = 0;  // |e| <= EXTREMA_ON_TIME
};

// Matches the model's extrema of one kind with the observed ones and adds
// the errors; X (if given) for the amplitudes' central frequency.
ExtremaTally tally_extrema(const std::vector<Extremum>& observed,
                           const std::vector<Extremum>& model, std::optional<double> tolerance);
void add_extrema_error(ExtremaTally& tally, double amplitude, Seconds time,
                       std::optional<double> tolerance);
void add_extrema_tally(ExtremaTally& all, const ExtremaTally& station);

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

ExtremaSkill extrema_skill(const ExtremaTally& tally);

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
