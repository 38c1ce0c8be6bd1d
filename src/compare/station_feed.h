// Stations read ahead on a thread of their own, so that the two files of a
// comparison are read at the same time while the stations already read are
// being compared. A few stations wait at most; where no thread can be
// started, each station is read when it is asked for.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "../imeds/station_series.h"

namespace tolvane::compare {

using StationReader = std::function<imeds::SeriesStatus(imeds::StationSeries&)>;

struct StationFeed {
  StationFeed() = default;
  StationFeed(const StationFeed&) = delete;
  StationFeed& operator=(const StationFeed&) = delete;
  ~StationFeed();

  struct Item {
    imeds::SeriesStatus status;
    imeds::StationSeries series;
  };
  StationReader read;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Item> ready;
  // Stations already compared, whose memory the next reading reuses.
  std::vector<imeds::StationSeries> spare;
  bool stopping = false;
  bool memory_refused = false;  // the reading thread was refused memory
  bool threaded = false;
  pthread_t thread{};
};

// Stations read ahead of the comparison.
inline constexpr std::size_t FEED_AHEAD = 2;

// Starts reading with `read`. Whatever `read` touches besides its station
// belongs to the feed's thread until the feed gives SERIES_END or
// SERIES_FAILED, or is stopped.
void start_feed(StationFeed& feed, StationReader read);

// The next station, or the end, or the failure.
imeds::SeriesStatus next_from_feed(StationFeed& feed, imeds::StationSeries& out);

// Stops reading ahead and waits for the thread to end.
void stop_feed(StationFeed& feed);

}  // namespace tolvane::compare
