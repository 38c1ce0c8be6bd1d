#include "tide_json.h"

namespace tolvane::compare {
namespace {

using json = nlohmann::ordered_json;

template <typename T>
json or_null(const std::optional<T>& value) {
  if (!value) return nullptr;
  return *value;
}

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

}  // namespace

void add_station_tides_json(json& out, const StationTides& tides) {
  out["high_water"] = extrema_json(tides.high_water);
  out["low_water"] = extrema_json(tides.low_water);
}

void add_pooled_tides_json(json& out, const PooledTides& tides) {
  out["high_water"] = extrema_json(tides.high_water);
  out["low_water"] = extrema_json(tides.low_water);
}

}  // namespace tolvane::compare
