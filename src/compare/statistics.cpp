#include "statistics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "compensated_sum.h"

namespace tolvane::compare {
namespace {

using detail::CompensatedSum;

double as_double(std::uint64_t count) { return static_cast<double>(count); }

// The longest run of pairs meeting `in_run`, in seconds.
template <typename InRun>
imeds::Seconds longest_run(const Pairs& pairs, imeds::Seconds usual_step, InRun in_run) {
  imeds::Seconds longest = 0;
  bool running = false;
  imeds::Seconds first = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const bool in = in_run(pairs.model[i] - pairs.observed[i]);
    if (in && (!running || pairs.follows_pair[i] == 0)) first = pairs.times[i];
    running = in;
    if (in) longest = std::max(longest, pairs.times[i] - first + usual_step);
  }
  return longest;
}

// Sorts finite values by their bit patterns, a digit at a pass: made
// unsigned and ordered like the numbers (negatives' bits all flipped,
// positives' sign bit set), 11 bits a pass so that the counts stay in the
// nearest cache; the passes cost a few reads and writes a value,
// where comparison sorts of millions of values take many more.
void sort_values(std::vector<double>& values) {
  constexpr std::size_t SMALL = 4096;
  if (values.size() < SMALL) {
    std::sort(values.begin(), values.end());
    return;
  }
  constexpr std::uint64_t SIGN = std::uint64_t{1} << 63;
  // Left uninitialised: every element is written before it is read.
  const std::unique_ptr<std::uint64_t[]> first(new std::uint64_t[values.size()]);
  const std::unique_ptr<std::uint64_t[]> second(new std::uint64_t[values.size()]);
  std::uint64_t* keys = first.get();
  std::uint64_t* other = second.get();
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &values[i], sizeof bits);
    keys[i] = (bits & SIGN) != 0 ? ~bits : bits | SIGN;
  }
  constexpr int DIGIT = 11;
  constexpr std::uint64_t MASK = (std::uint64_t{1} << DIGIT) - 1;
  std::vector<std::size_t> counts(std::size_t{1} << DIGIT);
  for (int shift = 0; shift < 64; shift += DIGIT) {
    std::fill(counts.begin(), counts.end(), 0);
    for (std::size_t i = 0; i < n; ++i) ++counts[(keys[i] >> shift) & MASK];
    if (counts[(keys[0] >> shift) & MASK] == n) continue;  // one digit: no change
    std::size_t at = 0;
    for (std::size_t& count : counts) {
      const std::size_t here = count;
      count = at;
      at += here;
    }
    for (std::size_t i = 0; i < n; ++i) other[counts[(keys[i] >> shift) & MASK]++] = keys[i];
    std::swap(keys, other);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t key = keys[i];
    const std::uint64_t bits = (key & SIGN) != 0 ? key & ~SIGN : ~key;
    std::memcpy(&values[i], &bits, sizeof bits);
  }
}

}  // namespace

double quantile_probability(int k) { return static_cast<double>(k + 1) / 100.0; }

std::vector<double> quantiles(std::vector<double>& values) {
  std::vector<double> out;
  if (values.empty()) return out;
  sort_values(values);
  const double last = as_double(values.size() - 1);
  out.reserve(QUANTILE_COUNT);
  for (int k = 0; k < QUANTILE_COUNT; ++k) {
    const double h = last * quantile_probability(k);
    const double below = std::floor(h);
    const auto i = static_cast<std::size_t>(below);
    const double fraction = h - below;
    if (i + 1 >= values.size() || fraction == 0) {
      out.push_back(values[i]);
    } else {
      out.push_back(values[i] + fraction * (values[i + 1] - values[i]));
    }
  }
  return out;
}

void add_quantiles(Statistics& statistics, Pairs& pairs) {
  statistics.quantiles_observed = quantiles(pairs.observed);
  statistics.quantiles_model = quantiles(pairs.model);
}

Statistics pair_statistics(const Pairs& pairs, std::uint64_t n_observed) {
  Statistics s;
  s.n = pairs.size();
  s.n_observed = n_observed;
  if (n_observed > 0) s.coverage = as_double(s.n) / as_double(n_observed);
  if (s.n == 0) return s;
  const double n = as_double(s.n);
  const std::vector<double>& obs = pairs.observed;
  const std::vector<double>& mod = pairs.model;

  CompensatedSum sum_o, sum_m, sum_e, sum_abs_e, sum_e2;
  for (std::size_t i = 0; i < obs.size(); ++i) {
    const double e = mod[i] - obs[i];
    sum_o.add(obs[i]);
    sum_m.add(mod[i]);
    sum_e.add(e);
    sum_abs_e.add(std::fabs(e));
    sum_e2.add(e * e);
  }
  const double mean_o = sum_o.value() / n;
  const double mean_m = sum_m.value() / n;
  const double bias = sum_e.value() / n;
  s.mean_obs = mean_o;
  s.mean_model = mean_m;
  s.bias = bias;
  s.mae = sum_abs_e.value() / n;
  s.rmse = std::sqrt(sum_e2.value() / n);

  // Spreads about the means, in a second pass.
  CompensatedSum oo, mm, om, centred_e2, agreement;
  for (std::size_t i = 0; i < obs.size(); ++i) {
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
  const double crmse = std::sqrt(centred_e2.value() / n);
  s.crmse = crmse;
  s.std_obs = std::sqrt(oo.value() / n);
  s.std_model = std::sqrt(mm.value() / n);
  if (mean_o > 0) s.si = crmse / mean_o;
  if (oo.value() > 0 && mm.value() > 0) s.r = om.value() / std::sqrt(oo.value() * mm.value());
  if (oo.value() > 0) {
    s.nse = 1 - sum_e2.value() / oo.value();
    s.slope = om.value() / oo.value();
    s.intercept = mean_m - *s.slope * mean_o;
  }
  if (agreement.value() > 0) s.d = 1 - sum_e2.value() / agreement.value();

  return s;
}

void add_skill_counts(Statistics& s, const Pairs& pairs, double tolerance) {
  if (pairs.size() == 0) return;
  const double x = tolerance;
  std::uint64_t central = 0, positive = 0, negative = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const double e = pairs.model[i] - pairs.observed[i];
    if (std::fabs(e) <= x) ++central;
    if (e >= 2 * x) ++positive;
    if (e <= -2 * x) ++negative;
  }
  const double n = as_double(pairs.size());
  s.cf = 100 * as_double(central) / n;
  s.pof = 100 * as_double(positive) / n;
  s.nof = 100 * as_double(negative) / n;
}

void add_skill_durations(Statistics& s, const Pairs& pairs, double tolerance,
                         imeds::Seconds usual_step) {
  if (pairs.size() == 0) return;
  const double x = tolerance;
  s.mdpo = longest_run(pairs, usual_step, [&](double e) { return e >= 2 * x; });
  s.mdno = longest_run(pairs, usual_step, [&](double e) { return e <= -2 * x; });
}

void judge_skill(Statistics& s, imeds::Seconds max_duration) {
  if (!s.cf || !s.mdpo || !s.mdno) return;
  s.pass = *s.cf >= 90 && *s.pof <= 1 && *s.nof <= 1 && *s.mdpo <= max_duration &&
           *s.mdno <= max_duration;
}

}  // namespace tolvane::compare
