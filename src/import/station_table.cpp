/*
 * Reads a station CSV line by line into a list, and stops at the first row that does not fit. Rows
 * are appended to what the caller's list already holds, and those read before a failure stay in
 * it, so the result alone tells whether the list is complete.
 */
#include "station_table.h"

#include "../imeds/line_source.h"
#include "text_fields.h"

namespace tolvane::import {

bool read_station_rows(const std::string& path, std::vector<TableStation>& out,
                       std::string& problem) {
  imeds::LineSource lines;
  if (!imeds::open_file_source(lines, path)) {
    problem = path + ": " + lines.problem;
    return false;
  }
  std::vector<std::string_view> fields;
  std::string unquoted;
  std::string_view line;
  imeds::SourceStatus status;
  bool first = true;
  while ((status = imeds::next_line(lines, line)) == imeds::SOURCE_LINE) {
    const bool was_first = first;
    first = false;
    if (line.empty() || line[0] == '#') continue;
    TableStation station;
    const bool fits = split_csv(line, fields, unquoted) && fields.size() == 3 &&
                      !fields[0].empty();
    // A first row whose latitude is no number names the columns.
    if (fits && was_first && !read_number(fields[1], station.latitude)) continue;
    // `fits` is tested first because a short row has no second or third field to index.
    if (!fits || !read_number(fields[1], station.latitude) ||
        !read_number(fields[2], station.longitude)) {
      problem = path + ": line " + std::to_string(lines.line_number) +
                ": expected identifier,latitude,longitude";
      return false;
    }
    // The identifier is copied because the fields are views into the line and the unquoting
    // buffer, which the next row reuses.
    station.identifier = std::string(fields[0]);
    out.push_back(std::move(station));
  }
  // The loop ends both at the end of the file and on a read error; only the status tells them
  // apart.
  if (status == imeds::SOURCE_FAILED) {
    problem = path + ": " + lines.problem;
    return false;
  }
  return true;
}

}  // namespace tolvane::import
