// The IMEDS reader's stations as whole series: which lines give records,
// which are passed over, and what stops the reading.
#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imeds/imeds_text.h"
#include "imeds/station_series.h"

namespace tolvane::imeds_test {
namespace {

// Runs the series reader over texts held in memory and gathers each station it completes, with its
// closing status, problem and count of skipped lines. The tests build their texts from the header,
// station and record helpers, then check times and values one by one, the exact message where
// reading fails, and the step found in a list of times. Line numbers in the checks count from the
// first header line, so a line added to a text moves those after it.
struct ReadStations {
  std::vector<imeds::StationSeries> stations;
  imeds::SeriesStatus last = imeds::SERIES_END;
  std::string problem;
  std::uint64_t skipped = 0;
};

// Reads `bytes`, handed over `piece` bytes at a time.
ReadStations read_stations(const std::string& bytes, std::size_t piece = 7) {
  std::size_t at = 0;
  imeds::SeriesReader reader;
  imeds::open_series_bytes(reader, [&](char* to, std::size_t size) {
    const std::size_t n = std::min({size, bytes.size() - at, piece});
    bytes.copy(to, n, at);
    at += n;
    return imeds::ReadResult{static_cast<std::int64_t>(n), 0};
  });
  ReadStations out;
  imeds::StationSeries station;
  while ((out.last = imeds::next_station(reader, station)) == imeds::SERIES_STATION) {
    // Keeps a copy, because the same `station` object is handed to the next call to be filled
    // again.
    out.stations.push_back(station);
  }
  out.problem = reader.problem;
  // Taken once the loop is over, when the count covers the whole reading, lines before the first
  // station included.
  out.skipped = reader.skipped_lines;
  return out;
}

// Columns and single-blank lines are mixed in one station on purpose. A bad time loses the record,
// while asterisks, NaN or an infinity as the value keep it: minute 12 is absent below, minutes 18,
// 24 and 30 are present.
TEST(StationSeries, RecordsAndWhatIsPassedOver) {
  const std::string bytes =
      HEADER + record(0, "9.0") +                                              // before any station
      " A   30.5   -81.25  \r\n" + record(0, "1.5") + "2024 9 26 0 6 0\r\n" +  // six fields
      "  2024     2    30     0     0     0        1.0000\r\n" +               // no such day
      "  ****     9    26     0    12     0        1.0000\r\n" +               // no year
      record(18, "*******") + record(24, "NaN") + record(30, "-Infinity") + "\r\n" +  // blank
      "2024 9 26 0 36 0 2.25\r\n" +                                                   // by words
      " B B   31   -80\r\n" + record(0, "3.0") + " EMPTY   1   2\r\n";
  const ReadStations got = read_stations(bytes);
  ASSERT_EQ(got.last, imeds::SERIES_END) << got.problem;
  // Must hold before the indexing that follows, so it ends the test if it fails.
  ASSERT_EQ(got.stations.size(), 3u);
  const imeds::StationSeries& a = got.stations[0];
  EXPECT_EQ(a.identifier, "A");
  EXPECT_EQ(a.latitude, 30.5);
  EXPECT_EQ(a.longitude, -81.25);
  EXPECT_EQ(a.line, 5u);
  const imeds::Seconds start = imeds::seconds_since_1970(2024, 9, 26, 0, 0, 0);
  EXPECT_EQ(a.times, (std::vector<imeds::Seconds>{start, start + 18 * 60, start + 24 * 60,
                                                  start + 30 * 60, start + 36 * 60}));
  ASSERT_EQ(a.values.size(), 5u);
  EXPECT_EQ(a.values[0], 1.5);
  // NaN is unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(a.values[1]));  // asterisks
  EXPECT_TRUE(std::isnan(a.values[2]));
  EXPECT_EQ(a.values[3], -HUGE_VAL);
  EXPECT_EQ(a.values[4], 2.25);
  EXPECT_EQ(got.stations[1].identifier, "B B");
  EXPECT_EQ(got.stations[1].values, std::vector<double>{3.0});
  EXPECT_EQ(got.stations[2].identifier, "EMPTY");
  // A station line with no records after it still gives a station, even as the last line of the
  // text.
  EXPECT_TRUE(got.stations[2].times.empty());
  // The record before any station, the six fields, the day and the year.
  EXPECT_EQ(got.skipped, 4u);
  // Handed over at once, the same.
  const ReadStations whole = read_stations(bytes, bytes.size());
  ASSERT_EQ(whole.stations.size(), 3u);
  EXPECT_EQ(whole.stations[0].times, a.times);
}

TEST(StationSeries, WhatStopsTheReading) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t stations;  // read before the stop
    const char* problem;
  };
  const Case cases[] = {
      {"empty", "", 0, "the file is empty; an IMEDS file begins with three header lines"},
      {"two header lines", " % a\r\n % b\r\n", 0,
       "line 2: the file ends within the three header lines of an IMEDS file"},
      {"no third header line", " % a\r\n % b\r\n\r\n", 0,
       "line 3: the third header line is blank; it names the site, time zone and datum"},
      {"a NUL byte after a station",
       HEADER + station_line("A") + record(0, "1.0") + station_line("B") + std::string("x\0y\n", 4),
       1, "line 7: byte 0x00 at column 2: not a text file, so not an IMEDS file"},
      {"a line too long", HEADER + station_line("A") + std::string(70000, '1'), 0,
       "line 5: longer than 65536 bytes: not an IMEDS file"},
  };
  for (const Case& c : cases) {
    const ReadStations got = read_stations(c.bytes, 4096);
    EXPECT_EQ(got.last, imeds::SERIES_FAILED) << c.name;
    EXPECT_EQ(got.stations.size(), c.stations) << c.name;
    EXPECT_EQ(got.problem, c.problem) << c.name;
  }
}

// Fewer than two times give 0. In the tie, 600 and 360 occur twice each and 360 wins. In the last
// case the repeats would give a difference of 0 twice, as often as 60, and by the same tie rule 0
// would win if repeats counted as steps.
TEST(StationSeries, UsualStepAsTheCheckFindsIt) {
  struct Case {
    std::vector<imeds::Seconds> times;
    imeds::Seconds usual;
  };
  const Case cases[] = {
      {{}, 0},
      {{100}, 0},
      {{0, 360, 720, 1080, 2000}, 360},
      {{0, 600, 1200, 1560, 1920}, 360},  // a tie: the shorter step
      {{0, 600, 300, 900, 1500}, 600},    // after a step back, from the latest time
      {{0, 60, 60, 60, 120}, 60},         // repeated times are no step
  };
  for (const Case& c : cases) EXPECT_EQ(imeds::series_usual_step(c.times), c.usual);
}

}  // namespace
}  // namespace tolvane::imeds_test
