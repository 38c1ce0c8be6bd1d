#include "statistics.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

#include "compensated_sum.h"
#include "pooled_pairs.h"
#include "rank_selection.h"

namespace tolvane::compare {
namespace {

using detail::CompensatedSum;

double as_double(std::uint64_t count) { return static_cast<double>(count); }

// The longest run of pairs meeting `in_run`, in seconds.
template <typename InRun>
imeds::Seconds longest_run(const Pairs& pairs, imeds::Seconds usual_step, InRun in_run) {
  // A run lasts from its first pair to its last plus one usual step, so a lone pair counts as one
  // step. Pairs at 0, 360 and 720 s with a step of 360 last 1080 s.
  imeds::Seconds longest = 0;
  bool running = false;
  imeds::Seconds first = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const bool in = in_run(pairs.model[i] - pairs.observed[i]);
    // A pair that does not directly follow another starts a new run, so a gap in the data is never
    // counted as part of one.
    if (in && (!running || pairs.follows_pair[i] == 0)) first = pairs.times[i];
    running = in;
    if (in) longest = std::max(longest, pairs.times[i] - first + usual_step);
  }
  return longest;
}

// The mean a spread is taken about is itself known only to about one unit in
// its last place, so deviations that small are all a flat series leaves: a
// sum of squares whose root mean is within a few such units of the data's
// magnitude is no spread, and counts as zero.
constexpr double SPREAD_RESOLUTION = 4 * DBL_EPSILON;

double resolved_squares(const CompensatedSum& squares, double n, double magnitude) {
  const double sum = squares.value();
  return std::sqrt(sum / n) <= SPREAD_RESOLUTION * std::fabs(magnitude) ? 0 : sum;
}

// The ranks the quantiles read: floor(h) and, between two order
// statistics, the one above.
std::vector<RankWanted> quantile_ranks(std::uint64_t count) {
  std::vector<RankWanted> ranks;
  // The count must be at least 1, or the unsigned subtraction would wrap; quantiles_of returns
  // before this for an empty set.
  const double last = as_double(count - 1);
  for (int k = 0; k < QUANTILE_COUNT; ++k) {
    // With 11 values and p = 0.25, h is 10 * 0.25 = 2.5, so ranks 2 and 3, counted from 0, go to
    // slots 48 and 49.
    const double h = last * quantile_probability(k);
    const auto below = static_cast<std::uint64_t>(std::floor(h));
    const auto slot = static_cast<std::size_t>(2 * k);
    ranks.push_back(RankWanted{below, slot});
    // The limit keeps the upper rank inside the set: with one value both ranks are 0.
    ranks.push_back(RankWanted{std::min(below + 1, count - 1), slot + 1});
  }
  return ranks;
}

// Linear interpolation between the order statistics found for each p.
std::vector<double> interpolate_quantiles(std::uint64_t count, const std::vector<double>& at) {
  std::vector<double> out;
  const double last = as_double(count - 1);
  out.reserve(QUANTILE_COUNT);
  for (int k = 0; k < QUANTILE_COUNT; ++k) {
    const double h = last * quantile_probability(k);
    const double fraction = h - std::floor(h);
    const double below = at[static_cast<std::size_t>(2 * k)];
    const double above = at[static_cast<std::size_t>(2 * k + 1)];
    // The slots match those of quantile_ranks. At h = 2.5, order statistics 4 and 6 give 5. A
    // whole h returns the lower one as it is, which also avoids 0 times infinity if the difference
    // overflows.
    out.push_back(fraction == 0 ? below : below + fraction * (above - below));
  }
  return out;
}

// A station's values are in memory already: gathering them all again costs
// one copy at most.
SelectionLimits station_limits(std::size_t count) { return SelectionLimits{1024, count}; }

// Quantiles of a set that `source` reads, `count` numbers in [low, high].
template <typename Source>
bool quantiles_of(const Source& source, double low, double high, std::uint64_t count,
                  const SelectionLimits& limits, std::vector<double>& out) {
  out.clear();
  // An empty set is a success with no quantiles; a failed reading also leaves `out` empty but
  // returns false.
  if (count == 0) return true;
  std::vector<double> at(2 * QUANTILE_COUNT);
  if (!values_at_ranks(source, low, high, count, quantile_ranks(count), at, limits)) {
    return false;
  }
  out = interpolate_quantiles(count, at);
  return true;
}

// The statistics of pairs read in blocks: `blocks(visit)` calls
// visit(observed, model, count) for each block and returns false when they
// cannot be read. Two readings: the means, then the spreads about them.
// Pairs within the tolerance and beyond twice it, either way.
struct SkillTally {
  // The counts need not add up to all pairs. With a tolerance of 0.15, an error of 0.2 is in none
  // of them, while 0.15 is central and 0.3 positive, as the bounds are included.
  std::uint64_t central = 0, positive = 0, negative = 0;

  void add(double e, double x) {
    if (std::fabs(e) <= x) ++central;
    if (e >= 2 * x) ++positive;
    if (e <= -2 * x) ++negative;
  }
  void set(Statistics& s, std::uint64_t count) const {
    // The count must not be zero; both callers return earlier when there are no pairs.
    const double n = as_double(count);
    s.cf = 100 * as_double(central) / n;
    s.pof = 100 * as_double(positive) / n;
    s.nof = 100 * as_double(negative) / n;
  }
};

// The skill counts too with a tolerance, in the first reading.
template <typename Blocks>
bool statistics_of(const Blocks& blocks, std::uint64_t count, std::uint64_t n_observed,
                   std::optional<double> tolerance, Statistics& s) {
  s = Statistics{};
  s.n = count;
  s.n_observed = n_observed;
  if (n_observed > 0) s.coverage = as_double(s.n) / as_double(n_observed);
  if (s.n == 0) return true;
  const double n = as_double(s.n);

  CompensatedSum sum_o, sum_m, sum_e, sum_abs_e, sum_e2;
  SkillTally skill;
  const double x = tolerance.value_or(0);
  bool read = blocks([&](const double* obs, const double* mod, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const double e = mod[i] - obs[i];
      sum_o.add(obs[i]);
      sum_m.add(mod[i]);
      sum_e.add(e);
      sum_abs_e.add(std::fabs(e));
      sum_e2.add(e * e);
      if (tolerance) skill.add(e, x);
    }
  });
  if (!read) return false;
  if (tolerance) skill.set(s, count);
  const double mean_o = sum_o.value() / n;
  const double mean_m = sum_m.value() / n;
  const double bias = sum_e.value() / n;
  s.mean_obs = mean_o;
  s.mean_model = mean_m;
  s.bias = bias;
  s.mae = sum_abs_e.value() / n;
  s.rmse = std::sqrt(sum_e2.value() / n);

  CompensatedSum oo, mm, om, centred_e2, agreement;
  read = blocks([&](const double* obs, const double* mod, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      const double o = obs[i] - mean_o;
      const double m = mod[i] - mean_m;
      const double c = (mod[i] - obs[i]) - bias;
      const double a = std::fabs(mod[i] - mean_o) + std::fabs(o);
      oo.add(o * o);
      mm.add(m * m);
      om.add(o * m);
      centred_e2.add(c * c);
      agreement.add(a * a);
    }
  });
  if (!read) return false;
  const double spread_o = resolved_squares(oo, n, mean_o);
  const double spread_m = resolved_squares(mm, n, mean_m);
  const double spread_e = resolved_squares(centred_e2, n, bias);
  const double spread_a =
      resolved_squares(agreement, n, std::max(std::fabs(mean_o), std::fabs(mean_m)));
  // Without a spread on one side, the co-spread is the same noise.
  const double co_spread = spread_o > 0 && spread_m > 0 ? om.value() : 0;
  const double crmse = std::sqrt(spread_e / n);
  s.crmse = crmse;
  s.std_obs = std::sqrt(spread_o / n);
  s.std_model = std::sqrt(spread_m / n);
  if (mean_o > 0) s.si = crmse / mean_o;
  if (spread_o > 0 && spread_m > 0) s.r = co_spread / std::sqrt(spread_o * spread_m);
  if (spread_o > 0) {
    s.nse = 1 - sum_e2.value() / spread_o;
    s.slope = co_spread / spread_o;
    s.intercept = mean_m - *s.slope * mean_o;
  }
  if (spread_a > 0) s.d = 1 - sum_e2.value() / spread_a;
  return true;
}

// A station's pairs as one block.
auto station_blocks(const Pairs& pairs) {
  // Holds a reference, so the pairs must outlive the returned function. Nothing is read from a
  // file, so it cannot fail.
  return [&pairs](auto visit) {
    visit(pairs.observed.data(), pairs.model.data(), pairs.size());
    return true;
  };
}

// The least and greatest of some numbers.
std::pair<double, double> value_range(const std::vector<double>& values) {
  // The range 0 to 0 of an empty set goes unused, because quantiles_of stops at a count of 0.
  double low = values.empty() ? 0 : values[0];
  double high = low;
  for (const double value : values) {
    // Not std::min: its reference keeps the two in memory, a store a number.
    low = value < low ? value : low;
    high = value > high ? value : high;
  }
  return {low, high};
}

}  // namespace

// k counts from 0, so k = 0 is the 1st percentile and k = 49 the median.
double quantile_probability(int k) { return static_cast<double>(k + 1) / 100.0; }

std::vector<double> quantiles(const std::vector<double>& values) {
  const auto [low, high] = value_range(values);
  const auto source = [&values](auto visit) {
    visit(values.data(), values.size());
    return true;
  };
  std::vector<double> out;
  quantiles_of(source, low, high, values.size(), station_limits(values.size()), out);
  return out;
}

void add_quantiles(Statistics& statistics, const Pairs& pairs) {
  statistics.quantiles_observed = quantiles(pairs.observed);
  statistics.quantiles_model = quantiles(pairs.model);
}

Statistics pair_statistics(const Pairs& pairs, std::uint64_t n_observed) {
  Statistics s;
  statistics_of(station_blocks(pairs), pairs.size(), n_observed, std::nullopt, s);
  return s;
}

void add_skill_counts(Statistics& s, const Pairs& pairs, double tolerance) {
  // Without pairs cf stays as it was, and if that is unset judge_skill gives no verdict.
  if (pairs.size() == 0) return;
  SkillTally skill;
  for (std::size_t i = 0; i < pairs.size(); ++i)
    skill.add(pairs.model[i] - pairs.observed[i], tolerance);
  skill.set(s, pairs.size());
}

bool pooled_statistics(PooledPairs& pooled, std::uint64_t n_observed,
                       std::optional<double> tolerance, Statistics& s) {
  const auto blocks = [&pooled](auto visit) { return for_each_pooled_block(pooled, visit); };
  if (!statistics_of(blocks, pooled.count, n_observed, tolerance, s)) return false;
  for (const int side : {POOLED_OBSERVED, POOLED_MODEL}) {
    const auto source = [&pooled, side](auto visit) {
      return for_each_pooled_run(pooled, side, visit);
    };
    std::vector<double>& out = side == POOLED_OBSERVED ? s.quantiles_observed : s.quantiles_model;
    if (!quantiles_of(source, pooled.low[side], pooled.high[side], pooled.count, POOLED_SELECTION,
                      out)) {
      return false;
    }
  }
  return true;
}

void add_skill_durations(Statistics& s, const Pairs& pairs, double tolerance,
                         imeds::Seconds usual_step) {
  if (pairs.size() == 0) return;
  const double x = tolerance;
  // The same bounds as in SkillTally, so an error counted in pof or nof also belongs to a run
  // here.
  s.mdpo = longest_run(pairs, usual_step, [&](double e) { return e >= 2 * x; });
  s.mdno = longest_run(pairs, usual_step, [&](double e) { return e <= -2 * x; });
}

void judge_skill(Statistics& s, imeds::Seconds max_duration) {
  // No verdict unless both counts and durations were added. Testing cf covers pof and nof, which
  // SkillTally sets with it.
  if (!s.cf || !s.mdpo || !s.mdno) return;
  // All limits are inclusive: cf 90, pof 1, nof 1 and runs of exactly max_duration still pass.
  s.pass = *s.cf >= 90 && *s.pof <= 1 && *s.nof <= 1 && *s.mdpo <= max_duration &&
           *s.mdno <= max_duration;
}

}  // namespace tolvane::compare
