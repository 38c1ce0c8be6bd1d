// The harmonic analysis of one station's series and the tide it predicts.
//
// The fit: the mean at the record's middle, a linear trend and, for each
// chosen constituent, F(t) (a cos theta(t) + b sin theta(t)) with the nodal
// and satellite corrections evaluated at every record's time, by ordinary
// least squares. Amplitudes and Greenwich phases follow from a and b; their
// 95 % confidence intervals come from the residual's spectrum, averaged in
// the band of each constituent's species.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::tides {

enum ConstituentChoice {
  CHOICE_AUTO,   // the Rayleigh criterion with the factor 1, from the record's length
  CHOICE_LIST,   // the names given, as given
  CHOICE_NOS37,  // the 37 of NOS's harmonic constants
};

struct AnalysisOptions {
  ConstituentChoice choice = CHOICE_AUTO;
  std::vector<std::string> names;  // CHOICE_LIST, in the table's spelling
  double latitude = 0;             // degrees, for the nodal corrections
  bool nodal = true;               // false: F = 1, U = 0
  bool trend = true;
  bool confidence_intervals = true;
};

// Why there are no constants, or what limits them.
enum AnalysisStatus {
  ANALYSIS_DONE,             // constants (a note may still say what is missing)
  ANALYSIS_NO_RECORDS,       // no usable record
  ANALYSIS_ONE_RECORD,       // one usable record: no length
  ANALYSIS_LATITUDE,         // a latitude of 0 for corrections that need another
  ANALYSIS_UNKNOWN_NAME,     // a listed name not in the table
  ANALYSIS_TOO_FEW_RECORDS,  // fewer usable records than unknowns
  ANALYSIS_SINGULAR,         // the constituents cannot be told apart on these times
};

struct ConstituentFit {
  std::string name;
  std::size_t table_index = 0;
  double frequency = 0;  // cycles per hour, at the reference time
  double amplitude = 0;
  double phase = 0;  // Greenwich phase lag, degrees, 0 <= g < 360
  // 95 % half-widths and the signal-to-noise power ratio (A / sigma_A)^2;
  // NaN where they cannot be computed, the snr +infinity with no noise.
  double amplitude_ci = 0;
  double phase_ci = 0;
  double snr = 0;
  bool predicts = false;  // part of the predicted tide: snr >= 2
};

struct TidalAnalysis {
  AnalysisStatus status = ANALYSIS_NO_RECORDS;
  std::string note;  // empty when there is nothing to say
  std::size_t n = 0;  // usable records
  std::int64_t first = 0, last = 0;  // seconds since 1970, of the first and last usable record
  double reference_time = 0;  // day number of the record's middle
  double record_length = 0;   // days
  double latitude = 0;
  bool nodal = true;
  bool has_trend = true;
  double mean = 0;              // the fitted level at the reference time
  double trend_per_day = 0;     // 0 without a trend
  double residual_std = 0;      // NaN when it cannot be computed
  double explained_variance = 0;  // percent; NaN for a constant series
  std::vector<ConstituentFit> constituents;  // by amplitude, largest first
};

// Analyses a station's records: times in seconds since 1970 (UTC), values
// where a value that is not finite is missing (its time still counts for the
// record's spacing). Records need not be in time order; of records at one
// time the first counts.
TidalAnalysis analyse_series(const std::vector<std::int64_t>& times,
                             const std::vector<double>& values, const AnalysisOptions& options);

// The table indices the choice gives for a record of `length` days; empty
// with the offending name in `unknown` when a listed name is not known.
std::vector<std::size_t> choose_constituents(const AnalysisOptions& options, double length,
                                             std::string& unknown);

// The astronomical tide: mean, trend and every constituent that predicts.
// NaN for an analysis without constants.
double predict_tide(const TidalAnalysis& analysis, std::int64_t seconds);
std::vector<double> predict_series(const TidalAnalysis& analysis,
                                   const std::vector<std::int64_t>& times);

}  // namespace tolvane::tides
