// Numbers that cannot be computed are null; texts from the files are JSON
// strings, bytes that are not UTF-8 becoming U+FFFD.
#include "json_report.h"

#include <cmath>
#include <string>

#include "tide_json.h"

namespace tolvane::compare {
namespace {

using json = nlohmann::ordered_json;

// An empty optional becomes JSON null and its key stays, so a reader can tell a value that could
// not be computed from a member that is not there.
template <typename T>
json or_null(const std::optional<T>& value) {
  if (!value) return nullptr;
  return *value;
}

// For plain doubles, which have no empty state: JSON has no NaN or infinity, so either one becomes
// null already in the tree, not just in the written text.
json finite_or_null(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

// No values at all gives null, not an empty array.
json numbers(const std::vector<double>& values) {
  if (values.empty()) return nullptr;
  json out = json::array();
  for (const double v : values) out.push_back(v);
  return out;
}

}  // namespace

// The statistics shared by a station and "all", in the document's order.
void detail::add_statistics_json(json& out, const Statistics& s) {
  // ordered_json keeps keys in the order they are first assigned, so moving a line here moves the
  // member in every object filled through this function.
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

// Kept apart from the series statistics because a station has its fill counts, duplicates, datum
// offset and peak between the two groups, while "all" has them back to back.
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

// The probabilities are written even when the values are not: for a station without quantiles, "p"
// still has QUANTILE_COUNT entries and both sides are null.
json quantiles_json(const Statistics& s) {
  json p = json::array();
  for (int k = 0; k < QUANTILE_COUNT; ++k) p.push_back(quantile_probability(k));
  return json{{"p", std::move(p)},
              {"observed", numbers(s.quantiles_observed)},
              {"model", numbers(s.quantiles_model)}};
}

json peak_json(const std::optional<Peak>& peak) {
  if (!peak) {
    // The same six keys as for a found peak, so the object's shape does not depend on the data.
    return json{{"observed", nullptr},   {"observed_time", nullptr}, {"model", nullptr},
                {"model_time", nullptr}, {"error", nullptr},         {"time_error", nullptr}};
  }
  // An observed peak may have no model counterpart; the model's value and time and both
  // differences are then null, and the unset model fields are not read.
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
  // Starts as an array, so a station without month rows gets [] here, not null.
  json monthly = json::array();
  for (const MonthRow& row : station.monthly) {
    monthly.push_back(
        json{{"month", row.month}, {"n", row.n}, {"bias", row.bias}, {"rmse", row.rmse}});
  }
  out["monthly"] = std::move(monthly);
  // Unlike the members above, tides add nothing when absent: no key is written as null.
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
  // first_line has a meaning only once a line was counted, so a count of 0 gives null.
  return json{{"count", lines.count},
              {"first_line", lines.count > 0 ? json(lines.first_line) : json(nullptr)}};
}

}  // namespace

namespace {

// A comparison's members before its stations, and after them.
json comparison_head(const Comparison& c) {
  return json{{"observed", c.observed},
              {"model", c.model},
              {"tolerance", or_null(c.tolerance)},
              {"observed_header", header_json(c.observed_header)},
              {"model_header", header_json(c.model_header)},
              {"unit", or_null(c.unit)},
              {"datum_offsets_applied", c.datum_offsets_applied},
              {"notes", c.notes},
              {"unreadable_lines", json{{"observed", unread_json(c.unread_observed)},
                                        {"model", unread_json(c.unread_model)}}}};
}

json comparison_tail(const Comparison& c) {
  json all = json::object();
  add_statistics_json(all, c.all);
  add_skill_json(all, c.all);
  all["quantiles"] = quantiles_json(c.all);
  if (c.all_tides) add_pooled_tides_json(all, *c.all_tides);
  return json{{"all", std::move(all)},
              {"unpaired_observed", c.unpaired_observed},
              {"unpaired_model", c.unpaired_model}};
}

// One blank per level, with non-ASCII text left as it is. The replace handler matters because
// dump's default throws on bytes that are not UTF-8, which would end a report already partly
// written.
std::string layout_text(const json& value) {
  return value.dump(1, ' ', false, json::error_handler_t::replace);
}

// `value` as the document's layout puts it `depth` levels in: its own line
// ends are the layout's (a text keeps its line ends escaped), each
// followed by the depth's blanks.
void put_at_depth(std::ostream& out, const json& value, int depth) {
  // The first line gets no blanks, as the caller has already placed the cursor. At depth 3 an
  // object's members, one blank in by dump, land at 4 and its closing brace at 3.
  const std::string text = layout_text(value);
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos;
       from = at + 1, at = text.find('\n', from)) {
    out.write(text.data() + from, static_cast<std::streamsize>(at + 1 - from));
    for (int i = 0; i < depth; ++i) out.put(' ');
  }
  // What follows the last line end, or the whole text when the value takes a single line, such as
  // a number.
  out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

void put_indent(std::ostream& out, int depth) {
  out.put('\n');
  for (int i = 0; i < depth; ++i) out.put(' ');
}

// The members of `object` inside an object whose members stand `depth` in.
void put_members(std::ostream& out, const json& object, int depth, bool& first) {
  // `first` belongs to the caller and lasts over several calls, so a second call for the same
  // object starts with the comma that separates it from the first call's members.
  for (const auto& [key, value] : object.items()) {
    if (!first) out.put(',');
    first = false;
    put_indent(out, depth);
    out << layout_text(json(key)) << ": ";
    put_at_depth(out, value, depth);
  }
}

}  // namespace

nlohmann::ordered_json comparisons_json(const std::vector<Comparison>& comparisons) {
  json list = json::array();
  for (const Comparison& c : comparisons) {
    if (c.failed) continue;
    json one = comparison_head(c);
    json stations = json::array();
    for (const StationResult& station : c.stations) stations.push_back(station_json(station));
    one["stations"] = std::move(stations);
    json tail = comparison_tail(c);
    // Runs after "stations" is set, because insertion order is document order; write_json_report
    // writes head, stations and tail in the same sequence, and a change to one must be made in the
    // other.
    for (auto& [key, value] : tail.items()) one[key] = std::move(value);
    list.push_back(std::move(one));
  }
  return json{{"comparisons", std::move(list)}};
}

// The document of comparisons_json in its layout, written a station at a
// time: only one station's members are made at once.
void write_json_report(std::ostream& out, const std::vector<Comparison>& comparisons) {
  // The punctuation written by hand from here on has to match what layout_text gives for the whole
  // document: comparisons stand 2 blanks in, their members 3 and the stations 4.
  out << "{\n \"comparisons\": ";
  bool any = false;
  for (const Comparison& c : comparisons) {
    if (c.failed) continue;
    // The bracket waits for the first comparison that did not fail. If there is none, the end of
    // the function writes "[]" on one line, as dump does for an empty array.
    out << (any ? "," : "[");
    any = true;
    put_indent(out, 2);
    out.put('{');
    bool first = true;
    put_members(out, comparison_head(c), 3, first);
    // The head always has members, so this comma is unconditional; `first` is false by now, and
    // the tail therefore opens with its own comma after the stations.
    out << ',';
    put_indent(out, 3);
    out << "\"stations\": ";
    if (c.stations.empty()) {
      out << "[]";
    } else {
      out.put('[');
      for (std::size_t i = 0; i < c.stations.size(); ++i) {
        if (i > 0) out.put(',');
        put_indent(out, 4);
        // The station's tree is a temporary, freed before the next one is built, which bounds
        // memory by the largest station.
        put_at_depth(out, station_json(c.stations[i]), 4);
      }
      put_indent(out, 3);
      out.put(']');
    }
    put_members(out, comparison_tail(c), 3, first);
    put_indent(out, 2);
    out.put('}');
  }
  if (any) {
    put_indent(out, 1);
    out.put(']');
  } else {
    out << "[]";
  }
  out << "\n}\n";
}

}  // namespace tolvane::compare
