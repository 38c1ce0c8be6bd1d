/*
 * Adds the tide figures to a JSON object that the caller has already begun, one function for a
 * station and one for the pooled results. Small converters turn structs into JSON values and write
 * a missing figure as null, so a key stays in place whether or not its value exists. The ordered
 * json type keeps keys in the order they are inserted, which makes the order of the statements
 * here the order in the report.
 */
#include "tide_json.h"

#include <cmath>

#include "json_report.h"

namespace tolvane::compare {
namespace {

using json = nlohmann::ordered_json;

// The nullptr becomes a JSON null. This serves numbers and flags alike, so a flag has three
// states: true, false, and null for not judged.
template <typename T>
json or_null(const std::optional<T>& value) {
  if (!value) return nullptr;
  return *value;
}

// For the plain double fields, which have no empty state of their own; JSON has no notation for
// NaN or infinity.
json finite_or_null(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

json extrema_json(const tides::ExtremaSkill& s) {
  return json{{"observed", s.observed},
              {"model", s.model},
              {"matched", s.matched},
              {"unmatched_observed", s.unmatched_observed},
              {"unmatched_model", s.unmatched_model},
              {"amplitude_bias", or_null(s.amplitude_bias)},
              {"amplitude_rmse", or_null(s.amplitude_rmse)},
              {"amplitude_cf", or_null(s.amplitude_cf)},
              {"time_mean", or_null(s.time_mean)},
              {"time_rmse", or_null(s.time_rmse)},
              {"time_cf", or_null(s.time_cf)},
              {"time_pass", or_null(s.time_pass)}};
}

json constituent_json(const ConstituentDifference& d) {
  return json{{"name", d.name},
              {"frequency", finite_or_null(d.frequency)},
              {"observed_amplitude", finite_or_null(d.observed_amplitude)},
              {"observed_phase", finite_or_null(d.observed_phase)},
              {"model_amplitude", or_null(d.model_amplitude)},
              {"model_phase", or_null(d.model_phase)},
              {"amplitude_difference", or_null(d.amplitude_difference)},
              {"phase_difference", or_null(d.phase_difference)},
              {"vector_difference", or_null(d.vector_difference)},
              {"amplitude_flag", or_null(d.amplitude_flag)},
              {"phase_flag", or_null(d.phase_flag)},
              {"vector_flag", or_null(d.vector_flag)}};
}

// The pooled caller passes a plain Statistics, which converts to a filled optional, so null can
// only come out for a station.
json residual_json(const std::optional<Statistics>& residual) {
  if (!residual) return nullptr;
  json out = json::object();
  detail::add_statistics_json(out, *residual);
  detail::add_skill_json(out, *residual);
  return out;
}

}  // namespace

// The object passed in must be a JSON object or null, since setting a key on another kind of value
// throws. Keys already there stay, except that one of the same name is overwritten.
void add_station_tides_json(json& out, const StationTides& tides) {
  json constituents = json::array();
  for (const ConstituentDifference& d : tides.constituents) {
    constituents.push_back(constituent_json(d));
  }
  // The constituents' verdict sits inside "tides" beside their list, while the residual, WOF and
  // water-level figures go directly into the station's object, under the same keys as in the
  // pooled one.
  out["tides"] = json{{"constituents", std::move(constituents)}, {"pass", or_null(tides.pass)}};
  out["residual"] = residual_json(tides.residual);
  out["wof"] = or_null(tides.wof);
  out["wof_pass"] = or_null(tides.wof_pass);
  out["high_water"] = extrema_json(tides.high_water);
  out["low_water"] = extrema_json(tides.low_water);
}

void add_pooled_tides_json(json& out, const PooledTides& tides) {
  out["residual"] = residual_json(tides.residual);
  out["wof"] = or_null(tides.wof);
  out["wof_pass"] = or_null(tides.wof_pass);
  out["high_water"] = extrema_json(tides.high_water);
  out["low_water"] = extrema_json(tides.low_water);
}

}  // namespace tolvane::compare
