// Stations read ahead on a thread: the same stations in the same order as
// read in turn, the end or failure kept for later calls, a feed stopped
// while its reader waits, and a thread refused.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "compare/station_feed.h"
#include "files/platform.h"

namespace tolvane::compare {
namespace {

// `count` stations named s0, s1, ..., each with as many records as its
// number, then `last`.
StationReader numbered_stations(int count, imeds::SeriesStatus last, int& calls) {
  return [count, last, &calls](imeds::StationSeries& out) {
    const int at = calls++;
    if (at >= count) return last;
    out.identifier = "s" + std::to_string(at);
    out.times.assign(static_cast<std::size_t>(at), at);
    out.values.assign(static_cast<std::size_t>(at), at * 0.5);
    return imeds::SERIES_STATION;
  };
}

CallFault refuse_threads(PlatformCall call, int, std::string_view) {
  return call == CALL_START_THREAD ? CallFault{EAGAIN, SIZE_MAX} : CallFault{};
}

TEST(StationFeed, SameStationsInOrderWithOrWithoutAThread) {
  for (const bool threads : {true, false}) {
    for (const imeds::SeriesStatus last : {imeds::SERIES_END, imeds::SERIES_FAILED}) {
      int calls = 0;
      StationFeed feed;
      if (!threads) set_fault_source(refuse_threads);
      start_feed(feed, numbered_stations(7, last, calls));
      set_fault_source(nullptr);
      EXPECT_EQ(feed.threaded, threads);
      imeds::StationSeries station;
      for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(next_from_feed(feed, station), imeds::SERIES_STATION);
        EXPECT_EQ(station.identifier, "s" + std::to_string(i));
        EXPECT_EQ(station.times, std::vector<imeds::Seconds>(static_cast<std::size_t>(i), i));
        EXPECT_EQ(station.values, std::vector<double>(static_cast<std::size_t>(i), i * 0.5));
      }
      EXPECT_EQ(next_from_feed(feed, station), last);
      if (threads) {
        EXPECT_EQ(next_from_feed(feed, station), last);  // kept for a later call
      }
      stop_feed(feed);
      EXPECT_EQ(calls, 8);  // never read past the end
    }
  }
}

TEST(StationFeed, StoppedWhileItsReaderWaits) {
  int calls = 0;
  StationFeed feed;
  start_feed(feed, numbered_stations(1000, imeds::SERIES_END, calls));
  imeds::StationSeries station;
  ASSERT_EQ(next_from_feed(feed, station), imeds::SERIES_STATION);
  stop_feed(feed);  // returns: the reader gives up its waiting station
  EXPECT_LE(calls, static_cast<int>(FEED_AHEAD) + 3);
}

}  // namespace
}  // namespace tolvane::compare
