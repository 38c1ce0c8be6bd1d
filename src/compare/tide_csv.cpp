/*
 * Builds the tide fields of CSV rows as vectors of text, and the header string they must line up
 * with. A station's or pooled row fills the first 50 fields and leaves the last 12 blank, while a
 * constituent's row does the reverse, so both kinds fit under one header of 62 columns. Fields are
 * matched to names by position alone: the column arrays, the helpers that push values and the
 * header have to change together. A missing value becomes an empty field and so does not shift
 * those after it.
 */
#include "tide_csv.h"

#include <cmath>

#include "report/number_text.h"

namespace tolvane::compare {
namespace {

// Same order as the pushes in add_extrema. The header uses the list twice, with the prefixes
// high_water_ and low_water_, so a name added here adds two columns.
constexpr const char* EXTREMA_COLUMNS[] = {
    "observed",        "model",          "matched",        "unmatched_observed",
    "unmatched_model", "amplitude_bias", "amplitude_rmse", "amplitude_cf",
    "time_mean",       "time_rmse",      "time_cf",        "time_pass"};
// The series' statistics and skill criteria, as the CSV's own columns name them.
constexpr const char* RESIDUAL_COLUMNS[] = {
    "n",         "n_observed", "coverage",  "mean_obs", "mean_model", "bias", "mae", "rmse",
    "crmse",     "std_obs",    "std_model", "r",        "si",         "nse",  "d",   "slope",
    "intercept", "cf",         "pof",       "nof",      "mdpo",       "mdno", "pass"};
constexpr const char* CONSTITUENT_COLUMNS[] = {
    "constituent",       "frequency",      "observed_amplitude",   "observed_phase",
    "model_amplitude",   "model_phase",    "amplitude_difference", "phase_difference",
    "vector_difference", "amplitude_flag", "phase_flag",           "vector_flag"};

// The array is taken by reference so that its length is deduced at compile time; a plain pointer
// would not compile here.
template <typename T, std::size_t N>
constexpr std::size_t count_of(T (&)[N]) {
  return N;
}
// A station's and all stations' own columns: tides_pass, wof, wof_pass, the
// residual's, the high and low waters'.
constexpr std::size_t STATION_FIELDS =
    3 + count_of(RESIDUAL_COLUMNS) + 2 * count_of(EXTREMA_COLUMNS);

// NaN and infinity come out as empty fields too, just like a missing value. The plain doubles of
// constituent_csv convert to an optional on the way in.
std::string number(const std::optional<double>& value) {
  return value && std::isfinite(*value) ? report::shortest_text(*value) : std::string();
}

std::string truth(const std::optional<bool>& value) {
  return value ? (*value ? "true" : "false") : "";
}

template <typename Integer>
std::string whole(const std::optional<Integer>& value) {
  return value ? std::to_string(*value) : std::string();
}

void add_extrema(std::vector<std::string>& fields, const tides::ExtremaSkill& s) {
  for (const std::uint64_t n :
       {s.observed, s.model, s.matched, s.unmatched_observed, s.unmatched_model}) {
    fields.push_back(std::to_string(n));
  }
  for (const auto* value : {&s.amplitude_bias, &s.amplitude_rmse, &s.amplitude_cf, &s.time_mean,
                            &s.time_rmse, &s.time_cf}) {
    fields.push_back(number(*value));
  }
  fields.push_back(truth(s.time_pass));
}

// Adds 23 fields either way. Without statistics they are blanks, which keeps the high and low
// water fields that follow under their own names.
void add_residual(std::vector<std::string>& fields, const std::optional<Statistics>& residual) {
  if (!residual) {
    fields.resize(fields.size() + count_of(RESIDUAL_COLUMNS));
    return;
  }
  const Statistics& s = *residual;
  fields.push_back(std::to_string(s.n));
  fields.push_back(std::to_string(s.n_observed));
  // These 18 follow the two counts and come before mdpo, mdno and pass, in the order of
  // RESIDUAL_COLUMNS: 2 + 18 + 3 = 23.
  for (const auto* value :
       {&s.coverage, &s.mean_obs, &s.mean_model, &s.bias, &s.mae, &s.rmse, &s.crmse, &s.std_obs,
        &s.std_model, &s.r, &s.si, &s.nse, &s.d, &s.slope, &s.intercept, &s.cf, &s.pof, &s.nof}) {
    fields.push_back(number(*value));
  }
  fields.push_back(whole(s.mdpo));
  fields.push_back(whole(s.mdno));
  fields.push_back(truth(s.pass));
}

}  // namespace

bool csv_has_tides(const std::vector<Comparison>& comparisons) {
  for (const Comparison& c : comparisons) {
    // A failed comparison does not count, even if it holds pooled tides.
    if (!c.failed && c.all_tides) return true;
  }
  return false;
}

std::string tides_csv_header() {
  std::string header = ",tides_pass,wof,wof_pass";
  for (const char* column : RESIDUAL_COLUMNS) header += std::string(",residual_") + column;
  for (const char* kind : {"high_water_", "low_water_"}) {
    for (const char* column : EXTREMA_COLUMNS) header += std::string(",") + kind + column;
  }
  for (const char* column : CONSTITUENT_COLUMNS) header += std::string(",") + column;
  return header;
}

std::vector<std::string> station_tides_csv(const StationResult& station) {
  std::vector<std::string> fields;
  if (station.tides) {
    const StationTides& t = *station.tides;
    fields.push_back(truth(t.pass));
    fields.push_back(number(t.wof));
    fields.push_back(truth(t.wof_pass));
    add_residual(fields, t.residual);
    add_extrema(fields, t.high_water);
    add_extrema(fields, t.low_water);
  }
  // Pads to the full 62 fields: from 50 when the station has tides, from none when it has not. As
  // resize also cuts, a surplus field pushed above would push the constituent blanks out of step
  // without changing the row's length.
  fields.resize(STATION_FIELDS + count_of(CONSTITUENT_COLUMNS));
  return fields;
}

std::vector<std::string> pooled_tides_csv(const Comparison& c) {
  std::vector<std::string> fields;
  if (c.all_tides) {
    const PooledTides& t = *c.all_tides;
    // PooledTides has no pass of its own; the blank holds the place of tides_pass so that wof
    // stays in the second column.
    fields.push_back("");
    fields.push_back(number(t.wof));
    fields.push_back(truth(t.wof_pass));
    add_residual(fields, t.residual);
    add_extrema(fields, t.high_water);
    add_extrema(fields, t.low_water);
  }
  fields.resize(STATION_FIELDS + count_of(CONSTITUENT_COLUMNS));
  return fields;
}

std::vector<std::string> constituent_csv(const ConstituentDifference& d) {
  // Starts with 50 empty strings, so the name lands in field 51, the first of the constituent
  // columns.
  std::vector<std::string> fields(STATION_FIELDS);
  fields.push_back(d.name);
  for (const double value : {d.frequency, d.observed_amplitude, d.observed_phase}) {
    fields.push_back(number(value));
  }
  for (const auto* value : {&d.model_amplitude, &d.model_phase, &d.amplitude_difference,
                            &d.phase_difference, &d.vector_difference}) {
    fields.push_back(number(*value));
  }
  for (const auto* flag : {&d.amplitude_flag, &d.phase_flag, &d.vector_flag}) {
    fields.push_back(truth(*flag));
  }
  return fields;
}

}  // namespace tolvane::compare
