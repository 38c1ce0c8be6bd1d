/*
 * Writes all comparisons as one comma-separated table with CRLF line ends. Each comparison that
 * did not fail gives its station rows, each followed by that station's constituent rows if it has
 * tides, and then a row for all pairs together. Fields are matched to the header by position
 * alone, so the helpers must add them in the header's order and fill unused columns with empty
 * fields. The tidal columns come last, and only if some comparison calls for them.
 */
#include "csv_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "report/number_text.h"
#include "tide_csv.h"

namespace tolvane::compare {
namespace {

constexpr const char* HEADER =
    "observed,model,row,identifier,model_identifier,distance_km,latitude,longitude,n,n_observed,"
    "coverage,mean_obs,mean_model,bias,mae,rmse,crmse,std_obs,std_model,r,si,nse,d,slope,"
    "intercept,peak_observed,peak_observed_time,peak_model,peak_model_time,peak_error,"
    "peak_time_error,cf,pof,nof,mdpo,mdno,pass";

// Text is quoted only when it holds a comma, a quote or a line break, and inner quotes are
// doubled: a"b becomes "a""b".
std::string quoted(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// NaN and infinities give an empty field, the same as a missing value.
std::string number(const std::optional<double>& value) {
  return value && std::isfinite(*value) ? report::shortest_text(*value) : std::string();
}

template <typename Integer>
std::string count(const std::optional<Integer>& value) {
  return value ? std::to_string(*value) : std::string();
}

// The flag, not the length of the text, decides whether a comma is due, so a row whose first field
// is empty still gets its separator.
struct Row {
  std::string text;
  bool started = false;
  void add(const std::string& field) {
    if (started) text += ',';
    started = true;
    text += field;
  }
};

// Adds 17 fields, from n to intercept; the list of pointers must stay in the header's order.
void add_statistics(Row& row, const Statistics& s) {
  row.add(std::to_string(s.n));
  row.add(std::to_string(s.n_observed));
  for (const auto* value :
       {&s.coverage, &s.mean_obs, &s.mean_model, &s.bias, &s.mae, &s.rmse, &s.crmse, &s.std_obs,
        &s.std_model, &s.r, &s.si, &s.nse, &s.d, &s.slope, &s.intercept}) {
    row.add(number(*value));
  }
}

void add_skill(Row& row, const Statistics& s) {
  row.add(number(s.cf));
  row.add(number(s.pof));
  row.add(number(s.nof));
  row.add(count(s.mdpo));
  row.add(count(s.mdno));
  // Three outcomes: an empty field means no verdict was reached, which is different from false.
  row.add(s.pass ? (*s.pass ? "true" : "false") : "");
}

// After a station's row, a row per constituent: the station named, the
// columns of the series empty.
void write_constituent_rows(std::ostream& out, const Comparison& c, const StationResult& station) {
  // Counted from the header so that a new column there widens these rows too. Now 36 commas give
  // 37 columns: five are filled below and 32 left empty before the tidal fields.
  const auto series_columns = static_cast<std::size_t>(
      std::count(HEADER, HEADER + std::char_traits<char>::length(HEADER), ',') + 1);
  for (const ConstituentDifference& d : station.tides->constituents) {
    Row row;
    row.add(quoted(c.observed));
    row.add(quoted(c.model));
    row.add("constituent");
    row.add(quoted(station.identifier));
    row.add(quoted(station.model_identifier));
    for (std::size_t i = 5; i < series_columns; ++i) row.add("");
    for (const std::string& field : constituent_csv(d)) row.add(field);
    out << row.text << "\r\n";
  }
}

}  // namespace

void write_csv_report(std::ostream& out, const std::vector<Comparison>& comparisons) {
  const bool tides = csv_has_tides(comparisons);
  out << HEADER << (tides ? tides_csv_header() : "") << "\r\n";
  for (const Comparison& c : comparisons) {
    if (c.failed) continue;
    for (const StationResult& station : c.stations) {
      Row row;
      row.add(quoted(c.observed));
      row.add(quoted(c.model));
      row.add("station");
      row.add(quoted(station.identifier));
      row.add(quoted(station.model_identifier));
      row.add(number(station.distance_km));
      row.add(number(station.latitude));
      row.add(number(station.longitude));
      add_statistics(row, station.statistics);
      const std::optional<Peak>& peak = station.peak;
      // An observed peak can lack a model counterpart; its own two fields are then filled and the
      // four that need the model stay empty.
      const bool model = peak && peak->has_model;
      row.add(peak ? number(peak->observed) : "");
      row.add(peak ? imeds::time_text(peak->observed_time) : "");
      row.add(model ? number(peak->model) : "");
      row.add(model ? imeds::time_text(peak->model_time) : "");
      row.add(model ? number(peak->model - peak->observed) : "");
      // Positive when the model peaks later than the observations.
      row.add(model ? std::to_string(peak->model_time - peak->observed_time) : "");
      add_skill(row, station.statistics);
      if (tides) {
        for (const std::string& field : station_tides_csv(station)) row.add(field);
      }
      out << row.text << "\r\n";
      if (station.tides) write_constituent_rows(out, c, station);
    }
    Row row;
    row.add(quoted(c.observed));
    row.add(quoted(c.model));
    row.add("all");
    // The pooled row has no identifiers, distance or position, which are five columns; further on,
    // the six peak columns are left empty as well.
    for (int i = 0; i < 5; ++i) row.add("");
    add_statistics(row, c.all);
    for (int i = 0; i < 6; ++i) row.add("");
    add_skill(row, c.all);
    if (tides) {
      for (const std::string& field : pooled_tides_csv(c)) row.add(field);
    }
    out << row.text << "\r\n";
  }
}

}  // namespace tolvane::compare
