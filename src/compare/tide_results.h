// What --tides adds to a comparison, per station and pooled: the harmonic
// constants of both series on one list of constituents and their
// differences, the statistics of the non-tidal residuals, the worst-case
// outlier frequency, and the high and low waters of the paired series.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "../tides/water_level_skill.h"
#include "statistics.h"

namespace tolvane::compare {

struct TideOptions {
  bool enabled = false;
  double extrema_separation_hours = tides::DEFAULT_EXTREMA_SEPARATION_HOURS;
  // A constituent is flagged beyond these (strictly): amplitude and vector
  // differences in the files' unit, the phase difference in degrees.
  double amplitude_threshold = 0.05;
  double phase_threshold = 10;
  double vector_threshold = 0.05;
};

// Below this observed signal-to-noise ratio a constituent's phase is noise:
// it is neither flagged nor judged.
inline constexpr double JUDGED_SNR = 2;

struct ConstituentDifference {
  std::string name;
  double frequency = 0;  // cycles per hour
  double observed_amplitude = 0;
  double observed_phase = 0;  // degrees, Greenwich
  double observed_snr = 0;    // NaN when it cannot be computed
  // None when the model's analysis has no such constituent.
  std::optional<double> model_amplitude, model_phase;
  std::optional<double> amplitude_difference;  // model - observed
  std::optional<double> phase_difference;      // wrapped to [-180, 180)
  std::optional<double> vector_difference;
  // Only for a judged constituent (observed snr >= JUDGED_SNR).
  std::optional<bool> amplitude_flag, phase_flag, vector_flag;
};

struct StationTides {
  // Why the observed series has no constants, or what limits them (the
  // analysis's note); then no residual and no WOF.
  std::string note;
  std::vector<ConstituentDifference> constituents;  // by observed amplitude
  std::optional<bool> pass;  // no judged constituent flagged; none without one judged
  // Each series minus the tide of its own analysis, pair by pair.
  std::optional<Statistics> residual;
  std::optional<double> wof;  // with a tolerance
  std::optional<bool> wof_pass;
  // Found on the paired values of each side, kept for the page (empty
  // without one).
  tides::SeriesExtrema observed_extrema;
  tides::SeriesExtrema model_extrema;
  tides::ExtremaSkill high_water;
  tides::ExtremaSkill low_water;
  // The residuals at the pairs the chart keeps.
  std::vector<double> chart_observed_residual, chart_model_residual;
};

// Over every station's pairs (residuals, WOF) and matched high and low waters.
struct PooledTides {
  Statistics residual;
  std::optional<double> wof;
  std::optional<bool> wof_pass;
  tides::ExtremaSkill high_water;
  tides::ExtremaSkill low_water;
};

}  // namespace tolvane::compare
