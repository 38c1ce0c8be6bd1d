/*
 * Checks calendar dates and converts them to seconds since 1970 and back by integer arithmetic
 * alone. Both directions count days in years that begin on 1 March and share the offset 719468
 * from that count to 1970, so a change to one needs its match in the other. The conversion to
 * seconds checks nothing itself, so valid_time has to come first for fields read from outside.
 */
#include "civil_time.h"

#include <cstdio>

namespace tolvane::imeds {
namespace {

bool leap_year(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must be 1 to 12; valid_time tests that before it calls here.
std::int64_t days_in_month(std::int64_t year, std::int64_t month) {
  static constexpr std::int64_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap_year(year) ? 29 : DAYS[month - 1];
}

}  // namespace

bool valid_time(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                std::int64_t minute, std::int64_t second) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= days_in_month(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59;
}

// Counted in 400-year eras from 0000-03-01, so that the leap day ends a year.
std::int64_t days_since_1970(std::int64_t year, std::int64_t month, std::int64_t day) {
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = y / 400;  // years here are positive
  const std::int64_t year_of_era = y - era * 400;
  // The fraction gives the days before the month, counted from March: for May, (153 * 2 + 2) / 5 =
  // 61, the days of March and April.
  const std::int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

Seconds seconds_since_1970(std::int64_t year, std::int64_t month, std::int64_t day,
                           std::int64_t hour, std::int64_t minute, std::int64_t second) {
  return days_since_1970(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

void civil_fields(Seconds time, std::int64_t (&fields)[6]) {
  std::int64_t days = time / 86400;
  std::int64_t rest = time % 86400;
  // Division rounds toward zero, so a time before 1970 borrows a day: -1 becomes day -1 and 86399
  // seconds, 1969-12-31T23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // The inverse of days_since_1970.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  // Leap days come out before the division by 365: day 1460, a 29 February, gives 1459 / 365 = 3
  // and stays in its year, where 1460 / 365 would give 4.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  fields[0] = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  fields[1] = month;
  fields[2] = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  fields[3] = rest / 3600;
  fields[4] = rest / 60 % 60;
  fields[5] = rest % 60;
}

std::string time_text(Seconds time) {
  std::int64_t f[6];
  civil_fields(time, f);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                static_cast<long long>(f[0]), static_cast<long long>(f[1]),
                static_cast<long long>(f[2]), static_cast<long long>(f[3]),
                static_cast<long long>(f[4]), static_cast<long long>(f[5]));
  return text;
}

}  // namespace tolvane::imeds
