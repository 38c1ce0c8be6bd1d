#include "tide_csv.h"

#include <cmath>

#include "report_text.h"

namespace tolvane::compare {
namespace {

constexpr const char* EXTREMA_COLUMNS[] = {
    "observed",        "model",          "matched",        "unmatched_observed",
    "unmatched_model", "amplitude_bias", "amplitude_rmse", "amplitude_cf",
    "time_mean",       "time_rmse",      "time_cf",        "time_pass"};
constexpr std::size_t EXTREMA_FIELDS = sizeof EXTREMA_COLUMNS / sizeof EXTREMA_COLUMNS[0];

std::string number(const std::optional<double>& value) {
  return value && std::isfinite(*value) ? detail::shortest_number(*value) : std::string();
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
  fields.push_back(s.time_pass ? (*s.time_pass ? "true" : "false") : "");
}

}  // namespace

bool csv_has_tides(const std::vector<Comparison>& comparisons) {
  for (const Comparison& c : comparisons) {
    if (!c.failed && c.all_tides) return true;
  }
  return false;
}

std::string tides_csv_header() {
  std::string header;
  for (const char* kind : {"high_water_", "low_water_"}) {
    for (const char* column : EXTREMA_COLUMNS) header += std::string(",") + kind + column;
  }
  return header;
}

std::vector<std::string> station_tides_csv(const StationResult& station) {
  std::vector<std::string> fields;
  if (!station.tides) return std::vector<std::string>(2 * EXTREMA_FIELDS);
  add_extrema(fields, station.tides->high_water);
  add_extrema(fields, station.tides->low_water);
  return fields;
}

std::vector<std::string> pooled_tides_csv(const Comparison& c) {
  std::vector<std::string> fields;
  if (!c.all_tides) return std::vector<std::string>(2 * EXTREMA_FIELDS);
  add_extrema(fields, c.all_tides->high_water);
  add_extrema(fields, c.all_tides->low_water);
  return fields;
}

}  // namespace tolvane::compare
