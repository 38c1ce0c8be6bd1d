// The high and low waters' statistics and the worst-case outlier frequency,
// worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tides/water_level_skill.h"

namespace tolvane::tides {
namespace {

// Checks the statistics at three levels: from raw series through extrema, matching and tallying to
// the final skill; from hand-made tallies that skip the matching; and for outliers, straight from
// observed, model and tide values. Tallies hold sums and counts that can be pooled, and only the
// last step turns them into means, percentages and a verdict. Figures that cannot be computed come
// back empty, so the tests dereference them only where matches exist.
std::vector<Seconds> hourly(std::size_t n) {
  std::vector<Seconds> times;
  for (std::size_t i = 0; i < n; ++i) times.push_back(static_cast<Seconds>(i) * 3600);
  return times;
}

// Matched errors as given, with as many extrema on each side as matches.
ExtremaTally tally_of(const std::vector<double>& amplitude, const std::vector<Seconds>& time,
                      std::optional<double> tolerance) {
  ExtremaTally tally;
  for (std::size_t i = 0; i < amplitude.size(); ++i) {
    add_extrema_error(tally, amplitude[i], time[i], tolerance);
  }
  // Adding an error counts a match but leaves the totals of each side to the caller. Tests raise
  // one of them afterwards to create unmatched extrema.
  tally.observed = tally.model = tally.matched;
  return tally;
}

// The day worked in the description of the method, X = 0.15.
TEST(TidesWaterLevelSkill, WorkedDay) {
  const std::vector<double> observed = {0.10,  0.45,  0.80,  0.95,  0.90,  0.60, 0.20, -0.25,
                                        -0.60, -0.75, -0.70, -0.40, 0.00,  0.40, 0.70, 0.70,
                                        0.50,  0.10,  -0.30, -0.55, -0.50, -0.20};
  const std::vector<double> model = {0.05,  0.30,  0.70,  0.92,  1.00,  0.80, 0.40, -0.05,
                                     -0.45, -0.70, -0.80, -0.65, -0.30, 0.10, 0.50, 0.78,
                                     0.72,  0.40,  0.00,  -0.40, -0.62, -0.58};
  const SeriesExtrema o = find_extrema(hourly(22), observed, 4);
  const SeriesExtrema m = find_extrema(hourly(22), model, 4);

  // 04:00 takes 03:00 (+1 h, +0.05); 15:00 has no observed high within 3 h.
  const ExtremaSkill high = extrema_skill(tally_extrema(o.highs, m.highs, 0.15));
  // The equal observed values at 14:00 and 15:00 make no high, which leaves 03:00 alone against
  // the model's 04:00 and 15:00.
  EXPECT_EQ(high.observed, 1u);
  EXPECT_EQ(high.model, 2u);
  EXPECT_EQ(high.matched, 1u);
  EXPECT_EQ(high.unmatched_observed, 0u);
  EXPECT_EQ(high.unmatched_model, 1u);
  // Errors are model minus observed: 1.00 - 0.95. Decimal levels are not exact in binary, hence
  // the small allowance; whole hours are, so the times are compared exactly.
  EXPECT_NEAR(*high.amplitude_bias, 0.05, 1e-15);
  EXPECT_NEAR(*high.amplitude_rmse, 0.05, 1e-15);
  EXPECT_EQ(*high.amplitude_cf, 100);
  EXPECT_EQ(*high.time_mean, 1);
  EXPECT_EQ(*high.time_rmse, 1);
  // One hour late is beyond the half hour allowed, so none of the matches is central in time
  // although all are in amplitude.
  EXPECT_EQ(*high.time_cf, 0);
  EXPECT_FALSE(*high.time_pass);

  // 10:00 with 09:00 (-0.05), 20:00 with 19:00 (-0.07), both 1 h late.
  const ExtremaSkill low = extrema_skill(tally_extrema(o.lows, m.lows, 0.15));
  EXPECT_EQ(low.observed, 2u);
  EXPECT_EQ(low.model, 2u);
  EXPECT_EQ(low.matched, 2u);
  EXPECT_EQ(low.unmatched_observed, 0u);
  EXPECT_EQ(low.unmatched_model, 0u);
  // The mean of -0.80 + 0.75 = -0.05 and -0.62 + 0.55 = -0.07.
  EXPECT_NEAR(*low.amplitude_bias, -0.06, 1e-15);
  EXPECT_NEAR(*low.amplitude_rmse, std::sqrt((0.05 * 0.05 + 0.07 * 0.07) / 2), 1e-15);
  EXPECT_EQ(*low.amplitude_cf, 100);
  EXPECT_EQ(*low.time_mean, 1);
  EXPECT_EQ(*low.time_rmse, 1);
  EXPECT_EQ(*low.time_cf, 0);
  EXPECT_FALSE(*low.time_pass);
}

TEST(TidesWaterLevelSkill, CentralFrequenciesAndTheTimingVerdict) {
  struct Case {
    std::string name;
    std::vector<double> amplitude;
    std::vector<Seconds> time;
    double tolerance;
    double amplitude_cf, time_cf;
    bool time_pass;
  };
  // Quarters and halves are exact in binary, so the first case tests the bound itself and not
  // rounding. One second more, 1801, is already outside, which leaves two of four central.
  const Case cases[] = {
      // Both bounds are inclusive: |e| = X and |e| = 0.5 h are central.
      {"at the bounds", {0.25, -0.25, 0.5, -0.5}, {1800, -1800, 1801, -1801}, 0.25, 50, 50, false},
      {"90 % on time passes",
       std::vector<double>(10, 0),
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 3600},
       0.1,
       100,
       90,
       true},
      {"80 % on time fails",
       std::vector<double>(10, 0),
       {0, 0, 0, 0, 0, 0, 0, 0, 3600, -3600},
       0.1,
       100,
       80,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExtremaSkill s = extrema_skill(tally_of(c.amplitude, c.time, c.tolerance));
    EXPECT_EQ(*s.amplitude_cf, c.amplitude_cf);
    EXPECT_EQ(*s.time_cf, c.time_cf);
    EXPECT_EQ(*s.time_pass, c.time_pass);
  }
}

TEST(TidesWaterLevelSkill, StationsPoolTheirMatches) {
  // Pooling weighs matches, not stations: the bias is (0.1 - 0.3 + 0.2) / 3 = 0, where averaging
  // the two stations' biases of -0.1 and 0.2 would give 0.05.
  ExtremaTally a = tally_of({0.1, -0.3}, {600, -3600}, 0.2);
  a.observed = 3;
  ExtremaTally b = tally_of({0.2}, {1800}, 0.2);
  b.model = 4;
  ExtremaTally all;
  add_extrema_tally(all, a);
  add_extrema_tally(all, b);
  const ExtremaSkill s = extrema_skill(all);
  EXPECT_EQ(s.observed, 4u);
  EXPECT_EQ(s.model, 6u);
  EXPECT_EQ(s.matched, 3u);
  EXPECT_EQ(s.unmatched_observed, 1u);
  EXPECT_EQ(s.unmatched_model, 3u);
  EXPECT_NEAR(*s.amplitude_bias, 0, 1e-16);
  // The squares 0.01, 0.09 and 0.04 add up to 0.14.
  EXPECT_NEAR(*s.amplitude_rmse, std::sqrt(0.14 / 3), 1e-15);
  EXPECT_DOUBLE_EQ(*s.amplitude_cf, 200.0 / 3);
  EXPECT_DOUBLE_EQ(*s.time_mean, -1.0 / 9);  // -1200 s
  // In seconds squared, 600, 3600 and 1800 give 360000 + 12960000 + 3240000; the root is then
  // turned into hours.
  EXPECT_DOUBLE_EQ(*s.time_rmse, std::sqrt(16560000.0 / 3) / 3600);
  EXPECT_DOUBLE_EQ(*s.time_cf, 200.0 / 3);
  EXPECT_FALSE(*s.time_pass);
}

TEST(TidesWaterLevelSkill, WhatCannotBeComputedIsLeftOut) {
  ExtremaTally none;
  none.observed = 2;
  none.model = 1;
  // With a tolerance set, the missing amplitude frequency can only be due to there being no
  // matches.
  none.with_tolerance = true;
  const ExtremaSkill s = extrema_skill(none);
  EXPECT_EQ(s.matched, 0u);
  EXPECT_EQ(s.unmatched_observed, 2u);
  EXPECT_EQ(s.unmatched_model, 1u);
  // This tests whether the values are present, not what they are: a time_pass holding false would
  // fail here.
  EXPECT_FALSE(s.amplitude_bias || s.amplitude_rmse || s.amplitude_cf || s.time_mean ||
               s.time_rmse || s.time_cf || s.time_pass);

  // Without a tolerance only the amplitude's central frequency is missing.
  const ExtremaSkill t = extrema_skill(tally_of({0.5}, {-900}, std::nullopt));
  EXPECT_FALSE(t.amplitude_cf);
  EXPECT_EQ(*t.amplitude_bias, 0.5);
  EXPECT_EQ(*t.time_mean, -0.25);
  // 900 s early is within the half hour, so the timing verdict needs no amplitude tolerance.
  EXPECT_EQ(*t.time_cf, 100);
  EXPECT_TRUE(*t.time_pass);
}

TEST(TidesWaterLevelSkill, WorstCaseOutliers) {
  struct Case {
    std::string name;
    std::vector<double> tide, observed, model;
    double tolerance;
    std::uint64_t outliers;
    double wof;
  };
  // An outlier needs observed and model on opposite sides of the tide and an error beyond 2X. In
  // the first row of the worked case the observation is 0.20 above, the model 0.20 below, and 0.40
  // exceeds 0.30. The third row has an error of 0.35 but both lie above the tide.
  const Case cases[] = {
      // The worked six: far off on opposite sides (three), the same side,
      // |e| = 0.2 not beyond 0.3, the model on the tide.
      {"worked",
       {0.50, 0.50, 0.50, -0.20, -0.20, 0.00},
       {0.70, 0.80, 0.90, -0.40, -0.30, 0.20},
       {0.30, 0.45, 0.55, 0.00, -0.10, 0.00},
       0.15,
       3,
       50},
      // |e| = 2X exactly is not beyond it; the observation on the tide is on
      // neither side.
      {"at the bounds", {0, 0, 0, 0}, {0.25, 0.25, 0.5, 0}, {-0.25, -0.375, 0, 0.75}, 0.25, 1, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutlierCount count = count_worst_case_outliers(c.observed, c.model, c.tide, c.tolerance);
    EXPECT_EQ(count.outliers, c.outliers);
    // The count covers all records, not just the outliers, as it is the divisor: 3 of 6 gives 50
    // %.
    EXPECT_EQ(count.n, c.observed.size());
    EXPECT_EQ(*worst_case_outlier_frequency(count), c.wof);
  }
  // No records gives no frequency, rather than 0 %.
  EXPECT_FALSE(worst_case_outlier_frequency(OutlierCount{}));
}

}  // namespace
}  // namespace tolvane::tides
