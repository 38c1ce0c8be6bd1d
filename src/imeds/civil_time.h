// Dates and times of data lines: which are real, seconds since 1970 and back.
#pragma once

#include <cstdint>
#include <string>

namespace tolvane::imeds {

// A time as seconds since 1970-01-01T00:00:00 (proleptic Gregorian, UTC).
using Seconds = std::int64_t;

// A real date and time of years 1 to 9999 (seconds 0 to 59: no leap second).
bool valid_time(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                std::int64_t minute, std::int64_t second);

// Days from 1970-01-01 to the given date of the Gregorian calendar.
std::int64_t days_since_1970(std::int64_t year, std::int64_t month, std::int64_t day);

// "2024-09-26T00:06:00".
std::string time_text(Seconds time);

}  // namespace tolvane::imeds
