// High and low waters found and matched, on series short enough to work out
// by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tides/extrema.h"

namespace tolvane::tides {
namespace {

constexpr double PI = 3.14159265358979323846;

std::vector<Seconds> hourly(std::size_t n) {
  std::vector<Seconds> times;
  for (std::size_t i = 0; i < n; ++i) times.push_back(static_cast<Seconds>(i) * 3600);
  return times;
}

std::vector<Seconds> hours(const std::vector<double>& list) {
  std::vector<Seconds> times;
  for (const double h : list) times.push_back(static_cast<Seconds>(std::llround(h * 3600)));
  return times;
}

std::vector<Seconds> times_of(const std::vector<Extremum>& extrema) {
  std::vector<Seconds> times;
  for (const Extremum& e : extrema) times.push_back(e.time);
  return times;
}

// An M2-like tide (period 12.42 h) sampled hourly for two days.
std::vector<double> semidiurnal(double amplitude, double crest_hours) {
  std::vector<double> values;
  for (int t = 0; t < 48; ++t)
    values.push_back(amplitude * std::cos(2 * PI * (t - crest_hours) / 12.42));
  return values;
}

// The day worked in the description of the method (hourly, w = 4).
const std::vector<double> WORKED_OBSERVED = {0.10,  0.45,  0.80,  0.95,  0.90,  0.60, 0.20, -0.25,
                                             -0.60, -0.75, -0.70, -0.40, 0.00,  0.40, 0.70, 0.70,
                                             0.50,  0.10,  -0.30, -0.55, -0.50, -0.20};
const std::vector<double> WORKED_MODEL = {0.05,  0.30,  0.70,  0.92,  1.00,  0.80, 0.40, -0.05,
                                          -0.45, -0.70, -0.80, -0.65, -0.30, 0.10, 0.50, 0.78,
                                          0.72,  0.40,  0.00,  -0.40, -0.62, -0.58};

TEST(TidesExtrema, TableOfSeries) {
  struct Case {
    std::string name;
    std::vector<Seconds> times;
    std::vector<double> values;
    double separation_hours;
    std::vector<double> highs, lows;  // hours
  };
  const std::vector<double> unequal_double = {0.0, 0.4,  0.8,  1.0,  0.9,  0.95, 0.7,
                                              0.3, -0.1, -0.4, -0.5, -0.3, 0.1};
  const Case cases[] = {
      // 14:00 and 15:00 are a flat top: neither is a high.
      {"worked observed", hourly(22), WORKED_OBSERVED, 4, {3}, {9, 19}},
      {"worked model", hourly(22), WORKED_MODEL, 4, {4, 15}, {10, 20}},
      // Crests at 0.2 + 12.42 k h, troughs 6.21 h later: the nearest sample
      // of each, but the one at 0 h is the first value.
      {"pure semidiurnal", hourly(48), semidiurnal(1, 0.2), 4, {13, 25, 37}, {6, 19, 31, 44}},
      {"pure semidiurnal, later",
       hourly(48),
       semidiurnal(1.1, 0.7),
       4,
       {1, 13, 26, 38},
       {7, 19, 32, 44}},
      // A small high (9 h) between two large ones, more than w values from
      // anything higher, and the small low before it.
      {"mixed tide",
       hourly(25),
       {0.0,  0.5,  0.9,  1.0, 0.7, 0.2, 0.0, 0.1, 0.25, 0.3, 0.2,  -0.2, -0.7,
        -1.0, -0.8, -0.3, 0.3, 0.8, 1.1, 1.2, 1.0, 0.6,  0.2, -0.1, -0.2},
       4,
       {3, 9, 19},
       {6, 13}},
      // A second crest within w values of a higher one is no high water...
      {"double high water", hourly(13), unequal_double, 4, {3}, {10}},
      // ... unless the separation asked for is short enough; the dip
      // between them is then a low water.
      {"double high water, 1 h apart", hourly(13), unequal_double, 1, {3, 5}, {4, 10}},
      // Two equal crests: neither beats the other.
      {"double high water, equal crests",
       hourly(13),
       {0.0, 0.4, 0.8, 1.0, 0.9, 1.0, 0.7, 0.3, -0.1, -0.4, -0.5, -0.3, 0.1},
       4,
       {},
       {10}},
      {"flat top", hourly(10), {0.0, 0.5, 0.9, 0.9, 0.5, 0.0, -0.5, -0.9, -0.5, 0.0}, 4, {}, {7}},
      // Six hours missing: the window counts values, so the crest at 11 h is
      // within four values of the higher one at 2 h, nine hours away.
      {"gap",
       hours({0, 1, 2, 3, 4, 10, 11, 12, 13, 14}),
       {0.1, 0.5, 1.0, 0.5, 0.2, 0.6, 0.8, 0.4, 0.1, 0.0},
       4,
       {2},
       {}},
      // After the same gap, a crest five values on is a high of its own.
      {"gap, crest farther on",
       hours({0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15}),
       {0.25, 0.5, 1.0, 0.5, 0.2, 0.3, 0.6, 0.8, 0.4, 0.1, 0.0},
       4,
       {2, 12},
       {4}},
      {"two values", hourly(2), {0.0, 1.0}, 4, {}, {}},
      {"three values", hourly(3), {0.0, 1.0, 0.5}, 4, {1}, {}},
      {"constant", hourly(8), {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, 4, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SeriesExtrema found = find_extrema(c.times, c.values, c.separation_hours);
    EXPECT_EQ(times_of(found.highs), hours(c.highs));
    EXPECT_EQ(times_of(found.lows), hours(c.lows));
    // Each extremum is its record's time and value.
    for (const auto* list : {&found.highs, &found.lows}) {
      for (const Extremum& e : *list) {
        const auto at = static_cast<std::size_t>(std::find(c.times.begin(), c.times.end(), e.time) -
                                                 c.times.begin());
        ASSERT_LT(at, c.values.size());
        EXPECT_EQ(e.value, c.values[at]);
      }
    }
  }
}

TEST(TidesExtrema, WindowFromTheMedianStep) {
  struct Case {
    std::string name;
    std::vector<Seconds> times;
    double separation_hours;
    std::size_t expected;
  };
  const auto steps = [](std::vector<Seconds> lengths) {
    std::vector<Seconds> times{0};
    for (const Seconds s : lengths) times.push_back(times.back() + s);
    return times;
  };
  std::vector<Seconds> with_gaps(60, 360);
  with_gaps[10] = with_gaps[30] = 86400;
  const std::vector<Seconds> six_minutes_with_gaps = steps(with_gaps);
  const Case cases[] = {
      {"hourly", hourly(30), 4, 4},
      {"6-minute", steps(std::vector<Seconds>(100, 360)), 4, 40},
      {"10-minute", steps(std::vector<Seconds>(100, 600)), 4, 24},
      {"7-minute: 240 / 7 rounded down", steps(std::vector<Seconds>(100, 420)), 4, 34},
      {"hourly, 4.5 h", hourly(30), 4.5, 4},
      // Odd count: the middle step, 1 h, not the mean 1 h 40 min.
      {"steps 1 h 1 h 3 h", steps({3600, 3600, 10800}), 4, 4},
      // Even count: the mean of the two middle ones, 1.5 h.
      {"steps 1 h 1 h 2 h 2 h", steps({3600, 7200, 3600, 7200}), 4, 2},
      {"6-minute with long gaps", six_minutes_with_gaps, 4, 40},
      {"steps longer than the separation", steps({18000, 18000, 18000}), 4, 1},
      {"separation beyond the series", hourly(10), 1000, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(extrema_window(c.times, c.separation_hours), c.expected);
  }
}

// Observed and model series worked by hand: the high and low waters each
// finds and which model ones take which observed ones.
TEST(TidesExtrema, TableOfSeriesMatched) {
  struct Case {
    std::string name;
    std::vector<Seconds> times;
    std::vector<double> observed, model;
    std::vector<std::pair<double, double>> highs, lows;  // (observed, model) hours
  };
  const std::vector<double> mixed = {0.0, 0.5, 0.9,  1.0,  0.7,  0.2,  0.0,  0.1, 0.25,
                                     0.3, 0.2, -0.2, -0.7, -1.0, -0.8, -0.3, 0.3, 0.8,
                                     1.1, 1.2, 1.0,  0.6,  0.2,  -0.1, -0.2};
  std::vector<double> mixed_later = {-0.1};  // the same an hour later
  mixed_later.insert(mixed_later.end(), mixed.begin(), mixed.end() - 1);
  const Case cases[] = {
      // Model crests half an hour later: the model's first, at 1 h, has no
      // observed high within 3 h (the observed crest at 0.2 h is the first
      // value).
      {"pure semidiurnal",
       hourly(48),
       semidiurnal(1, 0.2),
       semidiurnal(1.1, 0.7),
       {{13, 13}, {25, 26}, {37, 38}},
       {{6, 7}, {19, 19}, {31, 32}, {44, 44}}},
      // The small high and the small low before it are matched too.
      {"mixed tide an hour late",
       hourly(25),
       mixed,
       mixed_later,
       {{3, 4}, {9, 10}, {19, 20}},
       {{6, 7}, {13, 14}}},
      // The model's two equal crests give no high water to match.
      {"double high water against equal crests",
       hourly(13),
       {0.0, 0.4, 0.8, 1.0, 0.9, 0.95, 0.7, 0.3, -0.1, -0.4, -0.5, -0.3, 0.1},
       {0.0, 0.4, 0.8, 1.0, 0.9, 1.0, 0.7, 0.3, -0.1, -0.4, -0.5, -0.3, 0.1},
       {},
       {{10, 10}}},
      // The observed flat top has no high water for the model's to take.
      {"flat top",
       hourly(10),
       {0.0, 0.5, 0.9, 0.9, 0.5, 0.0, -0.5, -0.9, -0.5, 0.0},
       {0.0, 0.5, 0.9, 0.95, 0.5, 0.0, -0.5, -0.9, -0.5, 0.0},
       {},
       {{7, 7}}},
      // Across six missing hours: the model's crest at 3 h takes the observed
      // one at 2 h; its crest at 13 h, five values on, is a high water of its
      // own with no observed one within 3 h.
      {"gap",
       hours({0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15}),
       {0.25, 0.5, 1.0, 0.5, 0.2, 0.3, 0.6, 0.4, 0.35, 0.1, 0.0},
       {0.3, 0.5, 0.9, 1.0, 0.2, 0.3, 0.6, 0.4, 0.8, 0.1, 0.0},
       {{2, 3}},
       {{4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SeriesExtrema o = find_extrema(c.times, c.observed, 4);
    const SeriesExtrema m = find_extrema(c.times, c.model, 4);
    for (const bool high : {true, false}) {
      const std::vector<Extremum>& observed = high ? o.highs : o.lows;
      const std::vector<Extremum>& model = high ? m.highs : m.lows;
      std::vector<std::pair<Seconds, Seconds>> got, expected;
      for (const ExtremumMatch& match : match_extrema(observed, model)) {
        got.emplace_back(observed[match.observed].time, model[match.model].time);
      }
      for (const auto& [obs, mod] : high ? c.highs : c.lows) {
        expected.emplace_back(hours({obs})[0], hours({mod})[0]);
      }
      EXPECT_EQ(got, expected) << (high ? "highs" : "lows");
    }
  }
}

TEST(TidesExtrema, MatchingTakesTheNearestFreeWithinThreeHours) {
  struct Case {
    std::string name;
    std::vector<double> observed, model;                        // hours
    std::vector<std::pair<std::size_t, std::size_t>> expected;  // (observed, model)
  };
  const auto list = [](const std::vector<double>& at) {
    std::vector<Extremum> out;
    for (const Seconds t : hours(at)) out.push_back(Extremum{t, 0});
    return out;
  };
  const Case cases[] = {
      {"the nearer of two", {8, 11}, {10}, {{1, 0}}},
      {"a tie goes to the earlier", {8.5, 11.5}, {10}, {{0, 0}}},
      {"one taken, the next free", {10, 12.5}, {10, 10.5}, {{0, 0}, {1, 1}}},
      {"one taken, none left", {10}, {10, 10.5}, {{0, 0}}},
      // Model extrema in time order: the earlier takes it although the later
      // one is nearer.
      {"first come", {10}, {9, 10}, {{0, 0}}},
      {"3 h later", {13}, {10}, {{0, 0}}},
      {"3 h earlier", {7}, {10}, {{0, 0}}},
      {"beyond 3 h", {13 + 1.0 / 3600, 10 - 3 - 1.0 / 3600}, {10}, {}},
      {"regular tides, one model extremum early",
       {12.5, 25, 37.5},
       {0.5, 13, 26, 38},
       {{0, 1}, {1, 2}, {2, 3}}},
      {"no model extrema", {10}, {}, {}},
      {"no observed extrema", {}, {10}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Extremum> observed = list(c.observed);
    std::sort(observed.begin(), observed.end(),
              [](const Extremum& a, const Extremum& b) { return a.time < b.time; });
    std::vector<std::pair<std::size_t, std::size_t>> got;
    for (const ExtremumMatch& m : match_extrema(observed, list(c.model))) {
      got.emplace_back(m.observed, m.model);
    }
    EXPECT_EQ(got, c.expected);
  }
}

// The one-pass window against the rule itself, on series of few distinct
// levels (so ties are common) and windows of every width up to beyond them.
TEST(TidesExtrema, OnePassWindowIsTheRule) {
  std::mt19937 random(37);
  std::uniform_int_distribution<int> level(0, 5);
  for (int round = 0; round < 300; ++round) {
    const std::size_t n = 3 + static_cast<std::size_t>(round % 40);
    std::vector<double> values;
    for (std::size_t i = 0; i < n; ++i) values.push_back(level(random));
    const double separation = 1 + round % 12;
    const std::size_t w = static_cast<std::size_t>(separation);  // hourly
    std::vector<Seconds> highs, lows;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      bool high = true, low = true;
      for (std::size_t j = i > w ? i - w : 0; j < n && j <= i + w; ++j) {
        if (j == i) continue;
        high = high && values[i] > values[j];
        low = low && values[i] < values[j];
      }
      if (high) highs.push_back(static_cast<Seconds>(i) * 3600);
      if (low) lows.push_back(static_cast<Seconds>(i) * 3600);
    }
    const SeriesExtrema found = find_extrema(hourly(n), values, separation);
    ASSERT_EQ(times_of(found.highs), highs) << "round " << round;
    ASSERT_EQ(times_of(found.lows), lows) << "round " << round;
  }
}

}  // namespace
}  // namespace tolvane::tides
