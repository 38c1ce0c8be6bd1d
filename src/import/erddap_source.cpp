// ERDDAP tabledap CSV: a row of column names, a row of their units, then one
// row per time and station. `time` is ISO 8601 in UTC; the station, its
// latitude and longitude come from their columns where the table has them.
// The values are the columns --variable names (by default wvht, dpd and
// tide or water_level where present), each made metres or seconds by its
// unit. NaN or an empty field is missing.
#include <string>
#include <vector>

#include "sources.h"
#include "text_fields.h"

namespace tolvane::import {
namespace {

// Turns a table into stations and readings in three stages, told apart by names being empty and by
// units_read: the names row picks the columns, the units row gives each chosen column its
// conversion, and the remaining rows are converted and sent to the sink. A station is opened when
// a row's station text differs from the last one opened, ahead of that row's reading. A data row
// that does not fit goes to meet_bad_line, whose answer decides whether reading goes on, while a
// fault in the first two rows fails the file.
constexpr const char* STATION_COLUMNS[] = {"station",    "station_id", "station_name", "platform",
                                           "platform_id", "platform_code", "wmo_id"};

struct DefaultColumn {
  Variable variable;
  const char* name;
};
// Order matters where a variable has two names: tide is tried before water_level, and the second
// is passed over once the first is found.
constexpr DefaultColumn DEFAULT_COLUMNS[] = {{VARIABLE_HS, "wvht"},
                                             {VARIABLE_TP, "dpd"},
                                             {VARIABLE_WATLEV, "tide"},
                                             {VARIABLE_WATLEV, "water_level"}};

// Carries a choice made at the names row through to the data rows. The conversion is filled in
// from the units row, before any value is converted.
struct ValueColumn {
  Variable variable;
  std::size_t index;
  imeds::UnitConversion conversion;
};

// Column 0 is a real column, so absence needs a value that no index reaches.
constexpr std::size_t NONE = static_cast<std::size_t>(-1);

bool is_missing(std::string_view field) {
  return field.empty() || field == "NaN" || field == "nan" || field == "NAN";
}

}  // namespace

SourceResult read_erddap(imeds::LineSource& lines, const SourceOptions& options,
                         SourceSink& sink) {
  SourceResult result;
  std::vector<std::string_view> fields;
  std::string unquoted;
  std::vector<std::string> names;
  std::size_t time_column = NONE, latitude_column = NONE, longitude_column = NONE;
  std::size_t station_column = NONE;
  std::vector<ValueColumn> values;
  SourceFacts facts;
  facts.site = "ERDDAP";
  bool units_read = false;
  bool station_open = false;
  std::string station;
  std::string_view line;
  imeds::SourceStatus status;
  Reading reading;

  while ((status = imeds::next_line(lines, line)) == imeds::SOURCE_LINE) {
    const std::uint64_t number = lines.line_number;
    if (names.empty()) {
      if (!split_csv(line, fields, unquoted)) {
        fail_source(result, number, "expected a row of column names");
        return result;
      }
      for (std::size_t i = 0; i < fields.size(); ++i) {
        // Copied, because the fields are views that the next split replaces, while the names are
        // needed for widths and messages to the end.
        names.emplace_back(fields[i]);
        if (fields[i] == "time") time_column = i;
        if (fields[i] == "latitude") latitude_column = i;
        if (fields[i] == "longitude") longitude_column = i;
        for (const char* name : STATION_COLUMNS) {
          // The leftmost matching column of the table wins, whatever the order of the list: with
          // platform in column 0 and station in column 3, platform is used.
          if (fields[i] == name && station_column == NONE) station_column = i;
        }
      }
      if (time_column == NONE) {
        fail_source(result, number, "expected a row of column names with 'time'");
        return result;
      }
      const auto find = [&](std::string_view name) {
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (names[i] == name) return i;
        }
        return NONE;
      };
      if (!options.variables.empty()) {
        for (const VariableChoice& choice : options.variables) {
          const std::size_t i = find(choice.column);
          // A choice marked reciprocal is refused with the same message as a column the table does
          // not have.
          if (i == NONE || choice.reciprocal) {
            fail_source(result, number,
                        "expected a column " + printable(choice.column) + " for " +
                            variable_name(choice.variable));
            return result;
          }
          values.push_back({choice.variable, i, {}});
        }
      } else {
        for (const DefaultColumn& d : DEFAULT_COLUMNS) {
          const std::size_t i = find(d.name);
          // A bit already set in facts.variables shows that an earlier default has supplied this
          // variable.
          if (i == NONE || (facts.variables & variable_bit(d.variable)) != 0) continue;
          values.push_back({d.variable, i, {}});
          facts.variables |= variable_bit(d.variable);
        }
        if (values.empty()) {
          fail_source(result, number,
                      "expected value columns wvht, dpd or tide; --variable hs=COLUMN names "
                      "others");
          return result;
        }
      }
      // Needed for columns chosen by option; for the defaults it repeats bits already set. It has
      // to come before the first station, which is given these facts.
      for (const ValueColumn& v : values) facts.variables |= variable_bit(v.variable);
      continue;
    }
    if (!units_read) {
      // Set before the row is checked, as the second line is taken for the units whatever it
      // holds; blank lines are skipped only further down, among the data rows.
      units_read = true;
      if (!split_csv(line, fields, unquoted) || fields.size() != names.size()) {
        fail_source(result, number, "expected a row of units, one per column");
        return result;
      }
      for (ValueColumn& v : values) {
        if (!conversion_to_variable(v.variable, fields[v.index], v.conversion)) {
          fail_source(result, number,
                      "expected the unit of " + printable(names[v.index]) + " in " +
                          (v.variable == VARIABLE_TP ? "s" : "a unit of length") + ", found '" +
                          printable(fields[v.index]) + "'");
          return result;
        }
      }
      continue;
    }
    if (line.empty()) continue;
    if (!split_csv(line, fields, unquoted) || fields.size() != names.size()) {
      if (!meet_bad_line(options, result, number,
                         std::to_string(names.size()) + " fields as in the names row, found " +
                             std::to_string(fields.size()))) {
        return result;
      }
      continue;
    }
    // The time is used as read: --time-zone has no part in this reader.
    if (!read_date_time(fields[time_column], reading.time)) {
      if (!meet_bad_line(options, result, number, "a time YYYY-MM-DDTHH:MM:SSZ")) {
        return result;
      }
      continue;
    }
    const std::string_view here =
        station_column == NONE ? base_name(options.path) : fields[station_column];
    // station_open covers the first row, whose station may be an empty text equal to the initial
    // one. Rows ordered A, A, B, A open A, then B, then A again, so the sink can meet one
    // identifier more than once.
    if (!station_open || here != station) {
      StationStart start;
      start.identifier = std::string(here);
      start.line = station_column == NONE ? 0 : number;
      double v = 0;
      // The position comes from the row that opens the station, and later rows are not compared
      // with it. A field that read_number refuses leaves it unset without rejecting the row.
      if (latitude_column != NONE && read_number(fields[latitude_column], v)) start.latitude = v;
      if (longitude_column != NONE && read_number(fields[longitude_column], v)) {
        start.longitude = v;
      }
      // An owned copy, since here can be a view into the current row and is compared with rows
      // still to come.
      station = start.identifier;
      station_open = true;
      if (!sink.station(facts, start)) {
        result.stopped = true;
        return result;
      }
    }
    reading.line = number;
    // Cleared and built up again for each row, as one Reading object is reused throughout.
    reading.carried = 0;
    reading.missing = 0;
    bool good = true;
    for (const ValueColumn& v : values) {
      reading.carried |= variable_bit(v.variable);
      const std::string_view field = fields[v.index];
      double value = 0;
      if (is_missing(field)) {
        // A missing variable is still a carried one: with a wave height of 1.5 and a period of
        // NaN, carried has both bits and missing has just the period's.
        reading.missing |= variable_bit(v.variable);
      } else if (read_number(field, value)) {
        reading.values[v.variable] = imeds::convert_value(v.conversion, value);
      } else {
        // The break below leaves only the inner loop, so this flag is what keeps the half-filled
        // reading from the sink. The row may have opened a station all the same.
        good = false;
        if (!meet_bad_line(options, result, number,
                           "a number or NaN in column " + printable(names[v.index]))) {
          return result;
        }
        break;
      }
    }
    if (!good) continue;
    if (!sink.reading(reading)) {
      result.stopped = true;
      return result;
    }
  }
  if (status == imeds::SOURCE_FAILED) {
    fail_source(result, lines.problem_line, lines.problem);
  } else if (!units_read) {
    // Names and units with no data row after them are accepted, and then no station is opened.
    fail_source(result, 0, "expected a row of column names and a row of units");
  }
  return result;
}

}  // namespace tolvane::import
