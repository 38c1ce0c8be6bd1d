// The CSV of the CO-OPS station pages: date and time in two columns, the
// time column naming its zone ("Time (GMT)", "Time (LST)", "Time
// (LST/LDT)"), then values named with their unit ("Verified (m)"). The
// observed level is the verified one where there is one, else the
// preliminary one; a file of predictions alone gives those. '-' is missing.
#include <string>
#include <vector>

#include "../imeds/time_zone.h"
#include "sources.h"
#include "text_fields.h"

namespace tolvane::import {
namespace {

// "Name (unit)" split at its last parenthesis.
bool name_and_unit(std::string_view field, std::string_view& name, std::string_view& unit) {
  const std::size_t open = field.rfind(" (");
  if (open == std::string_view::npos || field.empty() || field.back() != ')') return false;
  name = field.substr(0, open);
  // For Verified (m), 12 characters long with the split at 8, the unit starts at 10 and is 12 - 8
  // - 3 = 1 character long: m. The closing parenthesis tested above keeps this length from going
  // below zero.
  unit = field.substr(open + 2, field.size() - open - 3);
  return true;
}

}  // namespace

// The first line has to be the header, and columns stays 0 until it has been accepted; from then
// on each line is a row. The header settles which columns are read, their unit and the zone
// offset, so the rows need no further choice of these.
SourceResult read_coops_web(imeds::LineSource& lines, const SourceOptions& options,
                            SourceSink& sink) {
  SourceResult result;
  std::vector<std::string_view> fields;
  std::string unquoted;
  std::size_t columns = 0;
  // Columns in order of preference, and the scale of each to metres.
  std::vector<std::size_t> value_columns;
  imeds::UnitConversion conversion;
  Seconds offset = 0;
  std::string_view line;
  imeds::SourceStatus status;
  Reading reading;
  reading.carried = variable_bit(VARIABLE_WATLEV);
  const char* const expected_header =
      "expected a header 'Date,Time (GMT),Predicted (m),Preliminary (m),Verified (m)'";

  while ((status = imeds::next_line(lines, line)) == imeds::SOURCE_LINE) {
    const std::uint64_t number = lines.line_number;
    if (columns == 0) {
      std::string_view name, zone;
      if (!split_csv(line, fields, unquoted) || fields.size() < 3 || fields[0] != "Date" ||
          !name_and_unit(fields[1], name, zone) || name != "Time") {
        fail_source(result, number, expected_header);
        return result;
      }
      // Tested before the offset option, since one fixed offset cannot fit times that shift within
      // the year; giving --time-zone does not get such a file accepted.
      if (zone == "LST/LDT") {
        fail_source(result, number,
                    "expected times in one zone all year: local times that change with daylight saving "
                    "(LST/LDT) cannot be made UTC; download in GMT or LST");
        return result;
      }
      // A file in GMT keeps the offset of 0 even when --time-zone is given, so the option cannot
      // shift times that are already UTC.
      if (!imeds::is_utc(zone)) {
        if (!options.utc_offset) {
          fail_source(result, number,
                      "expected times in GMT, or --time-zone to say the offset of " +
                          printable(std::string(zone)));
          return result;
        }
        offset = *options.utc_offset;
      }
      // 0 can stand for not found because columns 0 and 1 are the date and the time.
      std::size_t verified = 0, preliminary = 0, predicted = 0;
      std::string_view unit_seen;
      for (std::size_t i = 2; i < fields.size(); ++i) {
        std::string_view column, unit;
        if (!name_and_unit(fields[i], column, unit)) continue;
        if (column == "Verified") verified = i;
        if (column == "Preliminary") preliminary = i;
        if (column == "Predicted") predicted = i;
        if (column == "Verified" || column == "Preliminary" || column == "Predicted") {
          // One conversion serves all the level columns, so a mix of units is refused, and
          // Predicted counts here even when its values will not be used.
          if (!unit_seen.empty() && unit != unit_seen) {
            fail_source(result, number, "expected all levels in one unit");
            return result;
          }
          unit_seen = unit;
        }
      }
      // The order of these pushes is the order of preference in the rows. Predictions are added
      // only when neither observed column exists, so a gap in the observations is not filled with
      // a prediction.
      if (verified != 0) value_columns.push_back(verified);
      if (preliminary != 0) value_columns.push_back(preliminary);
      if (value_columns.empty() && predicted != 0) value_columns.push_back(predicted);
      if (value_columns.empty()) {
        fail_source(result, number, expected_header);
        return result;
      }
      if (!conversion_to_variable(VARIABLE_WATLEV, unit_seen, conversion)) {
        fail_source(result, number, "expected levels in a unit of length, found " + printable(unit_seen));
        return result;
      }
      columns = fields.size();
      // The station is opened only after the header has passed, so a refused header sends nothing
      // to the sink.
      if (!start_coops_station(options, sink, result)) return result;
      continue;
    }
    if (line.empty()) continue;
    // Equal width is what keeps the column numbers taken from the header in range for this row.
    if (!split_csv(line, fields, unquoted) || fields.size() != columns) {
      if (!meet_row_of_other_width(options, result, number, columns, fields.size())) return result;
      continue;
    }
    if (!read_date_and_time(fields[0], fields[1], reading.time)) {
      if (!meet_bad_line(options, result, number, "a date YYYY/MM/DD and a time HH:MM")) {
        return result;
      }
      continue;
    }
    reading.time = imeds::local_to_utc(reading.time, offset);
    reading.line = number;
    // Counts as missing until a column supplies a value; the loop also reads this to tell whether
    // a preferred column has already been used.
    reading.missing = variable_bit(VARIABLE_WATLEV);
    bool good = true;
    // With Verified at '-' and Preliminary at 1.2 the reading is 1.2; with both present the
    // verified one stays. The loop goes on after a value is found, so a malformed number in a less
    // preferred column still rejects the row.
    for (const std::size_t i : value_columns) {
      const std::string_view value = fields[i];
      if (value.empty() || value == "-") continue;
      double v = 0;
      if (!read_number(value, v)) {
        good = false;
        break;
      }
      if (reading.missing != 0) {
        reading.values[VARIABLE_WATLEV] = imeds::convert_value(conversion, v);
        reading.missing = 0;
      }
    }
    if (!good) {
      if (!meet_bad_line(options, result, number, "a number or '-' in each level's column")) {
        return result;
      }
      continue;
    }
    if (!sink.reading(reading)) {
      result.stopped = true;
      return result;
    }
  }
  // A failing source ends the loop just as the end of the lines does, so the two are told apart
  // here; a source without a single line leaves columns at 0.
  if (status == imeds::SOURCE_FAILED) {
    fail_source(result, lines.problem_line, lines.problem);
  } else if (columns == 0) {
    fail_source(result, 0, expected_header);
  }
  return result;
}

}  // namespace tolvane::import
