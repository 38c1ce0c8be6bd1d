// The statistics, quantiles and skill criteria on sets of pairs small enough
// to work out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "compare/statistics.h"

namespace tolvane::compare {
namespace {

Pairs values(const std::vector<double>& observed, const std::vector<double>& model) {
  Pairs pairs;
  pairs.observed = observed;
  pairs.model = model;
  return pairs;
}

TEST(CompareStatistics, HandWorkedThreePairs) {
  // O = 1 2 3, M = 2 2 5: e = 1 0 2, mean O 2, mean M 3, O - Ō = -1 0 1,
  // M - M̄ = -1 -1 2, |M - Ō| + |O - Ō| = 1 0 4.
  const Statistics s = pair_statistics(values({1, 2, 3}, {2, 2, 5}), 4);
  EXPECT_EQ(s.n, 3u);
  EXPECT_EQ(s.n_observed, 4u);
  EXPECT_DOUBLE_EQ(*s.coverage, 0.75);
  EXPECT_DOUBLE_EQ(*s.mean_obs, 2);
  EXPECT_DOUBLE_EQ(*s.mean_model, 3);
  EXPECT_DOUBLE_EQ(*s.bias, 1);
  EXPECT_DOUBLE_EQ(*s.mae, 1);
  EXPECT_DOUBLE_EQ(*s.rmse, std::sqrt(5.0 / 3));
  EXPECT_DOUBLE_EQ(*s.crmse, std::sqrt(2.0 / 3));
  EXPECT_DOUBLE_EQ(*s.std_obs, std::sqrt(2.0 / 3));
  EXPECT_DOUBLE_EQ(*s.std_model, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(*s.r, 3 / std::sqrt(12.0));
  EXPECT_DOUBLE_EQ(*s.si, std::sqrt(2.0 / 3) / 2);
  EXPECT_DOUBLE_EQ(*s.nse, -1.5);
  EXPECT_DOUBLE_EQ(*s.d, 12.0 / 17);
  EXPECT_DOUBLE_EQ(*s.slope, 1.5);
  EXPECT_DOUBLE_EQ(*s.intercept, 0);
}

TEST(CompareStatistics, WhatCannotBeComputedIsLeftOut) {
  const Statistics none = pair_statistics(values({}, {}), 0);
  EXPECT_EQ(none.n, 0u);
  EXPECT_FALSE(none.coverage || none.mean_obs || none.bias || none.rmse || none.r || none.d);
  EXPECT_TRUE(none.quantiles_observed.empty());

  // No spread in O: r, nse, slope and intercept are undefined; d is not.
  const Statistics flat = pair_statistics(values({2, 2}, {1, 3}), 2);
  EXPECT_DOUBLE_EQ(*flat.std_obs, 0);
  EXPECT_FALSE(flat.r || flat.nse || flat.slope || flat.intercept);
  EXPECT_DOUBLE_EQ(*flat.d, 0);  // 1 - 2 / (1 + 1)

  // No spread in M: r is undefined, the line is flat.
  const Statistics flat_model = pair_statistics(values({1, 3}, {2, 2}), 2);
  EXPECT_FALSE(flat_model.r);
  EXPECT_DOUBLE_EQ(*flat_model.slope, 0);
  EXPECT_DOUBLE_EQ(*flat_model.intercept, 2);

  // si needs a positive observed mean.
  EXPECT_FALSE(pair_statistics(values({-1, 1}, {0, 0}), 2).si);
  EXPECT_FALSE(pair_statistics(values({-1, -3}, {0, 0}), 2).si);

  // A perfect model: no error at all, yet nothing divides by zero.
  const Statistics perfect = pair_statistics(values({5, 5}, {5, 5}), 2);
  EXPECT_DOUBLE_EQ(*perfect.rmse, 0);
  EXPECT_FALSE(perfect.d);
}

TEST(CompareStatistics, QuantilesAtTheirEdges) {
  struct Case {
    std::vector<double> values;
    int k;  // p = (k + 1) / 100
    double expected;
  };
  const Case cases[] = {
      {{7}, 0, 7},
      {{7}, 49, 7},
      {{7}, 98, 7},  // n = 1: the value
      {{3, 1}, 49, 2},
      {{3, 1}, 24, 1.5},
      {{3, 1}, 74, 2.5},  // n = 2: h = p
      {{3, 1}, 0, 1.02},
      {{3, 1}, 98, 2.98},  //
      {{20, 0, 10}, 49, 10},
      {{20, 0, 10}, 24, 5},      // h = 2p
      {{1, 1, 1, 9}, 98, 8.76},  // h = 2.97
  };
  for (const Case& c : cases) {
    std::vector<double> values = c.values;
    const std::vector<double> q = quantiles(values);
    ASSERT_EQ(q.size(), static_cast<std::size_t>(QUANTILE_COUNT));
    EXPECT_NEAR(q[static_cast<std::size_t>(c.k)], c.expected, 1e-14)
        << c.values.size() << " values, p = " << quantile_probability(c.k);
  }
}

Pairs errors_at(const std::vector<imeds::Seconds>& times, const std::vector<double>& errors,
                const std::vector<unsigned char>& follows) {
  Pairs pairs;
  for (std::size_t i = 0; i < times.size(); ++i) {
    pairs.observed.push_back(1);
    pairs.model.push_back(1 + errors[i]);
    pairs.times.push_back(times[i]);
    pairs.follows_pair.push_back(follows[i]);
  }
  return pairs;
}

TEST(CompareSkill, RunsAndTheirDurations) {
  // X = 0.25: outliers from e >= 0.5 (exactly 1.5 - 1) and e <= -0.5;
  // the observed usual step is 360 s.
  struct Case {
    const char* name;
    std::vector<imeds::Seconds> times;
    std::vector<double> errors;
    std::vector<unsigned char> follows;
    imeds::Seconds mdpo, mdno;
  };
  const Case cases[] = {
      {"none", {0, 360, 720}, {0.1, -0.4, 0.49}, {0, 1, 1}, 0, 0},
      {"one pair", {0, 360, 720}, {0, 0.5, 0}, {0, 1, 1}, 360, 0},
      {"three pairs", {0, 360, 720, 1080}, {0.6, 0.5, 0.7, 0}, {0, 1, 1, 1}, 1080, 0},
      {"the longer of two",
       {0, 360, 720, 1080, 1440},
       {0.6, 0, 0.6, 0.6, 0.6},
       {0, 1, 1, 1, 1},
       1080,
       0},
      {"broken by an unpaired record", {0, 360, 1080}, {0.6, 0.6, 0.6}, {0, 1, 0}, 720, 0},
      {"across a time hole", {0, 3600}, {0.6, 0.6}, {0, 1}, 3960, 0},
      {"negative", {0, 360, 720}, {-0.5, -0.6, 0.6}, {0, 1, 1}, 360, 720},
      {"sign change ends a run",
       {0, 360, 720, 1080},
       {0.6, -0.6, 0.6, 0.6},
       {0, 1, 1, 1},
       720,
       360},
  };
  for (const Case& c : cases) {
    Statistics s;
    add_skill_durations(s, errors_at(c.times, c.errors, c.follows), 0.25, 360);
    EXPECT_EQ(*s.mdpo, c.mdpo) << c.name;
    EXPECT_EQ(*s.mdno, c.mdno) << c.name;
  }
}

TEST(CompareSkill, FrequenciesAndTheVerdict) {
  // 100 pairs, X = 0.25: 90 within, 1 at exactly +2X, 1 at exactly -2X, 8
  // between X and 2X.
  std::vector<double> errors(90, 0.25);
  errors.push_back(0.5);
  errors.push_back(-0.5);
  errors.insert(errors.end(), 8, 0.375);
  std::vector<imeds::Seconds> times;
  std::vector<unsigned char> follows;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    times.push_back(static_cast<imeds::Seconds>(i) * 360);
    follows.push_back(1);
  }
  const Pairs pairs = errors_at(times, errors, follows);
  Statistics s;
  add_skill_counts(s, pairs, 0.25);
  add_skill_durations(s, pairs, 0.25, 360);
  EXPECT_DOUBLE_EQ(*s.cf, 90);
  EXPECT_DOUBLE_EQ(*s.pof, 1);
  EXPECT_DOUBLE_EQ(*s.nof, 1);
  judge_skill(s, 360);
  EXPECT_TRUE(*s.pass);
  judge_skill(s, 359);  // a 360 s run is now too long
  EXPECT_FALSE(*s.pass);

  errors[0] = 0.2500001;  // 89 % within
  Statistics worse;
  add_skill_counts(worse, errors_at(times, errors, follows), 0.25);
  add_skill_durations(worse, errors_at(times, errors, follows), 0.25, 360);
  judge_skill(worse, 86400);
  EXPECT_DOUBLE_EQ(*worse.cf, 89);
  EXPECT_FALSE(*worse.pass);

  Statistics empty;
  add_skill_counts(empty, Pairs{}, 0.25);
  judge_skill(empty, 86400);
  EXPECT_FALSE(empty.cf || empty.pass);
}

}  // namespace
}  // namespace tolvane::compare
