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

// Seconds since 1970 of a real date and time (see valid_time).
Seconds seconds_since_1970(std::int64_t year, std::int64_t month, std::int64_t day,
                           std::int64_t hour, std::int64_t minute, std::int64_t second);

// The last date converted to days: the dates of a series change once a day
// at most, so the reader of a series keeps one of these and asks it.
struct DayCache {
  std::int64_t year = 0, month = 0, day = 0;  // no real date until the first is asked
  std::int64_t days = 0;
};

// seconds_since_1970, the date's days taken from `cache` where it is the one
// converted last.
inline Seconds seconds_since_1970(DayCache& cache, std::int64_t year, std::int64_t month,
                                  std::int64_t day, std::int64_t hour, std::int64_t minute,
                                  std::int64_t second) {
  if (year != cache.year || month != cache.month || day != cache.day) {
    cache.year = year;
    cache.month = month;
    cache.day = day;
    cache.days = days_since_1970(year, month, day);
  }
  return cache.days * 86400 + hour * 3600 + minute * 60 + second;
}

// Year, month, day, hour, minute and second of a time.
void civil_fields(Seconds time, std::int64_t (&fields)[6]);

// "2024-09-26T00:06:00".
std::string time_text(Seconds time);

}  // namespace tolvane::imeds
