// Observations paired with the model's values, and stations paired by
// distance, on cases small enough to follow by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "compare/series_pairing.h"
#include "compare/station_matching.h"

namespace tolvane::compare {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Builds a series straight from its two lists, without checking that they have the same length:
// value i belongs to time i, in the order given, sorted or not.
imeds::StationSeries series(std::vector<Seconds> times, std::vector<double> values) {
  imeds::StationSeries out;
  out.times = std::move(times);
  out.values = std::move(values);
  return out;
}

// Each case sets one observation of 10 at time `t` against a small model series, so a result is
// either one pair or none.
TEST(ComparePairing, InterpolationAndMaxGap) {
  struct Case {
    const char* name;
    std::vector<Seconds> model_times;
    std::vector<double> model_values;
    Seconds t;
    // Limits the time between the two model records on either side of the observation, not the
    // distance to the nearer one: 0 and 601 fail a limit of 600 although 300 is close to both. A
    // record at `t` itself needs no neighbours, so it pairs even with a limit of 0.
    Seconds max_gap;
    bool paired;
    // Compared where `paired` is true; in the other cases the 0 just fills the field.
    double model;
  };
  const Case cases[] = {
      {"at a model record", {0, 600, 1200}, {1, 2, 4}, 600, 600, true, 2},
      {"at a record, neighbours not finite", {0, 600, 1200}, {NaN, 2, INF}, 600, 0, true, 2},
      {"at a record that is NaN: no interpolation",
       {0, 600, 1200},
       {1, NaN, 3},
       600,
       1200,
       false,
       0},
      {"a quarter of the way", {0, 600}, {1, 3}, 150, 600, true, 1.5},
      {"three quarters, falling", {0, 600}, {3, 1}, 450, 600, true, 1.5},
      {"records exactly max-gap apart", {0, 600}, {1, 3}, 300, 600, true, 2},
      {"records a second farther apart", {0, 601}, {1, 3}, 300, 600, false, 0},
      {"a neighbour NaN", {0, 600}, {NaN, 3}, 300, 600, false, 0},
      {"a neighbour infinite", {0, 600}, {1, -INF}, 300, 600, false, 0},
      {"before the first record", {100, 700}, {1, 3}, 50, 6000, false, 0},
      {"after the last record", {100, 700}, {1, 3}, 701, 6000, false, 0},
      {"records out of order", {600, 0}, {3, 1}, 150, 600, true, 1.5},
      {"at a repeated time: the first record",
       {0, 600, 600, 1200},
       {1, 5, 7, 1},
       600,
       600,
       true,
       5},
  };
  for (const Case& c : cases) {
    imeds::StationSeries model = series(c.model_times, c.model_values);
    // Sorting comes before pairing, as two cases depend on it: {600, 0} becomes 0, 600 with values
    // 1, 3, giving 1 + 2 * 150 / 600 = 1.5 at 150, and the time 600 held twice keeps its first
    // value, 5.
    order_by_time(model);
    const imeds::StationSeries observed = series({c.t}, {10});
    StationPairs got;
    pair_series(observed, model, c.max_gap, CompareOptions{}, got);
    // An observation counts here whether or not the model has a value for it.
    EXPECT_EQ(got.n_observed, 1u) << c.name;
    // The size must hold before element 0 is read below, hence ASSERT; a wrong size ends the test
    // and the later cases do not run.
    ASSERT_EQ(got.pairs.size(), c.paired ? 1u : 0u) << c.name;
    if (c.paired) {
      EXPECT_DOUBLE_EQ(got.pairs.model[0], c.model) << c.name;
      EXPECT_EQ(got.pairs.observed[0], 10) << c.name;
    }
  }
}

TEST(ComparePairing, WindowAndUnpairedObservations) {
  // Observations at 0, 60 ... 600; the model covers 0 to 300 only; NaN at
  // 120 and the window from 60 to 540.
  imeds::StationSeries model = series({0, 300}, {0, 300});
  imeds::StationSeries observed;
  for (Seconds t = 0; t <= 600; t += 60) {
    observed.times.push_back(t);
    observed.values.push_back(t == 120 ? NaN : 1);
  }
  CompareOptions options;
  // Both ends belong to the window: 60 is paired and 540 is counted.
  options.start = 60;
  options.end = 540;
  StationPairs got;
  // The two model records lie exactly 300 apart, just within the limit. Their values equal their
  // times, so each paired model value must equal its own time.
  pair_series(observed, model, 300, options, got);
  // 360 to 540 lie past the last model record, so those four are counted as observed but give no
  // pair.
  EXPECT_EQ(got.n_observed, 8u);    // 60 ... 540 but the NaN at 120
  ASSERT_EQ(got.pairs.size(), 4u);  // 60, 180, 240, 300
  EXPECT_EQ(got.pairs.times, (std::vector<Seconds>{60, 180, 240, 300}));
  EXPECT_EQ(got.pairs.model, (std::vector<double>{60, 180, 240, 300}));
  // 180 follows the NaN, which broke the run.
  EXPECT_EQ(got.pairs.follows_pair, (std::vector<unsigned char>{0, 0, 1, 1}));
}

TEST(ComparePairing, ObservationsOutOfOrderFindTheirModelValues) {
  imeds::StationSeries model = series({0, 100, 200, 300}, {0, 10, 20, 30});
  // The observations are deliberately left unsorted: the pairs must come out in the observations'
  // order, so the search for model records has to step back in time as well as forward, as from
  // 300 to 50.
  const imeds::StationSeries observed = series({300, 50, 250, 0}, {1, 1, 1, 1});
  StationPairs got;
  pair_series(observed, model, 100, CompareOptions{}, got);
  EXPECT_EQ(got.pairs.model, (std::vector<double>{30, 5, 25, 0}));
}

// Records newest first, shuffled, or at repeated times give one series in
// time order, the first record of each time kept.
TEST(ComparePairing, OrderByTimeKeepsTheFirstOfEachTime) {
  struct Case {
    const char* name;
    std::vector<Seconds> times;
    std::vector<double> values;
    std::vector<Seconds> ordered_times;
    std::vector<double> ordered_values;
    std::uint64_t dropped;
  };
  const Case cases[] = {
      {"in order", {0, 60, 120}, {1, 2, 3}, {0, 60, 120}, {1, 2, 3}, 0},
      {"newest first", {120, 60, 0}, {3, 2, 1}, {0, 60, 120}, {1, 2, 3}, 0},
      {"in order, a time repeated", {0, 60, 60, 120}, {1, 2, 9, 3}, {0, 60, 120}, {1, 2, 3}, 1},
      {"newest first, a time repeated: the first in the file kept",
       {120, 60, 60, 0},
       {3, 9, 2, 1},
       {0, 60, 120},
       {1, 9, 3},
       1},
      {"shuffled, three at one time",
       {60, 0, 60, 120, 60},
       {5, 1, 6, 3, 7},
       {0, 60, 120},
       {1, 5, 3},
       2},
      {"empty", {}, {}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    imeds::StationSeries s = series(c.times, c.values);
    // The return value is the number of records removed. With 5, 6 and 7 all at time 60 it is 2
    // and the 5 stays, so the sort must keep the file order among equal times; merely reversing a
    // newest-first file would keep the wrong one.
    EXPECT_EQ(order_by_time(s), c.dropped) << c.name;
    EXPECT_EQ(s.times, c.ordered_times) << c.name;
    EXPECT_EQ(s.values, c.ordered_values) << c.name;
  }
}

TEST(ComparePairing, ObservedFillValuesCountedNeverPaired) {
  imeds::StationSeries model = series({0, 600}, {0, 600});
  const imeds::StationSeries observed =
      series({0, 100, 200, 300, 400, 500, 600}, {1, -99999, 1e30, NaN, -9999.5, 0, 99999});
  CompareOptions options;
  // Leaves the 99999 at 600 outside the window, so it is not counted as a fill value.
  options.end = 550;
  StationPairs got;
  pair_series(observed, model, 600, options, got);
  // 600 is past the window; NaN is neither a fill value nor an observation.
  EXPECT_EQ(got.fill_observed, 2u);
  // The three are 1, -9999.5 and 0: a value near a fill value is still an observation.
  EXPECT_EQ(got.n_observed, 3u);
  EXPECT_EQ(got.pairs.times, (std::vector<Seconds>{0, 400, 500}));
  options.fills = imeds::only_fill_values({0});
  // With 0 as the one fill value, -99999 and 1e30 turn into ordinary observations and the 0 at 500
  // drops out. `got` is used again on purpose: the count must be 1, not 2 + 1, so a call replaces
  // earlier results.
  pair_series(observed, model, 600, options, got);
  EXPECT_EQ(got.fill_observed, 1u);
  EXPECT_EQ(got.pairs.times, (std::vector<Seconds>{0, 100, 200, 400}));
}

TEST(CompareStationMatching, GreatCircleDistances) {
  // A quarter of a great circle, R * pi / 2, from which the other expected distances are scaled.
  const double quarter = EARTH_RADIUS_KM * std::acos(-1.0) / 2;
  EXPECT_NEAR(great_circle_km({0, 0}, {0, 90}), quarter, 1e-9);
  EXPECT_NEAR(great_circle_km({0, 0}, {90, 0}), quarter, 1e-9);
  EXPECT_NEAR(great_circle_km({0, 170}, {0, -170}), quarter * 20 / 90, 1e-9);  // across 180°
  // At the poles the longitude has no effect; this is half the circle, the longest distance there
  // is.
  EXPECT_NEAR(great_circle_km({-90, 0}, {90, 0}), 2 * quarter, 1e-9);
  EXPECT_EQ(great_circle_km({30, -81}, {30, -81}), 0);
  // A missing coordinate has to show up as NaN and not as some distance; the last matching case
  // below expects no pair from it.
  EXPECT_TRUE(std::isnan(great_circle_km({NaN, 0}, {0, 0})));
}

TEST(CompareStationMatching, NearestPairsFirst) {
  const double degree = EARTH_RADIUS_KM * std::acos(-1.0) / 180;  // on the equator
  struct Case {
    const char* name;
    std::vector<StationPlace> observed, model;
    // The limit is inclusive. The case exactly at it takes the limit from `great_circle_km`
    // itself, so that rounding cannot separate the two numbers.
    double within_km;
    // Indices as (observed, model). In the second case all four distances, 0.1, 0.2, 0.9 and 1.2
    // degrees, are within the limit; taking 0.1 and then 0.2 uses up every station.
    std::vector<std::pair<std::size_t, std::size_t>> expected;
  };
  const Case cases[] = {
      {"the nearer observed station takes the model one",
       {{0, 0}, {0, 1}},
       {{0, 0.9}},
       2 * degree,
       {{1, 0}}},
      {"each station once", {{0, 0}, {0, 1}}, {{0, 0.1}, {0, 1.2}}, 2 * degree, {{0, 0}, {1, 1}}},
      {"beyond the distance", {{0, 0}}, {{0, 1}}, 0.99 * degree, {}},
      {"exactly at the distance", {{0, 0}}, {{0, 1}}, great_circle_km({0, 0}, {0, 1}), {{0, 0}}},
      {"ties in list order", {{0, -1}, {0, 1}}, {{0, 0}}, 2 * degree, {{0, 0}}},
      {"no coordinates, no pair", {{NaN, 0}}, {{0, 0}}, 100 * degree, {}},
  };
  for (const Case& c : cases) {
    const std::vector<DistanceMatch> got = match_by_distance(c.observed, c.model, c.within_km);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (const DistanceMatch& m : got) pairs.emplace_back(m.observed, m.model);
    EXPECT_EQ(pairs, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tolvane::compare
