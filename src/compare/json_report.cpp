// Numbers that cannot be computed are null; texts from the files are JSON
// strings, bytes that are not UTF-8 becoming U+FFFD.
#include "json_report.h"

#include <cmath>

#include "tide_json.h"

namespace tolvane::compare {
namespace {

using json = nlohmann::ordered_json;

template <typename T>
json or_null(const std::optional<T>& value) {
  if (!value) return nullptr;
  return *value;
}

json finite_or_null(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

json numbers(const std::vector<double>& values) {
  if (values.empty()) return nullptr;
  json out = json::array();
  for (const double v : values) out.push_back(v);
  return out;
}

}  // namespace

// The statistics shared by a station and "all", in the document's order.
void detail::add_statistics_json(json& out, const Statistics& s) {
  out["n"] = s.n;
  out["n_observed"] = s.n_observed;
  out["coverage"] = or_null(s.coverage);
  out["mean_obs"] = or_null(s.mean_obs);
  out["mean_model"] = or_null(s.mean_model);
  out["bias"] = or_null(s.bias);
  out["mae"] = or_null(s.mae);
  out["rmse"] = or_null(s.rmse);
  out["crmse"] = or_null(s.crmse);
  out["std_obs"] = or_null(s.std_obs);
  out["std_model"] = or_null(s.std_model);
  out["r"] = or_null(s.r);
  out["si"] = or_null(s.si);
  out["nse"] = or_null(s.nse);
  out["d"] = or_null(s.d);
  out["slope"] = or_null(s.slope);
  out["intercept"] = or_null(s.intercept);
}

void detail::add_skill_json(json& out, const Statistics& s) {
  out["cf"] = or_null(s.cf);
  out["pof"] = or_null(s.pof);
  out["nof"] = or_null(s.nof);
  out["mdpo"] = or_null(s.mdpo);
  out["mdno"] = or_null(s.mdno);
  out["pass"] = or_null(s.pass);
}

namespace {

using detail::add_skill_json;
using detail::add_statistics_json;

json quantiles_json(const Statistics& s) {
  json p = json::array();
  for (int k = 0; k < QUANTILE_COUNT; ++k) p.push_back(quantile_probability(k));
  return json{{"p", std::move(p)},
              {"observed", numbers(s.quantiles_observed)},
              {"model", numbers(s.quantiles_model)}};
}

json peak_json(const std::optional<Peak>& peak) {
  if (!peak) {
    return json{{"observed", nullptr},   {"observed_time", nullptr}, {"model", nullptr},
                {"model_time", nullptr}, {"error", nullptr},         {"time_error", nullptr}};
  }
  const bool model = peak->has_model;
  return json{
      {"observed", peak->observed},
      {"observed_time", imeds::time_text(peak->observed_time)},
      {"model", model ? json(peak->model) : json(nullptr)},
      {"model_time", model ? json(imeds::time_text(peak->model_time)) : json(nullptr)},
      {"error", model ? json(peak->model - peak->observed) : json(nullptr)},
      {"time_error", model ? json(peak->model_time - peak->observed_time) : json(nullptr)},
  };
}

json station_json(const StationResult& station) {
  json out = json::object();
  out["identifier"] = station.identifier;
  out["model_identifier"] = station.model_identifier;
  out["distance_km"] = or_null(station.distance_km);
  out["latitude"] = finite_or_null(station.latitude);
  out["longitude"] = finite_or_null(station.longitude);
  add_statistics_json(out, station.statistics);
  out["fill_observed"] = station.fill_observed;
  out["fill_model"] = station.fill_model;
  out["duplicate_times"] =
      json{{"observed", station.duplicate_observed}, {"model", station.duplicate_model}};
  out["datum_offset"] = or_null(station.datum_offset);
  out["peak"] = peak_json(station.peak);
  add_skill_json(out, station.statistics);
  out["quantiles"] = quantiles_json(station.statistics);
  json monthly = json::array();
  for (const MonthRow& row : station.monthly) {
    monthly.push_back(
        json{{"month", row.month}, {"n", row.n}, {"bias", row.bias}, {"rmse", row.rmse}});
  }
  out["monthly"] = std::move(monthly);
  if (station.tides) add_station_tides_json(out, *station.tides);
  return out;
}

json header_json(const FileHeader& header) {
  return json{{"site", or_null(header.site)},
              {"time_zone", or_null(header.time_zone)},
              {"datum", or_null(header.datum)},
              {"unit", or_null(header.unit)}};
}

json unread_json(const UnreadLines& lines) {
  return json{{"count", lines.count},
              {"first_line", lines.count > 0 ? json(lines.first_line) : json(nullptr)}};
}

}  // namespace

nlohmann::ordered_json comparisons_json(const std::vector<Comparison>& comparisons) {
  json list = json::array();
  for (const Comparison& c : comparisons) {
    if (c.failed) continue;
    json stations = json::array();
    for (const StationResult& station : c.stations) stations.push_back(station_json(station));
    json all = json::object();
    add_statistics_json(all, c.all);
    add_skill_json(all, c.all);
    all["quantiles"] = quantiles_json(c.all);
    if (c.all_tides) add_pooled_tides_json(all, *c.all_tides);
    list.push_back(json{{"observed", c.observed},
                        {"model", c.model},
                        {"tolerance", or_null(c.tolerance)},
                        {"observed_header", header_json(c.observed_header)},
                        {"model_header", header_json(c.model_header)},
                        {"unit", or_null(c.unit)},
                        {"datum_offsets_applied", c.datum_offsets_applied},
                        {"notes", c.notes},
                        {"unreadable_lines", json{{"observed", unread_json(c.unread_observed)},
                                                  {"model", unread_json(c.unread_model)}}},
                        {"stations", std::move(stations)},
                        {"all", std::move(all)},
                        {"unpaired_observed", c.unpaired_observed},
                        {"unpaired_model", c.unpaired_model}});
  }
  return json{{"comparisons", std::move(list)}};
}

void write_json_report(std::ostream& out, const std::vector<Comparison>& comparisons) {
  out << comparisons_json(comparisons).dump(1, ' ', false, json::error_handler_t::replace) << '\n';
}

}  // namespace tolvane::compare
