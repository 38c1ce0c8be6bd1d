// The analysis on series built from known constants, and on the inputs that
// give no constants: each with its note, never an invented constituent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tides/tides.h"

namespace tolvane::tides {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t START_2030 = 1893456000;  // 2030-01-01T00:00:00

struct Known {
  const char* name;
  double amplitude, phase;
};

// Constants of a mixed tide, with a mean and a trend of 5 cm a year.
TidalAnalysis known_constants(const std::vector<Known>& known, double latitude,
                              double reference_time) {
  TidalAnalysis analysis;
  analysis.status = ANALYSIS_DONE;
  analysis.latitude = latitude;
  analysis.mean = 0.75;
  analysis.trend_per_day = 0.05 / 365.25;
  analysis.reference_time = reference_time;
  for (const Known& k : known) {
    ConstituentFit fit;
    fit.name = k.name;
    fit.table_index = *find_constituent(k.name);
    fit.amplitude = k.amplitude;
    fit.phase = k.phase;
    fit.predicts = true;
    analysis.constituents.push_back(fit);
  }
  return analysis;
}

std::vector<std::int64_t> hourly(std::int64_t start, std::size_t n) {
  std::vector<std::int64_t> times(n);
  for (std::size_t k = 0; k < n; ++k) times[k] = start + static_cast<std::int64_t>(k) * HOUR;
  return times;
}

// Three years hourly (the node moves 58 degrees), with a month missing:
// the constants, the mean and the trend come back, and the analysis's own
// prediction is the series.
TEST(SyntheticSeries, KnownConstantsWithNodalCorrectionsAreRecovered) {
  const std::vector<Known> known = {{"M2", 0.81, 17.5},  {"S2", 0.22, 300.25}, {"N2", 0.16, 355},
                                    {"K1", 0.41, 123.4}, {"O1", 0.27, 99.9},   {"Q1", 0.05, 180},
                                    {"M4", 0.02, 3.25},  {"MS4", 0.012, 250}};
  std::vector<std::int64_t> times = hourly(START_2030, 3 * 8760);
  const double reference_time = (day_number(times.front()) + day_number(times.back())) / 2;
  const TidalAnalysis truth = known_constants(known, -41.3, reference_time);
  std::vector<double> values = predict_series(truth, times);
  for (std::size_t k = 9000; k < 9000 + 720; ++k) values[k] = NaN;

  AnalysisOptions options;
  options.choice = CHOICE_LIST;
  for (const Known& k : known) options.names.push_back(k.name);
  options.latitude = -41.3;
  const TidalAnalysis analysis = analyse_series(times, values, options);
  ASSERT_EQ(analysis.status, ANALYSIS_DONE) << analysis.note;
  EXPECT_EQ(analysis.note, "");
  EXPECT_EQ(analysis.n, times.size() - 720);
  EXPECT_NEAR(analysis.mean, 0.75, 1e-9);
  EXPECT_NEAR(analysis.trend_per_day * 365.25, 0.05, 1e-9);
  ASSERT_EQ(analysis.constituents.size(), known.size());
  for (std::size_t k = 0; k < known.size(); ++k) {
    // Sorted by amplitude: M2, K1, O1, S2, N2, Q1, M4, MS4.
    const ConstituentFit& fit = analysis.constituents[k];
    const Known* expected = nullptr;
    for (const Known& c : known) {
      if (fit.name == c.name) expected = &c;
    }
    ASSERT_NE(expected, nullptr) << fit.name;
    EXPECT_NEAR(fit.amplitude, expected->amplitude, 1e-9 * expected->amplitude) << fit.name;
    EXPECT_NEAR(std::remainder(fit.phase - expected->phase, 360.0), 0, 1e-7) << fit.name;
    EXPECT_GT(fit.snr, 2) << fit.name;  // no noise at all
  }
  EXPECT_EQ(analysis.constituents[0].name, "M2");
  EXPECT_EQ(analysis.constituents[1].name, "K1");
  EXPECT_LT(analysis.residual_std, 1e-9);
  const std::vector<double> tide = predict_series(analysis, times);
  for (std::size_t k = 0; k < times.size(); k += 7) {
    const double expected = std::isnan(values[k]) ? predict_tide(truth, times[k]) : values[k];
    ASSERT_NEAR(tide[k], expected, 1e-9) << k;
  }
}

// Records out of time order and repeated times: the first record of each
// time counts, as if the series had come in order.
TEST(SyntheticSeries, OrderAndRepeatedTimesDoNotChangeTheAnalysis) {
  const std::vector<std::int64_t> times = hourly(START_2030, 24 * 40);
  const double reference_time = (day_number(times.front()) + day_number(times.back())) / 2;
  const std::vector<double> values =
      predict_series(known_constants({{"M2", 1, 40}, {"K1", 0.3, 200}}, 50, reference_time), times);
  AnalysisOptions options;
  options.latitude = 50;
  const TidalAnalysis in_order = analyse_series(times, values, options);
  std::vector<std::int64_t> shuffled_times;
  std::vector<double> shuffled_values;
  for (std::size_t k = times.size(); k-- > 0;) {
    shuffled_times.push_back(times[k]);
    shuffled_values.push_back(values[k]);
    if (k % 10 == 0) {  // a later record at the same time, which does not count
      shuffled_times.push_back(times[k]);
      shuffled_values.push_back(99.0);
    }
  }
  const TidalAnalysis shuffled = analyse_series(shuffled_times, shuffled_values, options);
  ASSERT_EQ(shuffled.status, ANALYSIS_DONE);
  EXPECT_EQ(shuffled.n, in_order.n);
  ASSERT_EQ(shuffled.constituents.size(), in_order.constituents.size());
  EXPECT_EQ(shuffled.mean, in_order.mean);
  for (std::size_t k = 0; k < in_order.constituents.size(); ++k) {
    EXPECT_EQ(shuffled.constituents[k].name, in_order.constituents[k].name);
    EXPECT_NEAR(shuffled.constituents[k].amplitude, in_order.constituents[k].amplitude, 1e-12);
  }
}

struct BadInput {
  const char* what;
  std::vector<std::int64_t> times;
  std::vector<double> values;
  double latitude;
  ConstituentChoice choice;
  std::vector<std::string> names;
  AnalysisStatus status;
  const char* note;
};

TEST(BadInput, GivesANoteAndNoInventedConstant) {
  const std::vector<std::int64_t> day = hourly(START_2030, 25);
  std::vector<double> tide(25);
  for (std::size_t k = 0; k < 25; ++k) tide[k] = std::cos(0.5 * static_cast<double>(k));
  const BadInput cases[] = {
      {"an empty station", {}, {}, 30, CHOICE_AUTO, {}, ANALYSIS_NO_RECORDS, "no usable record"},
      {"all values missing", day, std::vector<double>(25, NaN), 30, CHOICE_AUTO, {},
       ANALYSIS_NO_RECORDS, "no usable record"},
      {"one record", {START_2030}, {1.0}, 30, CHOICE_AUTO, {}, ANALYSIS_ONE_RECORD,
       "one usable record: no length to analyse"},
      {"one usable record among missing ones", day,
       [] {
         std::vector<double> v(25, NaN);
         v[3] = 1;
         return v;
       }(),
       30, CHOICE_AUTO, {}, ANALYSIS_ONE_RECORD, "one usable record: no length to analyse"},
      {"latitude 0", day, tide, 0.0, CHOICE_AUTO, {}, ANALYSIS_LATITUDE,
       "the nodal corrections of K1 need a latitude other than 0"},
      {"an unknown name", day, tide, 30, CHOICE_LIST, {"M2", "M22"}, ANALYSIS_UNKNOWN_NAME,
       "no constituent is called M22"},
      {"fewer records than unknowns", hourly(START_2030, 10),
       std::vector<double>(tide.begin(), tide.begin() + 10), 30, CHOICE_NOS37, {},
       ANALYSIS_TOO_FEW_RECORDS, "fewer usable records (10) than unknowns (76)"},
      // Once a day S2 is always at the same phase: its columns are the mean's.
      {"S2 sampled once a day",
       [] {
         std::vector<std::int64_t> t;
         for (std::int64_t k = 0; k < 60; ++k) t.push_back(START_2030 + k * 86400);
         return t;
       }(),
       std::vector<double>(60, 1.0), 30, CHOICE_LIST, {"S2"}, ANALYSIS_SINGULAR,
       "the constituents cannot be told apart on these times"},
  };
  for (const BadInput& c : cases) {
    AnalysisOptions options;
    options.latitude = c.latitude;
    options.choice = c.choice;
    options.names = c.names;
    const TidalAnalysis analysis = analyse_series(c.times, c.values, options);
    EXPECT_EQ(analysis.status, c.status) << c.what;
    EXPECT_EQ(analysis.note, c.note) << c.what;
    EXPECT_TRUE(analysis.constituents.empty()) << c.what;
    EXPECT_TRUE(std::isnan(predict_tide(analysis, START_2030))) << c.what;
  }
}

// Two records an hour apart separate no constituent: the mean and trend
// alone, with a note; and no intervals where records and unknowns are as
// many; a listed pair the record cannot separate is fitted, with a warning.
TEST(BadInput, TooShortForAnyConstituentFitsTheMeanAndTrendAlone) {
  AnalysisOptions options;
  options.latitude = 30;
  const TidalAnalysis analysis =
      analyse_series({START_2030, START_2030 + HOUR}, {1.0, 2.0}, options);
  ASSERT_EQ(analysis.status, ANALYSIS_DONE);
  EXPECT_EQ(analysis.note, "too short for any constituent: only the mean and trend are fitted");
  EXPECT_TRUE(analysis.constituents.empty());
  // Day numbers near 7.4e5 carry times to about 1e-10 days, so an hour's
  // length is known to a few parts in 1e9.
  EXPECT_NEAR(analysis.mean, 1.5, 1e-8);
  EXPECT_NEAR(analysis.trend_per_day, 24.0, 1e-7);
  EXPECT_NEAR(predict_tide(analysis, START_2030 + 2 * HOUR), 3.0, 1e-8);

  options.choice = CHOICE_LIST;
  options.names = {"M2"};
  const TidalAnalysis exact = analyse_series(hourly(START_2030, 4), {1, 2, 1, 3}, options);
  ASSERT_EQ(exact.status, ANALYSIS_DONE);
  EXPECT_EQ(exact.note, "as many usable records as unknowns: no confidence intervals");
  ASSERT_EQ(exact.constituents.size(), 1u);
  EXPECT_TRUE(std::isnan(exact.constituents[0].amplitude_ci));
  EXPECT_TRUE(std::isnan(exact.constituents[0].snr));

  options.names = {"M2", "S2", "K2", "T2"};
  std::vector<double> values(24 * 40);
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = std::sin(0.5 * static_cast<double>(k));
  const TidalAnalysis close = analyse_series(hourly(START_2030, values.size()), values, options);
  ASSERT_EQ(close.status, ANALYSIS_DONE);
  EXPECT_EQ(close.note, "S2 and K2 are closer in frequency than this record can separate");
  EXPECT_EQ(close.constituents.size(), 4u);
}

// At a pole and at the equator without corrections the analysis computes.
TEST(BadInput, PolesAndAnEquatorWithoutCorrectionsCompute) {
  const std::vector<std::int64_t> times = hourly(START_2030, 24 * 30);
  const double reference_time = (day_number(times.front()) + day_number(times.back())) / 2;
  for (double latitude : {90.0, -90.0, 0.0}) {
    const bool nodal = latitude != 0.0;
    TidalAnalysis truth = known_constants({{"M2", 1, 40}, {"O1", 0.3, 200}}, latitude,
                                          reference_time);
    truth.nodal = nodal;
    const std::vector<double> values = predict_series(truth, times);
    AnalysisOptions options;
    options.latitude = latitude;
    options.nodal = nodal;
    options.choice = CHOICE_LIST;
    options.names = {"M2", "O1"};
    const TidalAnalysis analysis = analyse_series(times, values, options);
    ASSERT_EQ(analysis.status, ANALYSIS_DONE) << latitude;
    EXPECT_NEAR(analysis.constituents[0].amplitude, 1.0, 1e-9) << latitude;
    EXPECT_NEAR(analysis.constituents[1].amplitude, 0.3, 1e-9) << latitude;
  }
}

}  // namespace
}  // namespace tolvane::tides
