// Seconds from a date and time: the arithmetic, and the day cache every
// reader of a series keeps, which must give what the arithmetic gives.
#include <gtest/gtest.h>

#include "imeds/civil_time.h"

namespace tolvane::imeds {
namespace {

struct TimeCase {
  std::int64_t year, month, day, hour, minute, second;
  Seconds expected;
};

// Each expected value worked from whole days: 1970-01-01 to 2024-01-01 is
// 54 * 365 + 13 leap days = 19723 days; Jan..Aug 2024 add 244 days.
const TimeCase CASES[] = {
    {1970, 1, 1, 0, 0, 0, 0},
    {1970, 1, 1, 23, 59, 59, 86399},
    {1969, 12, 31, 0, 0, 0, -86400},
    {2024, 9, 26, 0, 0, 0, (19723 + 244 + 25) * 86400LL},
    {2024, 9, 26, 0, 6, 0, (19723 + 244 + 25) * 86400LL + 360},
    {2024, 10, 26, 0, 6, 0, (19723 + 244 + 30 + 25) * 86400LL + 360},  // same day, next month
    {2024, 10, 27, 0, 0, 0, (19723 + 244 + 30 + 26) * 86400LL},        // the next day only
    {2024, 2, 29, 12, 0, 0, (19723 + 31 + 28) * 86400LL + 43200},
    {2024, 3, 1, 0, 0, 0, (19723 + 31 + 29) * 86400LL},
    {2025, 3, 1, 0, 0, 0, (19723 + 366 + 31 + 28) * 86400LL},  // same month and day, next year
    // 2000 is a leap year: 30 * 365 + 7 leap days to 2000-01-01.
    {2000, 2, 29, 0, 0, 1, (30 * 365 + 7 + 31 + 28) * 86400LL + 1},
    // 1900 is not: 70 * 365 + 17 leap days (1904..1968) back to 1900-01-01.
    {1900, 3, 1, 0, 0, 0, -(70 * 365 + 17 - 31 - 28) * 86400LL},
};

TEST(CivilTime, SecondsFromDateAndTime) {
  for (const TimeCase& c : CASES) {
    EXPECT_EQ(seconds_since_1970(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// One cache through every case in order and back: each date differs from the
// one before in a single field somewhere, so a cache that compared fewer
// than all three would give a wrong day.
TEST(CivilTime, DayCacheGivesTheArithmetic) {
  DayCache cache;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < std::size(CASES); ++i) {
      const TimeCase& c = CASES[pass == 0 ? i : std::size(CASES) - 1 - i];
      EXPECT_EQ(seconds_since_1970(cache, c.year, c.month, c.day, c.hour, c.minute, c.second),
                c.expected)
          << c.year << "-" << c.month << "-" << c.day;
    }
  }
}

TEST(CivilTime, TimeTextInvertsTheSeconds) {
  EXPECT_EQ(time_text(seconds_since_1970(2024, 9, 26, 0, 6, 0)), "2024-09-26T00:06:00");
  EXPECT_EQ(time_text(-1), "1969-12-31T23:59:59");
  EXPECT_EQ(time_text(seconds_since_1970(2000, 2, 29, 23, 59, 59)), "2000-02-29T23:59:59");
}

}  // namespace
}  // namespace tolvane::imeds
