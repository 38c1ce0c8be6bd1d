// What the check says about each station, and that it does not depend on how
// the bytes arrive.
#include "check_fixture.h"

#include <cmath>

namespace tolvane::check_test {
namespace {

using tolvane::check::FileReport;
using tolvane::check::StationSummary;

TEST(CheckSummary, StationFigures) {
  const FileReport report = check_bytes(HEADER + station_line("JAX01") + records(3) +
                                        records(2, 60) + data_line(2024, 9, 26, 1, 12, 0, "NaN") +
                                        data_line(2024, 9, 26, 1, 18, 0, "-Infinity") +
                                        data_line(2024, 9, 26, 1, 24, 0, "-2.5000") +
                                        data_line(2024, 9, 26, 1, 30, 0, "**************") +
                                        station_line("EMPTY") + station_line("LAST") + records(1));
  ASSERT_FALSE(report.failed) << report.error;
  EXPECT_EQ(report.title, "IMEDS generic format - Water Level");
  EXPECT_EQ(report.label, "watlev (m)");
  EXPECT_EQ(report.lines, 16u);
  EXPECT_EQ(report.data_lines, 10u);
  ASSERT_EQ(report.stations.size(), 3u);
  const StationSummary& s = report.stations[0];
  EXPECT_EQ(s.identifier, "JAX01");
  EXPECT_EQ(s.latitude, 30.0);
  EXPECT_EQ(s.longitude, -81.0);
  EXPECT_EQ(s.line, 4u);
  EXPECT_EQ(s.records, 9u);
  EXPECT_EQ(tolvane::imeds::time_text(s.first), "2024-09-26T00:00:00");
  EXPECT_EQ(tolvane::imeds::time_text(s.last), "2024-09-26T01:30:00");
  EXPECT_EQ(s.step, 360);
  EXPECT_EQ(s.gaps, 1u);  // 00:12 to 01:00
  EXPECT_EQ(s.min, -2.5);
  EXPECT_EQ(s.max, 1.0002);  // records(3): 1.0000, 1.0001, 1.0002
  EXPECT_EQ(s.nan, 1u);
  EXPECT_EQ(s.infinity, 1u);
  EXPECT_EQ(s.asterisks, 1u);
  EXPECT_EQ(report.stations[1].records, 0u);
  EXPECT_FALSE(report.stations[1].has_time);
  EXPECT_FALSE(report.stations[1].has_value);
  EXPECT_EQ(report.stations[1].step, 0);
  EXPECT_EQ(report.stations[2].records, 1u);
  EXPECT_EQ(report.stations[2].step, 0);  // one record: no step
}

// The decimal text of a data line gives the same double as a correctly
// rounded conversion of that text.
TEST(CheckSummary, ValuesAreTheNearestDoubles) {
  const FileReport report =
      check_bytes(HEADER + station_line("A") + data_line(2024, 9, 26, 0, 0, 0, "0.1000") +
                  data_line(2024, 9, 26, 0, 6, 0, "999999999.9999"));
  EXPECT_EQ(report.stations[0].min, 0.1);
  EXPECT_EQ(report.stations[0].max, 999999999.9999);
}

// The usual step comes from the first 1024 steps; after them each step is
// judged as it comes. Dates cross a month and a leap day.
TEST(CheckSummary, UsualStepAndLateGaps) {
  std::string body = station_line("A");
  long long minute = 0;
  auto add = [&](long long at) {
    const long long days = at / 1440;  // 2024-02-27 plus days, within Feb-Mar
    const long long day = 27 + days;
    const long long month = day > 29 ? 3 : 2;
    body += data_line(2024, month, month == 3 ? day - 29 : day, at / 60 % 24, at % 60, 0, "1.0000");
  };
  for (int i = 0; i < 1100; ++i, minute += 6) add(minute);
  add(minute + 60);  // 6660 minutes in, after a gap of 66: line 4 + 1 + 1100
  const FileReport report = check_bytes(HEADER + body, 0, false, without_value_tests());
  EXPECT_EQ(finding_list(report), std::vector<std::string>{"gap@1105"});
  EXPECT_EQ(report.stations[0].step, 360);
  EXPECT_EQ(tolvane::imeds::time_text(report.stations[0].last), "2024-03-02T15:00:00");
}

// Pieces of any size give the same report as the whole file at once.
TEST(CheckSummary, PiecesGiveTheSameReport) {
  const std::string bytes = HEADER + station_line("SAV 02") + records(40) +
                            data_line(2024, 9, 26, 0, 0, 0, "123456789.0000") + "junk\r\n" +
                            station_line("B") + records(3) + "2024 9 26 9 0 0 1.5";  // no LF
  const FileReport whole = check_bytes(bytes);
  for (const std::size_t piece : {1u, 2u, 7u, 51u, 52u, 53u, 4096u}) {
    const FileReport pieces = check_bytes(bytes, piece);
    EXPECT_EQ(finding_list(pieces), finding_list(whole)) << piece;
    ASSERT_EQ(pieces.stations.size(), 2u);
    EXPECT_EQ(pieces.stations[1].records, 4u) << piece;
    EXPECT_EQ(pieces.lines, whole.lines);
  }
}

// The chart keeps each group's extremes, so a single spike in a long series
// survives the reduction; short series are kept whole.
TEST(CheckSummary, ChartKeepsSpikes) {
  std::string body = station_line("A");
  for (int i = 0; i < 20000; ++i) {
    const int minute = 6 * i;
    const char* value = i == 12345 ? "99.0000" : i == 777 ? "-42.0000" : "1.0000";
    body += data_line(2024 + minute / 525600, 1 + minute % 525600 / 44640,
                      1 + minute % 44640 / 1440, minute / 60 % 24, minute % 60, 0, value);
  }
  const FileReport report = check_bytes(HEADER + body, 0, true);
  const auto& points = report.stations[0].chart.points;
  EXPECT_LE(points.size(), 4000u);
  EXPECT_GE(points.size(), 1000u);
  double highest = 0, lowest = 0;
  for (const auto& point : points) {
    highest = std::max(highest, point.value);
    lowest = std::min(lowest, point.value);
  }
  EXPECT_EQ(highest, 99.0);
  EXPECT_EQ(lowest, -42.0);
  for (std::size_t i = 1; i < points.size(); ++i) ASSERT_LE(points[i - 1].time, points[i].time);

  const FileReport short_one = check_bytes(HEADER + station_line("A") + records(5), 0, true);
  EXPECT_EQ(short_one.stations[0].chart.points.size(), 5u);
}

TEST(CheckSummary, TimeText) {
  EXPECT_EQ(tolvane::imeds::time_text(0), "1970-01-01T00:00:00");
  EXPECT_EQ(tolvane::imeds::time_text(951782400), "2000-02-29T00:00:00");
  EXPECT_EQ(tolvane::imeds::time_text(-1), "1969-12-31T23:59:59");
  EXPECT_EQ(tolvane::imeds::time_text(253402300799), "9999-12-31T23:59:59");
  EXPECT_EQ(tolvane::imeds::time_text(-62135596800), "0001-01-01T00:00:00");
}

}  // namespace
}  // namespace tolvane::check_test
