/*
 * Passes stations from a reading thread to the comparing one through a short queue, under one
 * mutex and one condition variable. Used series go back through `spare`, so their memory
 * circulates between the two sides. start_feed comes first; stop_feed, or the destructor, ends and
 * joins the thread.
 */
#include "station_feed.h"

#include <new>
#include <utility>

#include "../files/platform.h"

namespace tolvane::compare {
namespace {

void read_stations(StationFeed& feed) {
  for (;;) {
    StationFeed::Item item{imeds::SERIES_END, {}};
    {
      const std::lock_guard<std::mutex> guard(feed.lock);
      if (!feed.spare.empty()) {
        item.series = std::move(feed.spare.back());
        feed.spare.pop_back();
      }
    }
    // Read without the lock, so that stations already waiting can be taken meanwhile.
    item.status = feed.read(item.series);
    const bool last = item.status != imeds::SERIES_STATION;
    std::unique_lock<std::mutex> guard(feed.lock);
    // The wait for room comes after the reading, so with FEED_AHEAD at 2 there can be three
    // stations read: two queued and one held here.
    feed.changed.wait(guard, [&] { return feed.stopping || feed.ready.size() < FEED_AHEAD; });
    if (feed.stopping) return;
    feed.ready.push_back(std::move(item));
    feed.changed.notify_all();
    if (last) return;
  }
}

// Memory refused on this thread is thrown again on the one that takes the
// stations, where the program can report it.
void* read_ahead(void* argument) {
  StationFeed& feed = *static_cast<StationFeed*>(argument);
  try {
    read_stations(feed);
  } catch (const std::bad_alloc&) {
    const std::lock_guard<std::mutex> guard(feed.lock);
    feed.memory_refused = true;
    feed.changed.notify_all();
  }
  return nullptr;
}

}  // namespace

void start_feed(StationFeed& feed, StationReader read) {
  feed.read = std::move(read);
  feed.threaded = platform_start_thread(feed.thread, read_ahead, &feed) == 0;
}

imeds::SeriesStatus next_from_feed(StationFeed& feed, imeds::StationSeries& out) {
  if (!feed.threaded) return feed.read(out);
  std::unique_lock<std::mutex> guard(feed.lock);
  feed.changed.wait(guard, [&] { return !feed.ready.empty() || feed.memory_refused; });
  // Stations queued before the refusal are handed out first. The flag is not cleared, so later
  // calls throw again.
  if (feed.ready.empty()) throw std::bad_alloc();
  StationFeed::Item item = std::move(feed.ready.front());
  feed.ready.pop_front();
  feed.changed.notify_all();
  // The end and the failure stay for any later call.
  if (item.status != imeds::SERIES_STATION) {
    feed.ready.push_front(StationFeed::Item{item.status, {}});
  }
  // The caller's old buffers end up in the item and go to `spare` for the next reading.
  std::swap(out, item.series);
  if (feed.spare.size() < FEED_AHEAD) feed.spare.push_back(std::move(item.series));
  return item.status;
}

void stop_feed(StationFeed& feed) {
  if (!feed.threaded) return;
  {
    const std::lock_guard<std::mutex> guard(feed.lock);
    feed.stopping = true;
  }
  feed.changed.notify_all();
  // Joined after the lock is released, because the thread needs it to see `stopping`. A reading
  // under way is finished first.
  platform_join_thread(feed.thread);
  feed.threaded = false;
}

StationFeed::~StationFeed() { stop_feed(*this); }

}  // namespace tolvane::compare
