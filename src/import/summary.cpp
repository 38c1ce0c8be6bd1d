/*
 * Turns a finished import run into a report, either as lines for a person or as one JSON document.
 * Both writers walk the stations, then the files, then the written files, and use the variables'
 * bits to choose which counts to show. The text form leaves out what is empty or zero in places,
 * while the JSON form keeps its keys and writes null or an empty list, so a script finds the same
 * shape each time.
 */
#include "summary.h"

#include <nlohmann/json.hpp>

#include "text_fields.h"

namespace tolvane::import {
namespace {

// The names follow the order of the enum, with a blank between them: bits 1 and 4 together, a
// value of 5, give "hs watlev".
std::string variables_text(std::uint8_t variables) {
  std::string out;
  for (int v = 0; v < VARIABLE_COUNT; ++v) {
    if ((variables & variable_bit(static_cast<Variable>(v))) == 0) continue;
    if (!out.empty()) out.push_back(' ');
    out.append(variable_name(static_cast<Variable>(v)));
  }
  return out;
}

std::string time_or_none(const std::optional<Seconds>& time) {
  return time ? imeds::time_text(*time) : std::string("-");
}

}  // namespace

void write_text_summary(std::ostream& out, const ImportRun& run) {
  for (const StationSummary& s : run.stations) {
    // Names taken from files pass through printable, so a control byte in them cannot break the
    // line or upset a terminal.
    out << "station " << printable(s.identifier) << " (" << printable(s.file) << ", "
        << s.format << "): " << variables_text(s.variables) << "; " << s.records << " records, " << time_or_none(s.first) << " to "
        << time_or_none(s.last) << '\n';
    for (int v = 0; v < VARIABLE_COUNT; ++v) {
      // The count arrays have a slot for each variable; the bit tells a variable with zero values
      // from one the station does not have.
      if ((s.variables & variable_bit(static_cast<Variable>(v))) == 0) continue;
      out << "  " << variable_name(static_cast<Variable>(v)) << ": " << s.written[v]
          << " written, " << s.missing[v] << " missing\n";
    }
    out << "  " << s.flagged << " flagged" << (s.dropped > 0 ? " (left out)" : "") << ", "
        << s.repeated << " repeated times left out\n";
  }
  for (const FileSummary& f : run.files) {
    // Files without skipped lines are not mentioned here; the JSON form lists them with a count of
    // 0.
    if (f.bad_line_count == 0) continue;
    out << printable(f.path) << ": " << f.bad_line_count << " bad lines skipped\n";
    // The count above can be larger than the number of lines listed, as the list is capped when it
    // is filled.
    for (const BadLine& b : f.bad_lines) {
      out << "  line " << b.line << ": " << printable(b.expected) << '\n';
    }
  }
  for (const WrittenFile& w : run.written) {
    out << "wrote " << printable(w.path) << ": " << w.stations
        << (w.stations == 1 ? " station" : " stations");
    if (w.lines > 0) out << ", " << w.lines << " data lines";
    out << '\n';
  }
}

// Builds the whole document in memory before writing. The ordered type keeps keys in the order
// they are set here. Texts go in without printable, since JSON escapes control bytes itself; the
// replacing error handler is needed because the default one throws on invalid UTF-8.
void write_json_summary(std::ostream& out, const ImportRun& run) {
  nlohmann::ordered_json document;
  // Set as an array at once: left unset, a run without stations would give null, not [].
  document["stations"] = nlohmann::ordered_json::array();
  for (const StationSummary& s : run.stations) {
    nlohmann::ordered_json station;
    station["identifier"] = s.identifier;
    station["file"] = s.file;
    station["format"] = s.format;
    station["site"] = s.site;
    // A default-made JSON value is null, so an empty datum is written as null rather than "".
    station["datum"] = s.datum.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(s.datum);
    station["latitude"] = s.position.latitude;
    station["longitude"] = s.position.longitude;
    station["records"] = s.records;
    station["repeated"] = s.repeated;
    station["flagged"] = s.flagged;
    station["flagged_left_out"] = s.dropped;
    station["first"] = s.first ? nlohmann::ordered_json(imeds::time_text(*s.first))
                               : nlohmann::ordered_json();
    station["last"] = s.last ? nlohmann::ordered_json(imeds::time_text(*s.last))
                             : nlohmann::ordered_json();
    // An explicit object, so that a station with no variables gives {} and not null.
    nlohmann::ordered_json variables = nlohmann::ordered_json::object();
    for (int v = 0; v < VARIABLE_COUNT; ++v) {
      if ((s.variables & variable_bit(static_cast<Variable>(v))) == 0) continue;
      // A braced list of pairs that each begin with a text becomes an object, here {"written":
      // ..., "missing": ...}.
      variables[variable_name(static_cast<Variable>(v))] = {{"written", s.written[v]},
                                                            {"missing", s.missing[v]}};
    }
    station["variables"] = variables;
    document["stations"].push_back(station);
  }
  document["files"] = nlohmann::ordered_json::array();
  for (const FileSummary& f : run.files) {
    nlohmann::ordered_json file;
    file["path"] = f.path;
    file["format"] = f.format;
    file["bad_lines"] = f.bad_line_count;
    nlohmann::ordered_json listed = nlohmann::ordered_json::array();
    for (const BadLine& b : f.bad_lines) listed.push_back({{"line", b.line}, {"expected", b.expected}});
    file["first_bad_lines"] = listed;
    document["files"].push_back(file);
  }
  document["written"] = nlohmann::ordered_json::array();
  for (const WrittenFile& w : run.written) {
    document["written"].push_back({{"path", w.path}, {"stations", w.stations}, {"data_lines", w.lines}});
  }
  // Texts from the files may hold any byte: invalid UTF-8 is replaced.
  out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace tolvane::import
