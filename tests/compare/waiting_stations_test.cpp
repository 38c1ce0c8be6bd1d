// Stations waiting for their partners: past the budget their records go to
// a temporary file and come back unchanged, whoever asks first; leftovers
// come in file order; a file that cannot be made is reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compare/waiting_stations.h"

namespace tolvane::compare {
namespace {

WaitingStation numbered(const std::string& identifier, std::size_t order, std::size_t records) {
  WaitingStation station;
  station.series.identifier = identifier;
  station.series.latitude = static_cast<double>(order);
  station.order = order;
  for (std::size_t i = 0; i < records; ++i) {
    station.series.times.push_back(static_cast<imeds::Seconds>(order * 1000 + i));
    station.series.values.push_back(static_cast<double>(order) + 0.25 * static_cast<double>(i));
  }
  return station;
}

void expect_records(const WaitingStation& got, std::size_t order, std::size_t records) {
  const WaitingStation expected = numbered("", order, records);
  EXPECT_EQ(got.series.times, expected.series.times) << "station " << order;
  EXPECT_EQ(got.series.values, expected.series.values) << "station " << order;
  EXPECT_EQ(got.series.latitude, static_cast<double>(order));
}

TEST(WaitingStations, PastTheBudgetOnDiskAndBackUnchanged) {
  WaitingStations waiting;
  waiting.records_most = 10;
  // A (4 records) and B (5) stay in memory; C (7) and the second A (3) go
  // to disk; D (1) still fits.
  const std::vector<std::pair<std::string, std::size_t>> stations = {
      {"A", 4}, {"B", 5}, {"C", 7}, {"A", 3}, {"D", 1}};
  for (std::size_t i = 0; i < stations.size(); ++i) {
    ASSERT_TRUE(hold_station(waiting, numbered(stations[i].first, i, stations[i].second)))
        << waiting.problem;
  }
  EXPECT_EQ(waiting.records_held, 10u);
  EXPECT_GT(waiting.file_end, 0u);

  WaitingStation got;
  EXPECT_EQ(take_station(waiting, "E", got), TAKE_NONE);
  ASSERT_EQ(take_station(waiting, "C", got), TAKE_FOUND);  // from disk
  expect_records(got, 2, 7);
  ASSERT_EQ(take_station(waiting, "A", got), TAKE_FOUND);  // the first A, from memory
  expect_records(got, 0, 4);
  EXPECT_EQ(waiting.records_held, 6u);

  std::vector<WaitingStation> rest = leftover_stations(waiting);
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0].series.identifier, "B");
  EXPECT_EQ(rest[1].series.identifier, "A");
  EXPECT_EQ(rest[2].series.identifier, "D");
  EXPECT_TRUE(rest[1].on_disk);
  EXPECT_TRUE(rest[1].series.times.empty());
  ASSERT_TRUE(load_station(waiting, rest[1])) << waiting.problem;
  expect_records(rest[1], 3, 3);
  expect_records(rest[0], 1, 5);
}

TEST(WaitingStations, NoTemporaryFileToGoTo) {
  const char* was = std::getenv("TMPDIR");
  const std::string kept = was != nullptr ? was : "";
  setenv("TMPDIR", "/nonexistent-tolvane-tmp", 1);
  WaitingStations waiting;
  waiting.records_most = 2;
  const bool held = hold_station(waiting, numbered("A", 0, 3));
  if (was != nullptr) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_FALSE(held);
  EXPECT_EQ(waiting.problem,
            "cannot keep the stations waiting for their partners in a temporary file in "
            "/nonexistent-tolvane-tmp: No such file or directory");
}

}  // namespace
}  // namespace tolvane::compare
