// The statistics of a set of pairs (population forms: divided by n), the
// quantiles and the skill criteria. Sums are compensated and spreads taken
// about the means in a second pass, so that series offset by 10^6 and
// millions of pairs long keep their digits.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "../imeds/civil_time.h"

namespace tolvane::compare {

// Observations and the model's values at their times, pair by pair. The
// pooled pairs of all stations keep only the values.
struct Pairs {
  std::vector<double> observed;
  std::vector<double> model;
  std::vector<imeds::Seconds> times;
  // The observed record before this one (within the time window) was paired
  // too: a run of large errors goes on only across such pairs.
  std::vector<unsigned char> follows_pair;

  std::size_t size() const { return observed.size(); }
};

// p = 0.01 ... 0.99.
inline constexpr int QUANTILE_COUNT = 99;
double quantile_probability(int k);

struct Statistics {
  std::uint64_t n = 0;
  std::uint64_t n_observed = 0;
  std::optional<double> coverage, mean_obs, mean_model, bias, mae, rmse, crmse, std_obs, std_model,
      r, si, nse, d, slope, intercept;
  // Quantiles of the observed and model values (empty without pairs).
  std::vector<double> quantiles_observed, quantiles_model;
  // Skill criteria, with a tolerance and pairs.
  std::optional<double> cf, pof, nof;
  std::optional<imeds::Seconds> mdpo, mdno;
  std::optional<bool> pass;
};

// Everything but the quantiles and the skill criteria.
Statistics pair_statistics(const Pairs& pairs, std::uint64_t n_observed);

// Linear interpolation between order statistics at h = (n - 1) p, for each p
// of quantile_probability; the values must be finite.
std::vector<double> quantiles(const std::vector<double>& values);

// The quantiles of both sides.
void add_quantiles(Statistics& statistics, const Pairs& pairs);

struct PooledPairs;

// Everything but the skill durations and the verdict, for all stations'
// pairs as `pooled` keeps them (cf, pof and nof with a tolerance); false
// when they cannot be read back, with pooled.problem set.
bool pooled_statistics(PooledPairs& pooled, std::uint64_t n_observed,
                       std::optional<double> tolerance, Statistics& statistics);

// cf, pof and nof: the percentages of pairs with |e| <= X, e >= 2X, e <= -2X.
void add_skill_counts(Statistics& statistics, const Pairs& pairs, double tolerance);

// mdpo and mdno: the longest runs of e >= 2X and e <= -2X, a run lasting from
// its first pair's time to its last one's plus `usual_step`.
void add_skill_durations(Statistics& statistics, const Pairs& pairs, double tolerance,
                         imeds::Seconds usual_step);

// pass: cf >= 90, pof <= 1, nof <= 1 and both durations <= max_duration.
void judge_skill(Statistics& statistics, imeds::Seconds max_duration);

}  // namespace tolvane::compare
