/*
 * Writes the results of a run to a stream in three forms: JSON, an aligned text table and CSV.
 * Each writer walks files, then stations, then constituents, and passes over a file whose error is
 * set. The mean, trend, residual and explained variance are given when has_constants holds, so a
 * station without a finished analysis still appears, with its identity and record count. A
 * non-finite result of the fit becomes null in JSON, a dash in the text and an empty field in CSV.
 * The writers keep no state between calls.
 */
#include "reports.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "imeds/civil_time.h"
#include "report/terminal_text.h"

namespace tolvane::tides_program {
namespace {

using json = nlohmann::ordered_json;

// JSON has no notation for NaN or infinity, so null stands for both and the key stays present.
json number_or_null(double value) { return std::isfinite(value) ? json(value) : json(nullptr); }

// The figures of the fit are read only behind this test; in any other status the reports show them
// as missing, not as numbers.
bool has_constants(const tides::TidalAnalysis& a) { return a.status == tides::ANALYSIS_DONE; }

// Every station gets the same keys whatever its status, so a reader tests for null and not for a
// missing key. The ordered JSON type keeps the keys in the order they are assigned here.
json station_json(const StationTides& station) {
  const tides::TidalAnalysis& a = station.analysis;
  json s;
  s["identifier"] = station.identifier;
  s["latitude"] = station.latitude;
  s["longitude"] = station.longitude;
  s["n"] = a.n;
  // With no records there is no first or last time to give, whatever the two fields hold.
  s["first"] = a.n > 0 ? json(imeds::time_text(a.first)) : json(nullptr);
  s["last"] = a.n > 0 ? json(imeds::time_text(a.last)) : json(nullptr);
  const bool done = has_constants(a);
  s["mean"] = done ? number_or_null(a.mean) : json(nullptr);
  // The fit holds the trend per day and the reports give it per year of 365.25 days: 0.00001 a day
  // becomes 0.0036525 a year. The same factor stands in the text and CSV writers and must change
  // with this one.
  s["trend"] = done && a.has_trend ? number_or_null(a.trend_per_day * 365.25) : json(nullptr);
  s["residual_std"] = done ? number_or_null(a.residual_std) : json(nullptr);
  s["explained_variance"] = done ? number_or_null(a.explained_variance) : json(nullptr);
  json constituents = json::array();
  for (const tides::ConstituentFit& c : a.constituents) {
    json item;
    item["name"] = c.name;
    item["frequency"] = c.frequency;
    item["amplitude"] = number_or_null(c.amplitude);
    item["phase"] = number_or_null(c.phase);
    item["amplitude_ci"] = number_or_null(c.amplitude_ci);
    item["phase_ci"] = number_or_null(c.phase_ci);
    item["snr"] = number_or_null(c.snr);
    constituents.push_back(std::move(item));
  }
  s["constituents"] = std::move(constituents);
  return s;
}

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Text already as wide as the column comes back whole, so a long value pushes its row out of line
// but loses no characters. Width 5 turns "M2" into "M2" and three blanks with left set, or three
// blanks and "M2" without.
std::string padded(const std::string& text, std::size_t width, bool left = false) {
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return left ? text + blanks : blanks + text;
}

// A field with a comma, quote or line break is put in quotes and each quote inside is doubled: a"b
// becomes "a""b". Other text passes unchanged.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csv_number(double value) { return std::isfinite(value) ? shortest_number(value) : ""; }

}  // namespace

std::string shortest_number(double value) {
  char text[32];
  // to_chars writes no terminating null, so the length comes from result.ptr. The longest shortest
  // form of a double has 24 characters, so 32 leave room and the error code needs no test.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void write_json_report(std::ostream& out, const std::vector<FileTides>& files) {
  // Starts as an array, so a run with no readable file still gives "analyses": [] and not null.
  json analyses = json::array();
  for (const FileTides& file : files) {
    if (!file.error.empty()) continue;
    json entry;
    entry["path"] = file.path;
    entry["label"] = file.label;
    json stations = json::array();
    for (const StationTides& station : file.stations) stations.push_back(station_json(station));
    entry["stations"] = std::move(stations);
    analyses.push_back(std::move(entry));
  }
  json document;
  document["analyses"] = std::move(analyses);
  // Indents by one blank and leaves non-ASCII text unescaped. With the replace handler, bytes in a
  // path or label that are not valid UTF-8 become the replacement character; the default handler
  // would throw.
  out << document.dump(1, ' ', false, json::error_handler_t::replace) << '\n';
}

void write_text_report(std::ostream& out, const std::vector<FileTides>& files) {
  for (const FileTides& file : files) {
    if (!file.error.empty()) continue;
    out << report::terminal_text(file.path) << ": " << file.stations.size()
        << (file.stations.size() == 1 ? " station" : " stations") << ", "
        << report::terminal_text(file.label) << "\n";
    for (const StationTides& station : file.stations) {
      const tides::TidalAnalysis& a = station.analysis;
      out << "\n" << report::terminal_text(station.identifier) << " (" << fixed(station.latitude, 4) << ", "
          << fixed(station.longitude, 4) << "): " << a.n << " records";
      if (a.n > 0) out << ", " << imeds::time_text(a.first) << " to " << imeds::time_text(a.last);
      out << "\n";
      // The note comes before the status test, so a station without constants can still show its
      // reason.
      if (!a.note.empty()) out << "  note: " << a.note << "\n";
      if (!has_constants(a)) continue;
      out << "  mean " << fixed(a.mean, 4);
      if (a.has_trend) out << ", trend " << fixed(a.trend_per_day * 365.25, 4) << " per year";
      out << ", residual std " << fixed(a.residual_std, 4) << ", tide explains "
          << fixed(a.explained_variance, 2) << " % of the variance\n";
      if (a.constituents.empty()) continue;
      // These widths must match those of the rows below, column by column, or the headings drift
      // from their figures.
      out << "  " << padded("name", 5, true) << padded("cph", 12) << padded("amplitude", 11)
          << padded("+/-", 9) << padded("phase", 9) << padded("+/-", 8) << padded("snr", 11)
          << "\n";
      for (const tides::ConstituentFit& c : a.constituents) {
        // The signal-to-noise ratio has two decimals below 100 and none from there on: 99.5 prints
        // as 99.50 and 250.4 as 250.
        out << "  " << padded(c.name, 5, true) << padded(fixed(c.frequency, 8), 12)
            << padded(fixed(c.amplitude, 4), 11) << padded(fixed(c.amplitude_ci, 4), 9)
            << padded(fixed(c.phase, 2), 9) << padded(fixed(c.phase_ci, 2), 8)
            << padded(std::isfinite(c.snr) ? fixed(c.snr, c.snr < 100 ? 2 : 0) : "-", 11)
            << "\n";
      }
    }
    out << "\n";
  }
}

void write_csv_report(std::ostream& out, const std::vector<FileTides>& files) {
  out << "path,identifier,latitude,longitude,n,first,last,mean,trend,residual_std,"
         "explained_variance,name,frequency,amplitude,phase,amplitude_ci,phase_ci,snr\r\n";
  for (const FileTides& file : files) {
    if (!file.error.empty()) continue;
    for (const StationTides& station : file.stations) {
      const tides::TidalAnalysis& a = station.analysis;
      const bool done = has_constants(a);
      // The first 11 of the 18 columns, the same for each constituent of a station, so they are
      // built once. Missing values leave their field empty but keep its comma.
      std::string prefix = csv_field(file.path) + "," + csv_field(station.identifier) + "," +
                           shortest_number(station.latitude) + "," +
                           shortest_number(station.longitude) + "," + std::to_string(a.n) + "," +
                           (a.n > 0 ? imeds::time_text(a.first) : "") + "," +
                           (a.n > 0 ? imeds::time_text(a.last) : "") + "," +
                           (done ? csv_number(a.mean) : "") + "," +
                           (done && a.has_trend ? csv_number(a.trend_per_day * 365.25) : "") +
                           "," + (done ? csv_number(a.residual_std) : "") + "," +
                           (done ? csv_number(a.explained_variance) : "");
      // A station without constituents still gets one row: the seven commas after the prefix give
      // seven empty fields, which makes 18 as in the heading.
      if (a.constituents.empty()) {
        out << prefix << ",,,,,,,\r\n";
        continue;
      }
      for (const tides::ConstituentFit& c : a.constituents) {
        out << prefix << "," << c.name << "," << csv_number(c.frequency) << ","
            << csv_number(c.amplitude) << "," << csv_number(c.phase) << ","
            << csv_number(c.amplitude_ci) << "," << csv_number(c.phase_ci) << ","
            << csv_number(c.snr) << "\r\n";
      }
    }
  }
}

}  // namespace tolvane::tides_program
