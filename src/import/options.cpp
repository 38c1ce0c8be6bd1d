/*
 * Turns command-line texts and small CSV files into fields of ImportOptions. Each public function
 * returns an empty string on success and otherwise the message to show. Positions and datum
 * offsets are keyed by station identifier, so a later entry for the same station replaces the
 * earlier one, whether it came from an option or a table.
 */
#include "options.h"

#include "../imeds/line_source.h"
#include "../imeds/time_zone.h"
#include "station_table.h"
#include "text_fields.h"

namespace tolvane::import {
namespace {

// Rows of a small CSV: each handed to `row` with its fields and line; the
// first row may be names, told by `is_names`.
template <typename Row>
std::string read_rows(const std::string& path, std::size_t columns, const char* layout, Row row) {
  // `fields` are views into the line or into `unquoted`, good for one row only; a row handler must
  // copy what it keeps.
  imeds::LineSource lines;
  if (!imeds::open_file_source(lines, path)) return path + ": " + lines.problem;
  std::vector<std::string_view> fields;
  std::string unquoted;
  std::string_view line;
  imeds::SourceStatus status;
  bool first = true;
  while ((status = imeds::next_line(lines, line)) == imeds::SOURCE_LINE) {
    const bool was_first = first;
    first = false;
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ": line " + std::to_string(lines.line_number) + ": ";
    if (!split_csv(line, fields, unquoted) || fields.size() != columns) {
      return where + "expected " + layout;
    }
    // The field count was checked above, so fields[1] exists as long as `columns` is at least 2.
    // "identifier,offset" is passed over as names, while "A,0.12" in the same place is data.
    double number = 0;
    // A first row whose second field is no number names the columns.
    if (was_first && !read_number(fields[1], number)) continue;
    if (const std::string problem = row(fields); !problem.empty()) return where + problem;
  }
  // The loop also ends when a read fails, which must not pass for the end of the file.
  if (status == imeds::SOURCE_FAILED) return path + ": " + lines.problem;
  return {};
}

}  // namespace

std::string add_station_option(ImportOptions& options, std::string_view text) {
  std::vector<std::string_view> fields;
  std::string unquoted;
  Position p;
  if (!split_csv(text, fields, unquoted) || fields.size() != 3 || fields[0].empty() ||
      !read_number(fields[1], p.latitude) || !read_number(fields[2], p.longitude)) {
    return "--station: expected ID,LAT,LON, found '" + printable(text) + "'";
  }
  options.positions[std::string(fields[0])] = p;
  return {};
}

std::string read_station_table(ImportOptions& options, const std::string& path) {
  // Rows are gathered here first, so a table that fails leaves the positions as they were.
  std::vector<TableStation> stations;
  std::string problem;
  if (!read_station_rows(path, stations, problem)) return problem;
  for (const TableStation& s : stations) {
    options.positions[s.identifier] = {s.latitude, s.longitude};
  }
  return {};
}

std::string read_datum_offsets(ImportOptions& options, const std::string& path) {
  // Unlike the station table, rows go straight into the options: those before a bad row stay there
  // when the problem is returned. Both returns of the handler are std::string, as a lambda's
  // deduced type requires.
  return read_rows(path, 2, "identifier,offset", [&](const auto& fields) {
    double offset = 0;
    if (fields[0].empty() || !read_number(fields[1], offset)) {
      return std::string("expected identifier,offset");
    }
    options.datum_offsets[std::string(fields[0])] = offset;
    return std::string();
  });
}

std::string add_variable_option(ImportOptions& options, std::string_view text) {
  const std::size_t equals = text.find('=');
  VariableChoice choice;
  if (equals == std::string_view::npos ||
      !variable_from_name(text.substr(0, equals), choice.variable)) {
    return "--variable: expected hs=COLUMN, tp=COLUMN or watlev=COLUMN, found '" +
           printable(text) + "'";
  }
  // "tp=1/fp" gives the variable tp, reciprocal, from column fp. The text is cut at the first '=',
  // so a column name may hold another. The emptiness test comes after the prefix is removed, so
  // "tp=1/" is refused as "tp=" is.
  std::string_view column = text.substr(equals + 1);
  if (column.substr(0, 2) == "1/") {
    choice.reciprocal = true;
    column.remove_prefix(2);
  }
  if (column.empty()) return "--variable: no column after '='";
  choice.column = std::string(column);
  options.source.variables.push_back(choice);
  return {};
}

std::string set_time_zone(ImportOptions& options, std::string_view zone) {
  // The options change only once the zone is known, so offset and name stay in step.
  const std::optional<Seconds> offset = imeds::zone_offset(zone);
  if (!offset) return "--time-zone: '" + printable(zone) + "' is no zone of a known offset";
  options.source.utc_offset = *offset;
  options.source.time_zone = std::string(zone);
  return {};
}

}  // namespace tolvane::import
