// The report for scripts: one JSON document with every file's stations and
// findings. Texts from the files are JSON strings, escaped by the library;
// bytes that are not UTF-8 become U+FFFD.
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "json_document.h"
#include "json_report.h"

namespace tolvane::check {
namespace {

using json = nlohmann::ordered_json;

// NaN and infinities have no JSON number: null, like a missing value.
json number_or_null(bool present, double value) {
  // Two reasons for null meet here: the value was never set, as a minimum without any values, or
  // it is not finite, as a latitude read as NaN. A real 0 stays 0.
  if (!present || !std::isfinite(value)) return nullptr;
  return value;
}

// Keys are written in the order given here, because ordered_json keeps the order of insertion.
json station_json(const StationSummary& s) {
  // Both sides of each ?: are wrapped in json, since a text or number and nullptr have no common
  // type. A step of 0 means no usual step and becomes null, so a script cannot take it for a
  // length of time.
  json station = json{
      {"identifier", s.identifier},
      {"latitude", number_or_null(true, s.latitude)},
      {"longitude", number_or_null(true, s.longitude)},
      {"records", s.records},
      {"first", s.has_time ? json(imeds::time_text(s.first)) : json(nullptr)},
      {"last", s.has_time ? json(imeds::time_text(s.last)) : json(nullptr)},
      {"step_seconds", s.step > 0 ? json(s.step) : json(nullptr)},
      {"gaps", s.gaps},
      {"min", number_or_null(s.has_value, s.min)},
      {"max", number_or_null(s.has_value, s.max)},
      {"nan", s.nan},
      {"infinity", s.infinity},
      {"asterisks", s.asterisks},
  };
  // Only where a quality test flagged a value, so that a clean file's
  // stations read as they always have.
  if (s.fill_values + s.out_of_range + s.spikes + s.suspect_zeros + s.flat_lines > 0) {
    // All five counts are written once one is above 0: a station with two spikes and nothing else
    // has "spikes" 2 and four zeros. Scripts must expect the whole key to be absent.
    station["quality"] = json{{"fill_values", s.fill_values},
                              {"out_of_range", s.out_of_range},
                              {"spikes", s.spikes},
                              {"suspect_zeros", s.suspect_zeros},
                              {"flat_lines", s.flat_lines}};
  }
  return station;
}

}  // namespace

// Builds the whole document in memory. Files that failed go to a list of their own with path and
// error only, so each entry of "files" has the full set of keys.
nlohmann::ordered_json detail::report_json(const std::vector<FileReport>& reports) {
  json files = json::array();
  json unread = json::array();
  for (const FileReport& report : reports) {
    if (report.failed) {
      unread.push_back(json{{"path", report.path}, {"error", report.error}});
      continue;
    }
    json stations = json::array();
    for (const StationSummary& station : report.stations) stations.push_back(station_json(station));
    json findings = json::array();
    // Findings are listed one by one, without the joining into runs and the row limit of the page.
    for (const Finding& finding : report.findings) {
      findings.push_back(json{{"kind", finding_name(finding.kind)},
                              {"line", finding.line},
                              {"station", finding.station},
                              {"text", finding.text}});
    }
    // Made an object from the start, so that a file without findings gets {} and not null.
    json counts = json::object();
    for (int k = 0; k < FINDING_KIND_COUNT; ++k) {
      const auto kind = static_cast<FindingKind>(k);
      if (report.finding_counts[kind] > 0) {
        // Only kinds that occur are listed, so an absent name means 0. The key is copied into a
        // string because the name is a view.
        counts[std::string(finding_name(kind))] = report.finding_counts[kind];
      }
    }
    json ignored = json::object();
    for (int k = 0; k < FINDING_KIND_COUNT; ++k) {
      const auto kind = static_cast<FindingKind>(k);
      if (report.ignored_counts[kind] > 0) {
        ignored[std::string(finding_name(kind))] = report.ignored_counts[kind];
      }
    }
    files.push_back(json{{"path", report.path},
                         {"title", report.title},
                         {"site", report.site},
                         {"time_zone", report.time_zone},
                         {"datum", report.datum},
                         {"stations", std::move(stations)},
                         {"findings", std::move(findings)},
                         {"finding_counts", std::move(counts)}});
    // Added after the entry is in place, and only when something was ignored; unlike
    // "finding_counts", the key may be missing.
    if (!ignored.empty()) files.back()["ignored_counts"] = std::move(ignored);
  }
  json document = json{{"files", std::move(files)}};
  // Present only when some file failed, so a script can test for the key itself.
  if (!unread.empty()) document["unread_files"] = std::move(unread);
  return document;
}

void write_json_report(std::ostream& out, const std::vector<FileReport>& reports) {
  // Indents by one space and leaves non-ASCII text as UTF-8. The replace handler is needed because
  // the library's default throws on a byte that is not UTF-8, and one odd station name would then
  // cost the whole report. The text is complete before the first byte goes out.
  out << detail::report_json(reports).dump(1, ' ', false, json::error_handler_t::replace) << '\n';
}

}  // namespace tolvane::check
