// CSV from the CO-OPS data API: a header naming the columns, then one time
// per line. Water levels carry their quality flags F, R and L; predictions
// only a value. An empty field or '-' is a missing value. The file names
// neither station nor zone: the station comes from the file's name and the
// times are UTC unless --time-zone says otherwise.
#include <string>
#include <vector>

#include "../imeds/time_zone.h"
#include "sources.h"
#include "text_fields.h"

namespace tolvane::import {

SourceResult read_coops_csv(imeds::LineSource& lines, const SourceOptions& options,
                            SourceSink& sink) {
  SourceResult result;
  std::vector<std::string_view> fields;
  std::string unquoted;
  std::size_t columns = 0;
  std::size_t value_column = 0;
  std::vector<std::size_t> flag_columns;
  std::string_view line;
  imeds::SourceStatus status;
  Reading reading;
  reading.carried = variable_bit(VARIABLE_WATLEV);
  const char* const expected_header =
      "expected a header 'Date Time, Water Level, ...' or 'Date Time, Prediction'";

  while ((status = imeds::next_line(lines, line)) == imeds::SOURCE_LINE) {
    const std::uint64_t number = lines.line_number;
    if (columns == 0) {
      if (!split_csv(line, fields, unquoted) || fields.empty() || fields[0] != "Date Time") {
        fail_source(result, number, expected_header);
        return result;
      }
      for (std::size_t i = 1; i < fields.size(); ++i) {
        if (fields[i] == "Water Level" || fields[i] == "Prediction") value_column = i;
        if (fields[i] == "F" || fields[i] == "R" || fields[i] == "L") flag_columns.push_back(i);
      }
      if (value_column == 0) {
        fail_source(result, number, expected_header);
        return result;
      }
      columns = fields.size();
      if (!start_coops_station(options, sink, result)) return result;
      continue;
    }
    if (line.empty()) continue;
    if (!split_csv(line, fields, unquoted) || fields.size() != columns) {
      if (!meet_row_of_other_width(options, result, number, columns, fields.size())) return result;
      continue;
    }
    if (!read_date_time(fields[0], reading.time)) {
      if (!meet_bad_line(options, result, number, "a date and time YYYY-MM-DD HH:MM")) {
        return result;
      }
      continue;
    }
    if (options.utc_offset) reading.time = imeds::local_to_utc(reading.time, *options.utc_offset);
    reading.line = number;
    reading.missing = 0;
    const std::string_view value = fields[value_column];
    if (value.empty() || value == "-") {
      reading.missing = variable_bit(VARIABLE_WATLEV);
    } else if (!read_number(value, reading.values[VARIABLE_WATLEV])) {
      if (!meet_bad_line(options, result, number, "a number, '-' or nothing as the value")) {
        return result;
      }
      continue;
    }
    reading.flagged = false;
    for (const std::size_t i : flag_columns) {
      reading.flagged = reading.flagged || (!fields[i].empty() && fields[i] != "0");
    }
    if (!sink.reading(reading)) {
      result.stopped = true;
      return result;
    }
  }
  if (status == imeds::SOURCE_FAILED) {
    fail_source(result, lines.problem_line, lines.problem);
  } else if (columns == 0) {
    fail_source(result, 0, expected_header);
  }
  return result;
}

}  // namespace tolvane::import
