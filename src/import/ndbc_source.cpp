// NDBC standard meteorological files. The header names the columns; the
// time is in the first four or five, the values wanted are found by name.
// A value of all nines (99.00, 999, 9999.0) or MM marks it missing.
#include <string>
#include <vector>

#include "sources.h"
#include "text_fields.h"

namespace tolvane::import {
namespace {

// Ties a wanted variable to its place in a data row. The index counts the header's words after a
// detached '#' is dropped, and it fits a data row only because rows of another word count are
// turned away before they are indexed.
struct Column {
  Variable variable;
  std::size_t index;
  imeds::UnitConversion conversion;
};

bool is_time_name(std::string_view word, std::string_view lower, std::string_view upper) {
  return word == lower || word == upper;
}

// The all-nines marks: two or more nines, then optionally a point and zeros.
bool is_nines(std::string_view word) {
  // "99.00" stops at the point with two nines, and only zeros follow: missing. "99.5" fails at the
  // 5, and "9.0" has a single nine, so both stay values.
  std::size_t i = 0;
  while (i < word.size() && word[i] == '9') ++i;
  if (i < 2) return false;
  if (i == word.size()) return true;
  if (word[i] != '.') return false;
  for (++i; i < word.size(); ++i) {
    if (word[i] != '0') return false;
  }
  return true;
}

// Digits only, so a sign or a point is refused; the limit of four keeps the sum far from overflow.
// "2008" builds up as 2, 20, 200, 2008.
bool read_integer(std::string_view word, std::int64_t& value) {
  if (word.empty() || word.size() > 4) return false;
  value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// The first line that is not blank must be the header, and later lines are judged against it. A
// wrong header ends the read, while a bad row goes to meet_bad_line: true passes over the row,
// false returns the result as it stands.
SourceResult read_ndbc(imeds::LineSource& lines, const SourceOptions& options,
                       SourceSink& sink) {
  SourceResult result;
  std::vector<std::string_view> words;
  std::vector<std::string> header;
  std::string header_line;
  std::vector<Column> columns;
  bool has_minute = false;
  bool units_seen = false;
  std::string_view line;
  imeds::SourceStatus status;
  Reading reading;
  const char* const time_names = "YY MM DD hh";

  while ((status = imeds::next_line(lines, line)) == imeds::SOURCE_LINE) {
    const std::uint64_t number = lines.line_number;
    split_blank(line, words);
    if (words.empty()) continue;
    if (header.empty()) {
      std::string_view first = words[0];
      // "#YY" becomes "YY" here. A '#' standing alone leaves an empty word, which is dropped so
      // that index 0 is the year, as in the data rows.
      if (!first.empty() && first[0] == '#') first.remove_prefix(1);
      if (first.empty() && words.size() > 1) {  // "# YY MM ..."
        words.erase(words.begin());
        first = words[0];
      }
      if (words.size() < 5 || !(first == "YY" || first == "YYYY") ||
          !is_time_name(words[1], "MM", "mm") || !is_time_name(words[2], "DD", "dd") ||
          !is_time_name(words[3], "hh", "HH")) {
        fail_source(result, number,
                    std::string("expected a header line of NDBC columns, ") + time_names + " ...");
        return result;
      }
      // Copies, because `words` and `line` are views that later reads replace. header_line holds
      // the line whole, so that a repeat without '#' can be matched further down.
      header.assign(words.begin(), words.end());
      header[0] = std::string(first);
      header_line = std::string(line);
      // The size check above makes index 4 exist. Without this column the minute stays 0 for each
      // row.
      has_minute = header[4] == "mm";
      for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "WVHT") columns.push_back({VARIABLE_HS, i, {}});
        if (header[i] == "DPD") columns.push_back({VARIABLE_TP, i, {}});
        if (header[i] == "TIDE") {
          // Tide starts out as feet; a units line saying "m" clears the conversion later. A file
          // without a units line is therefore read in feet.
          columns.push_back({VARIABLE_WATLEV, i, {}});
          conversion_to_variable(VARIABLE_WATLEV, "ft", columns.back().conversion);
        }
      }
      if (columns.empty()) {
        fail_source(result, number, "expected a WVHT, DPD or TIDE column in the header");
        return result;
      }
      StationStart start;
      start.identifier = ndbc_station_in_name(options.path);
      if (start.identifier.empty()) start.identifier = std::string(base_name(options.path));
      SourceFacts facts;
      facts.site = "NDBC";
      // NDBC gives its tide column above mean lower low water.
      for (const Column& c : columns) facts.variables |= variable_bit(c.variable);
      if (facts.variables & variable_bit(VARIABLE_WATLEV)) facts.datum = "MLLW";
      if (!sink.station(facts, start)) {
        result.stopped = true;
        return result;
      }
      continue;
    }
    // Tested before the column count, so a '#' line of any width is passed over without counting
    // as bad.
    if (words[0][0] == '#') {
      // The units line: the tide column in metres where it says so.
      if (!units_seen && words.size() == header.size()) {
        units_seen = true;
        for (Column& c : columns) {
          if (c.variable == VARIABLE_WATLEV && words[c.index] == "m") c.conversion = {};
        }
      }
      continue;  // a units line, or the header repeated where files were joined
    }
    if (line == header_line) continue;
    if (words.size() != header.size()) {
      if (!meet_bad_line(options, result, number,
                         std::to_string(header.size()) + " columns as in the header, found " +
                             std::to_string(words.size()))) {
        return result;
      }
      continue;
    }
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    const bool integers = read_integer(words[0], year) && read_integer(words[1], month) &&
                          read_integer(words[2], day) && read_integer(words[3], hour) &&
                          (!has_minute || read_integer(words[4], minute));
    // The word's length decides, not its number: "97" becomes 1997, "0097" stays 97. Years of one
    // or three digits are refused just below.
    if (words[0].size() == 2) year += 1900;
    if (!integers || (words[0].size() != 2 && words[0].size() != 4) ||
        !civil_seconds(year, month, day, hour, minute, 0, reading.time)) {
      if (!meet_bad_line(options, result, number,
                         has_minute ? "a date and time, year month day hour minute"
                                    : "a date and time, year month day hour")) {
        return result;
      }
      continue;
    }
    // One Reading serves all rows, so its masks are cleared here. Its values are not: a missing
    // variable's slot keeps what it held before, and only the `missing` bit marks it.
    reading.carried = 0;
    reading.missing = 0;
    reading.line = number;
    bool good = true;
    for (const Column& c : columns) {
      const std::string_view word = words[c.index];
      reading.carried |= variable_bit(c.variable);
      double value = 0;
      if (word == "MM" || is_nines(word)) {
        reading.missing |= variable_bit(c.variable);
      } else if (read_number(word, value)) {
        reading.values[c.variable] = imeds::convert_value(c.conversion, value);
      } else {
        // One bad value drops the whole row, with the columns already read: the break leaves only
        // the column loop, and `good` tells the row loop to go on.
        good = false;
        if (!meet_bad_line(options, result, number,
                           "a number or MM in column " + header[c.index])) {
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
  } else if (header.empty()) {
    fail_source(result, 0, std::string("expected a header line of NDBC columns, ") + time_names + " ...");
  }
  return result;
}

}  // namespace tolvane::import
