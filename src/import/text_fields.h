// The small pieces of text every source is made of: fields of a CSV line,
// blank-separated words, numbers, dates and times, and the station a file's
// name gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "../imeds/value_unit.h"
#include "reading.h"

namespace tolvane::import {

// The fields of a comma-separated line, each without the blanks around it; a
// field in double quotes may hold commas and "" for a quote. False when a
// quoted field is not closed.
bool split_csv(std::string_view line, std::vector<std::string_view>& fields,
               std::string& unquoted);

// Runs of bytes other than blank and tab.
void split_blank(std::string_view line, std::vector<std::string_view>& words);

// A decimal number: optional sign, digits with at most one point, an
// optional exponent; nothing else, and finite.
bool read_number(std::string_view text, double& value);

// A date (year-month-day or with slashes) and a time (hour:minute and
// optionally :second) given apart; false when they are not a real time.
bool read_date_and_time(std::string_view date, std::string_view clock, Seconds& time);

// A date and time: year-month-day (or with slashes), then a blank or 'T',
// hour:minute and optionally :second, optionally 'Z'. Seconds since 1970,
// false when it is not such a text or not a real time.
bool read_date_time(std::string_view text, Seconds& time);

// Seconds since 1970 of a real date and time, false otherwise.
bool civil_seconds(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                   std::int64_t minute, std::int64_t second, Seconds& time);

// How values in `unit`, as a source names it ("m", "meters", "ft", "feet",
// "s", "sec", ...), become values of the variable (m, for tp s); false when
// they cannot.
bool conversion_to_variable(Variable variable, std::string_view unit,
                            imeds::UnitConversion& conversion);

// The file's name without its directories and its last extension.
std::string_view base_name(std::string_view path);

// A station identifier in a file's name: the first run of exactly `digits`
// decimal digits, e.g. 7 in "CO-OPS_8720218_wl.csv"; empty when none.
std::string digits_in_name(std::string_view path, std::size_t digits);

// An NDBC station in a file's name: "44013.txt", "44013h2012.txt",
// "ndbc_44005_2012_stdmet.txt" and "mlrf1.txt" give 44013, 44013, 44005 and
// MLRF1: the first part between '_', '-' and '.' that is five letters or
// digits with a digit among them (and an 'h' and a year after them), in
// capitals. Empty when none.
std::string ndbc_station_in_name(std::string_view path);

// A text from a file, with control bytes shown as '?', for a terminal.
std::string printable(std::string_view text);

}  // namespace tolvane::import
