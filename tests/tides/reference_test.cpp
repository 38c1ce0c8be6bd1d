// Every reference series analysed with the reference's settings, against
// the reference's results at the tolerances that come with them; and the
// predicted tide from the reference constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "reference_series.h"
#include "tides/tides.h"

namespace tolvane::tides {
namespace {

using testing::read_reference_json;
using testing::read_reference_series;

// Runs the analysis and the prediction separately against stored results. Each parameterised case
// reads a series and its JSON, fills the options, analyses the records and hands the outcome to
// one comparison function, which checks the overall figures first and then pairs constituents by
// name. The prediction test does no fitting: it builds an analysis by hand from stored constants,
// so a fault in the fit cannot hide or cause one in the prediction.
constexpr double PI = 3.14159265358979323846;

// One run: the series file to read, the result file to compare with, and the options in between.
// The list of names is empty in all cases but the CHOICE_LIST one.
struct ReferenceCase {
  const char* series;
  const char* result;
  ConstituentChoice choice;
  std::vector<std::string> names;
  bool nodal, trend;
};

// |x - expected| within `absolute` or `relative` * |expected|, whichever is larger.
void expect_close(double x, double expected, double relative, double absolute,
                  const std::string& what) {
  // Passing 0 for one tolerance leaves the other alone in force. With 1e-6 relative and 1e-9
  // absolute, the absolute one governs below an expected 0.001. A NaN in x fails, since it
  // compares false with everything.
  const double allowed = std::max(absolute, relative * std::fabs(expected));
  EXPECT_LE(std::fabs(x - expected), allowed)
      << what << ": " << x << " against " << expected;
}

double wrapped_degrees(double d) { return std::remainder(d, 360.0); }

void expect_matches_reference(const TidalAnalysis& analysis, const nlohmann::json& expected,
                              const std::string& label) {
  // A failed ASSERT leaves only this function, not its caller, so the comparison is best kept as
  // the last step of a test.
  ASSERT_EQ(analysis.status, ANALYSIS_DONE) << label << ": " << analysis.note;
  EXPECT_EQ(analysis.n, expected.at("n").get<std::size_t>()) << label;
  EXPECT_EQ(imeds::time_text(analysis.first), expected.at("first").get<std::string>()) << label;
  EXPECT_EQ(imeds::time_text(analysis.last), expected.at("last").get<std::string>()) << label;
  expect_close(analysis.mean, expected.at("mean").get<double>(), 1e-9, 0, label + " mean");
  if (expected.at("trend").is_null()) {
    EXPECT_FALSE(analysis.has_trend) << label;
  } else {
    // The reference gives the trend per year of 365.25 days, the analysis per day.
    expect_close(analysis.trend_per_day * 365.25, expected.at("trend").get<double>(), 1e-9, 1e-12,
                 label + " trend");
  }
  expect_close(analysis.residual_std, expected.at("residual_std").get<double>(), 1e-6, 1e-12,
               label + " residual_std");
  expect_close(analysis.explained_variance, expected.at("explained_variance").get<double>(), 0,
               1e-7, label + " explained_variance");

  const auto& constituents = expected.at("constituents");
  // The pointers refer into `expected`, which must outlive the map. Pairing by name keeps two
  // constituents of almost equal amplitude from failing just because they changed places.
  std::map<std::string, const nlohmann::json*> by_name;
  for (const auto& c : constituents) by_name[c.at("name").get<std::string>()] = &c;
  // Equal counts, together with the lookup of each fitted name below, also expose a reference
  // constituent that the fit left out.
  ASSERT_EQ(analysis.constituents.size(), constituents.size()) << label;
  for (std::size_t k = 1; k < analysis.constituents.size(); ++k) {
    EXPECT_GE(analysis.constituents[k - 1].amplitude, analysis.constituents[k].amplitude) << label;
  }
  for (const ConstituentFit& fit : analysis.constituents) {
    const auto found = by_name.find(fit.name);
    ASSERT_NE(found, by_name.end()) << label << ": " << fit.name << " is not in the reference";
    const nlohmann::json& c = *found->second;
    const std::string what = label + " " + fit.name;
    const double a = c.at("amplitude").get<double>();
    expect_close(fit.frequency, c.at("frequency").get<double>(), 1e-12, 0, what + " frequency");
    expect_close(fit.amplitude, a, 1e-6, 1e-9, what + " amplitude");
    // An amplitude error of 1e-9 can turn the phase by about 1e-9 / a radians, so small
    // constituents get more room. At a = 1e-5 that is 1e-4 radians, or 0.0057 degrees; above about
    // 5.7e-4 the fixed 1e-4 degrees is the larger.
    const double phase_allowed = std::max(1e-4, (1e-9 / a) * 180.0 / PI);
    EXPECT_LE(std::fabs(wrapped_degrees(fit.phase - c.at("phase").get<double>())), phase_allowed)
        << what << " phase " << fit.phase;
    EXPECT_GE(fit.phase, 0.0);
    EXPECT_LT(fit.phase, 360.0);
    // JSON has no infinity or NaN, so a null in the reference requires a non-finite value here.
    const auto interval = [&](double x, const char* field, double relative, double absolute) {
      const auto& e = c.at(field);
      if (e.is_null()) {
        EXPECT_FALSE(std::isfinite(x)) << what << " " << field << " should be null, is " << x;
      } else {
        expect_close(x, e.get<double>(), relative, absolute, what + " " + field);
      }
    };
    interval(fit.amplitude_ci, "amplitude_ci", 1e-3, 1e-9);
    // Phase interval and snr both depend on the amplitude as a divisor or a ratio, so their
    // relative tolerance widens once a falls below 2e-6.
    interval(fit.phase_ci, "phase_ci", std::max(1e-3, 2e-9 / a), 0);
    interval(fit.snr, "snr", std::max(1e-3, 2e-9 / a), 0);
  }
}

class ReferenceAnalysis : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceAnalysis, MatchesTheReferenceResults) {
  const ReferenceCase& c = GetParam();
  const auto series = read_reference_series(c.series);
  const auto expected = read_reference_json(c.result);
  // Only the first station of the first analysis in the result file is compared.
  const auto& station = expected.at("analyses").at(0).at("stations").at(0);
  // Catches a series paired with another station's results before any numbers are compared.
  ASSERT_EQ(series.identifier, station.at("identifier").get<std::string>());
  AnalysisOptions options;
  options.choice = c.choice;
  options.names = c.names;
  // The latitude comes from the series file's header, not from the expected results.
  options.latitude = series.latitude;
  options.nodal = c.nodal;
  options.trend = c.trend;
  const TidalAnalysis analysis = analyse_series(series.times, series.values, options);
  expect_matches_reference(analysis, station, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    EveryReferenceSeries, ReferenceAnalysis,
    ::testing::Values(
        ReferenceCase{"syn8_2y.txt", "syn8_2y.json", CHOICE_AUTO, {}, true, true},
        ReferenceCase{"HNL2010.txt", "HNL2010.json", CHOICE_AUTO, {}, true, true},
        ReferenceCase{"month_6min.txt", "month_6min.json", CHOICE_AUTO, {}, true, true},
        ReferenceCase{"gaps_blocks.txt", "gaps_blocks.json", CHOICE_AUTO, {}, true, true},
        ReferenceCase{"gaps_fill.txt", "gaps_fill.json", CHOICE_AUTO, {}, true, true},
        ReferenceCase{"irregular.txt", "irregular.json", CHOICE_AUTO, {}, true, true},
        ReferenceCase{"trend_5y.txt", "trend_5y.json", CHOICE_AUTO, {}, true, true},
        ReferenceCase{"HNL2010.txt", "HNL2010_list5.json", CHOICE_LIST,
                      {"M2", "S2", "N2", "K1", "O1"}, true, true},
        ReferenceCase{"HNL2010.txt", "HNL2010_nos37.json", CHOICE_NOS37, {}, true, true},
        ReferenceCase{"HNL2010.txt", "HNL2010_nonodal_notrend.json", CHOICE_AUTO, {}, false,
                      false}),
    [](const ::testing::TestParamInfo<ReferenceCase>& param_info) {
      // Named after the result file, because HNL2010.txt serves four cases and test names must be
      // unique. The extension is cut at the first dot, and any other character GoogleTest would
      // not accept becomes an underscore.
      std::string name = param_info.param.result;
      name = name.substr(0, name.find('.'));
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// The predicted tide at the reference's times from the reference constants
// (mean, trend, every constituent with an snr of at least 2).
TEST(ReferencePrediction, ReproducesThePredictedTide) {
  for (const char* name : {"predict_HNL2010.json", "predict_syn8_2y.json"}) {
    const auto document = read_reference_json(name);
    const auto& station = document.at("constants").at("analyses").at(0).at("stations").at(0);
    TidalAnalysis analysis;
    analysis.status = ANALYSIS_DONE;
    analysis.latitude = station.at("latitude").get<double>();
    analysis.mean = station.at("mean").get<double>();
    // Per year to per day, the reverse of the conversion in the analysis comparison; no trend
    // becomes a slope of zero.
    analysis.trend_per_day =
        station.at("trend").is_null() ? 0.0 : station.at("trend").get<double>() / 365.25;
    // The midpoint of the first and last record, in day numbers rather than seconds.
    analysis.reference_time = (day_number(testing::parse_time(station.at("first"))) +
                               day_number(testing::parse_time(station.at("last")))) /
                              2;
    for (const auto& c : station.at("constituents")) {
      ConstituentFit fit;
      fit.name = c.at("name").get<std::string>();
      // The result is dereferenced unchecked, so each name in the document must be one the table
      // knows.
      fit.table_index = *find_constituent(fit.name);
      fit.amplitude = c.at("amplitude").get<double>();
      fit.phase = c.at("phase").get<double>();
      // A null snr stands for a non-finite one and counts as predicting; exactly 2 does too.
      fit.predicts = c.at("snr").is_null() || c.at("snr").get<double>() >= 2;
      analysis.constituents.push_back(fit);
    }
    std::vector<std::int64_t> times;
    std::vector<double> expected;
    for (const auto& t : document.at("times")) times.push_back(testing::parse_time(t));
    for (const auto& h : document.at("tide")) expected.push_back(h.get<double>());
    // Both checks must stop the test: the loop indexes the two lists together, and with no times
    // it would pass without comparing anything.
    ASSERT_EQ(times.size(), expected.size()) << name;
    ASSERT_FALSE(times.empty()) << name;
    const std::vector<double> tide = predict_series(analysis, times);
    for (std::size_t k = 0; k < times.size(); ++k) {
      EXPECT_NEAR(tide[k], expected[k], 1e-9) << name << " at " << imeds::time_text(times[k]);
      // Exact equality on purpose: predicting one time and predicting a series must give the same
      // double, not merely close ones.
      EXPECT_EQ(predict_tide(analysis, times[k]), tide[k]);
    }
  }
}

}  // namespace
}  // namespace tolvane::tides
