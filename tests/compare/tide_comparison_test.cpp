// One constituent of the observed analysis against the model's: the phase
// difference wrapped, the vector difference, the flags and who is judged.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "compare/json_report.h"
#include "compare/tide_comparison.h"
#include "compare_fixture.h"
#include "files/platform.h"

namespace tolvane::compare {
namespace {

constexpr double PI = 3.14159265358979323846;

// Name and frequency are the same for every fit, so the cases differ only in amplitude, phase in
// degrees and snr.
tides::ConstituentFit fit(double amplitude, double phase, double snr) {
  tides::ConstituentFit f;
  f.name = "M2";
  f.frequency = 0.0805;
  f.amplitude = amplitude;
  f.phase = phase;
  f.snr = snr;
  return f;
}

TEST(CompareTideConstants, DifferencesAndFlags) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string name;
    tides::ConstituentFit observed, model;
    double amplitude_difference, phase_difference, vector_difference;
    // Three states: an empty flag means not judged, which the comparison below keeps distinct from
    // a judged false.
    std::optional<bool> amplitude_flag, phase_flag, vector_flag;
  };
  // Differences are model minus observed. Across north, 5 - 350 = -345 wraps to 15, and the vector
  // difference is the chord 2 * 0.5 * sin(7.5°), about 0.131. Opposite phases give -180, never
  // +180, and their amplitudes add: 0.25 + 0.5 = 0.75. The observed snr alone decides whether
  // flags are set: "snr 2" is judged although its model has an snr of 1.
  const Case cases[] = {
      // Equal amplitudes 60 degrees apart: an equilateral triangle.
      {"equilateral", fit(1, 30, 100), fit(1, 90, 100), 0, 60, 1, false, true, true},
      // The phase difference goes the short way round, into [-180, 180).
      {"across north", fit(0.5, 350, 100), fit(0.5, 5, 100), 0, 15, 1 * std::sin(7.5 * PI / 180),
       false, true, true},
      {"back across north", fit(0.5, 5, 100), fit(0.5, 350, 100), 0, -15,
       1 * std::sin(7.5 * PI / 180), false, true, true},
      {"opposite", fit(0.25, 10, 100), fit(0.5, 190, 100), 0.25, -180, 0.75, true, true, true},
      {"opposite, the other way", fit(0.25, 190, 100), fit(0.5, 10, 100), 0.25, -180, 0.75, true,
       true, true},
      // At a threshold is not beyond it: 0.0625 = 0.05 + 0.0125 is not
      // representable, so thresholds of binary fractions.
      {"at the thresholds", fit(0.5, 100, 100), fit(0.5625, 100, 100), 0.0625, 0, 0.0625, false,
       false, false},
      // Below snr 2 the phase is noise: nothing flagged, nothing judged.
      {"noise", fit(0.01, 0, 1.9), fit(0.3, 180, 1), 0.29, -180, 0.31, std::nullopt, std::nullopt,
       std::nullopt},
      {"snr unknown", fit(0.01, 0, nan), fit(0.3, 180, 1), 0.29, -180, 0.31, std::nullopt,
       std::nullopt, std::nullopt},
      {"no noise", fit(0.01, 0, inf), fit(0.3, 180, 1), 0.29, -180, 0.31, true, true, true},
      {"snr 2", fit(0.01, 0, 2), fit(0.3, 180, 1), 0.29, -180, 0.31, true, true, true},
  };
  TideOptions options;
  // A power of two, as is the step from 0.5 to 0.5625, so the difference equals the threshold
  // exactly and shows that the test is strictly greater.
  options.amplitude_threshold = 0.0625;
  options.phase_threshold = 10;
  options.vector_threshold = 0.0625;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConstituentDifference d = constituent_difference(c.observed, &c.model, options);
    EXPECT_EQ(d.name, "M2");
    EXPECT_EQ(d.observed_amplitude, c.observed.amplitude);
    EXPECT_EQ(*d.model_phase, c.model.phase);
    EXPECT_NEAR(*d.amplitude_difference, c.amplitude_difference, 1e-15);
    EXPECT_NEAR(*d.phase_difference, c.phase_difference, 1e-12);
    EXPECT_NEAR(*d.vector_difference, c.vector_difference, 1e-15);
    EXPECT_EQ(d.amplitude_flag, c.amplitude_flag);
    EXPECT_EQ(d.phase_flag, c.phase_flag);
    EXPECT_EQ(d.vector_flag, c.vector_flag);
  }

  // No model constituent of that name: the observed side alone.
  const ConstituentDifference alone = constituent_difference(fit(0.5, 100, 100), nullptr, options);
  EXPECT_EQ(alone.observed_phase, 100);
  // These are optionals, so the expression asks whether a value is present: a flag set to false
  // would fail here as well.
  EXPECT_FALSE(alone.model_amplitude || alone.phase_difference || alone.vector_difference ||
               alone.amplitude_flag || alone.phase_flag || alone.vector_flag);
}

// Refuses only the start of a thread, with the error a system short of resources gives; other
// calls get the default answer and go through.
CallFault refuse_threads(PlatformCall call, int, std::string_view) {
  return call == CALL_START_THREAD ? CallFault{EAGAIN, SIZE_MAX} : CallFault{};
}

// Runs the same comparison with and without its helper thread and requires the same JSON text, so
// the fallback may not change even the last digit of a figure.
TEST(CompareTideConstants, WithoutASecondThreadTheSame) {
  // Ten days of a mixed tide, hourly; the model a little larger and later.
  using compare_test::HEADER;
  using compare_test::record;
  using compare_test::station_line;
  // The latitude must not be 0, where the nodal corrections cannot be made and no constants would
  // come out.
  std::string observed = HEADER + station_line("S", 35.2), model = HEADER + station_line("S", 35.2);
  for (int h = 0; h < 240; ++h) {
    // `late` is in hours: 0.2 h is about 5.8 degrees of the 12.4206 h wave and 3.0 of the 23.9345
    // h one. At h = 0 the observed level is 1 + 0.4, written as 1.4000.
    const auto level = [h](double scale, double late) {
      const double t = h - late;
      char text[32];
      std::snprintf(
          text, sizeof text, "%.4f",
          scale * (std::cos(2 * PI * t / 12.4206) + 0.4 * std::cos(2 * PI * t / 23.9345)));
      return std::string(text);
    };
    // Records are placed in minutes, hence 60 per hour.
    observed += record(60 * h, level(1, 0));
    model += record(60 * h, level(1.05, 0.2));
  }
  compare_test::TempDir dir;
  compare_test::write_file(dir / "o", observed);
  compare_test::write_file(dir / "m", model);
  CompareOptions options;
  options.tolerance = 0.15;
  options.tides.enabled = true;
  // Reads both files afresh at each call, so the second run takes over nothing from the first.
  const auto compared = [&dir, &options] {
    std::vector<Comparison> list;
    list.push_back(compare_files(dir / "o", dir / "m", options));
    return comparisons_json(list);
  };
  const auto threaded = compared();
  set_fault_source(refuse_threads);
  const auto alone = compared();
  // Reset before the assertions: a failing ASSERT leaves the test at once and would otherwise
  // carry the refusal into later tests.
  set_fault_source(nullptr);
  const auto& station = threaded["comparisons"][0]["stations"][0];
  // Two empty results would also be equal, so first make sure that constants and a residual were
  // really computed.
  ASSERT_FALSE(station["tides"]["constituents"].empty());
  EXPECT_NE(station["residual"], nullptr);
  EXPECT_EQ(threaded.dump(), alone.dump());
}

}  // namespace
}  // namespace tolvane::compare
