/*
 * Reads the stations of each file one after another on the calling thread while worker threads
 * analyse them, and returns one result per path, in the order given. A StationQueue carries
 * pointers to stations from the reader to the workers and holds the reader back when too many are
 * unfinished. The stations stay in the file's deque, so they keep their reading order whichever
 * analysis ends first. A file that fails carries its error in its own entry and the run goes on
 * with the next. The thread helpers and the parser of time text stand apart from this path.
 */
#include "tides_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

#include "files/platform.h"
#include "imeds/header_lines.h"
#include "imeds/header_meaning.h"
#include "imeds/station_series.h"
#include "import/model_netcdf.h"
#include "import/model_source.h"

namespace tolvane::tides_program {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The offset of a file's zone, or the problem: the analysis's arguments are
// at Greenwich, so times in no known zone cannot be analysed.
bool zone_terms(const imeds::HeaderMeaning& meaning, std::int64_t& offset, std::string& problem) {
  const std::string line = "line " + std::to_string(imeds::HEADER_LINE_COUNT) + ": ";
  if (meaning.time_zone.empty()) {
    problem = line + "no time zone is given; times can be analysed only in a known zone";
    return false;
  }
  // The test is for the presence of an offset, so a zone with offset 0 passes.
  if (!meaning.zone_offset) {
    problem = line + "time zone '" + meaning.time_zone +
              "' has no known offset from UTC; times can be analysed only in a known zone";
    return false;
  }
  offset = *meaning.zone_offset;
  return true;
}

// A station's records within the window, fill values and non-finite values
// kept as NaN: their times still count for the record's spacing.
StationTides station_records(const imeds::StationSeries& series, const TidesConfig& config,
                             const imeds::FillValues& fills, std::int64_t zone_offset) {
  StationTides station;
  station.identifier = series.identifier;
  station.latitude = series.latitude;
  station.longitude = series.longitude;
  station.times.reserve(series.times.size());
  station.values.reserve(series.values.size());
  for (std::size_t k = 0; k < series.times.size(); ++k) {
    // The analysis's arguments are at Greenwich: local times to UTC.
    const std::int64_t t = series.times[k] - zone_offset;
    // Both ends of the window are included, and they are compared in UTC, after the shift. With an
    // offset of -5 hours, a local 00:00 is tested as 05:00.
    if ((config.start && t < *config.start) || (config.end && t > *config.end)) continue;
    const double v = series.values[k];
    station.times.push_back(t);
    station.values.push_back(std::isfinite(v) && !imeds::is_fill_value(fills, v) ? v : NaN);
  }
  return station;
}

// Stations handed from the reading thread to the analysing ones: at most
// `limit` read and not yet analysed.
struct StationQueue {
  // Guards the waiting list, the count and the done flag. The limit is settled before the first
  // station is queued.
  std::mutex mutex;
  // Shared by workers waiting for a station and the reader waiting for room, so signals go to all:
  // waking a single thread could pick one whose condition still fails.
  std::condition_variable changed;
  // Borrowed pointers into the file's deque of stations, which must outlive the workers' use of
  // them.
  std::deque<StationTides*> waiting;
  std::size_t in_flight = 0;  // read, not yet analysed
  std::size_t limit = 0;
  bool done = false;
};

void analyse_one(StationTides& station, const TidesConfig& config) {
  tides::AnalysisOptions options = config.analysis;
  // The run's latitude, when given, replaces the station's for the analysis; the station's own
  // field is unchanged.
  options.latitude = config.latitude.value_or(station.latitude);
  station.analysis = tides::analyse_series(station.times, station.values, options);
  // Without a residual to write, the records are not needed again. Swapping with an empty vector
  // releases the memory, whereas clear() would keep the capacity and memory would grow with the
  // stations read.
  if (config.residual.empty()) {
    std::vector<std::int64_t>().swap(station.times);
    std::vector<double>().swap(station.values);
  }
}

void analyse_from_queue(StationQueue& queue, const TidesConfig& config) {
  for (;;) {
    StationTides* station = nullptr;
    {
      std::unique_lock<std::mutex> lock(queue.mutex);
      queue.changed.wait(lock, [&] { return queue.done || !queue.waiting.empty(); });
      // An empty list after the wait means that done is set. Stations still queued at that point
      // are taken first, so none is left unanalysed.
      if (queue.waiting.empty()) return;
      station = queue.waiting.front();
      queue.waiting.pop_front();
    }
    // Runs outside the lock, so that other workers can analyse and the reader can queue meanwhile.
    analyse_one(*station, config);
    {
      const std::lock_guard<std::mutex> lock(queue.mutex);
      // Counted down after the analysis, not when the station is taken, so the limit covers
      // stations being worked on too.
      --queue.in_flight;
    }
    queue.changed.notify_all();
  }
}

}  // namespace

unsigned run_threads(const TidesConfig& config) {
  const unsigned threads =
      config.threads != 0 ? config.threads : std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown; at least one thread is then
  // used.
  return std::max(1u, threads);
}

// Runs `run` on up to `extra` threads of the platform besides the caller's,
// which runs it too: a thread the platform refuses leaves its share to the
// others.
void run_on_threads(unsigned extra, const std::function<void()>& run) {
  std::vector<pthread_t> helpers;
  // A lambda without captures converts to the plain function pointer a platform thread needs; the
  // callable travels through the void pointer. It is borrowed, which holds because all helpers are
  // joined before this function returns.
  const auto routine = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  for (unsigned k = 0; k < extra; ++k) {
    pthread_t thread;
    if (platform_start_thread(thread, routine, const_cast<std::function<void()>*>(&run)) != 0) {
      break;
    }
    helpers.push_back(thread);
  }
  run();
  for (pthread_t thread : helpers) platform_join_thread(thread);
}

void parallel_for(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const std::function<void()> run = [&]() {
    // The shared counter gives each index to exactly one thread, in no fixed order between
    // threads, so work must not rely on earlier indexes being finished. A thread stops at its
    // first index past the end.
    for (std::size_t k = next++; k < count; k = next++) work(k);
  };
  // One less than the thread count, since the caller works too, and no more threads than items: 8
  // threads for 3 items start 2 helpers.
  run_on_threads(static_cast<unsigned>(std::min<std::size_t>(threads, count)) - 1, run);
}

bool read_time_text(const std::string& text, std::int64_t& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  // sscanf accepts fields shorter than their width, so the length, the count from %n and the
  // places of the separators are checked as well. %n does not add to the returned count, hence 6
  // and not 7. On failure the time is left untouched.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute,
                  &second, &used) != 6 ||
      used != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      !imeds::valid_time(year, month, day, hour, minute, second)) {
    return false;
  }
  time = imeds::seconds_since_1970(year, month, day, hour, minute, second);
  return true;
}

std::vector<FileTides> analyse_files(const TidesConfig& config) {
  std::vector<FileTides> files;
  for (const std::string& path : config.files) {
    FileTides file;
    file.path = path;
    // An IMEDS file or a model's station NetCDF file, as tolvane-compare
    // reads its MODEL files.
    import::ModelSource source;
    // A copy for each file, so the fill values one model file adds do not carry over to the next.
    imeds::FillValues fills = config.fills;
    std::int64_t zone_offset = 0;
    bool opened = import::open_model_source(source, path, config.model);
    if (opened && import::is_model_file(source)) {
      // Model times are UTC; the file's own fill values join the run's.
      imeds::add_fill_values(fills, import::model_fill_values(source));
      const std::string units = import::model_units(source);
      file.label = source.netcdf ? source.netcdf->variable_name : std::string();
      if (!units.empty()) file.label += " (" + units + ")";
      file.datum = import::model_datum(source);
    } else if (opened) {
      opened = imeds::read_series_header(source.imeds);
      // The header reader keeps its own message; copying it gives one place from which the error
      // is taken below.
      if (!opened) source.problem = source.imeds.problem;
      const imeds::Header& header = source.imeds.header;
      if (opened) opened = zone_terms(imeds::header_meaning(header), zone_offset, source.problem);
      file.label = header.label;
      file.site = header.site;
      file.datum = header.datum;
    }
    if (!opened) {
      // The failed file keeps its place in the results, with the reason.
      file.error = source.problem;
      files.push_back(std::move(file));
      continue;
    }
    imeds::StationSeries series;
    imeds::SeriesStatus status;
    StationQueue queue;
    const unsigned threads = run_threads(config);
    // Allows about one station in work and one waiting for each worker: 4 threads give a limit of
    // 8.
    queue.limit = 2 * static_cast<std::size_t>(threads);
    const auto routine = [](void* argument) -> void* {
      auto* work = static_cast<std::pair<StationQueue*, const TidesConfig*>*>(argument);
      analyse_from_queue(*work->first, *work->second);
      return nullptr;
    };
    // One pair serves all workers of this file, and it must live until they are joined.
    std::pair<StationQueue*, const TidesConfig*> work{&queue, &config};
    std::vector<pthread_t> workers;
    for (unsigned k = 0; k < threads; ++k) {
      pthread_t thread;
      if (platform_start_thread(thread, routine, &work) != 0) break;
      workers.push_back(thread);
    }
    // Without a worker the reading thread analyses each station itself.
    if (workers.empty()) queue.limit = std::numeric_limits<std::size_t>::max();
    // The status outlasts the loop, to tell the end of the file from a failure part way.
    while ((status = import::next_model_station(source, series)) == imeds::SERIES_STATION) {
      file.stations.push_back(station_records(series, config, fills, zone_offset));
      if (workers.empty()) {
        analyse_one(file.stations.back(), config);
        continue;
      }
      std::unique_lock<std::mutex> lock(queue.mutex);
      queue.waiting.push_back(&file.stations.back());
      ++queue.in_flight;
      queue.changed.notify_all();
      // The wait gives up the lock, so workers can go on. With a limit of 8, the reader queues the
      // eighth station and reads no further until one is finished.
      queue.changed.wait(lock, [&] { return queue.in_flight < queue.limit; });
    }
    {
      const std::lock_guard<std::mutex> lock(queue.mutex);
      // Set under the lock: otherwise a worker that had just tested the condition could miss the
      // signal and sleep for good.
      queue.done = true;
    }
    queue.changed.notify_all();
    // Workers write into file.stations and use the queue, so they must end before the stations are
    // cleared or moved and before the queue goes out of scope.
    for (pthread_t worker : workers) platform_join_thread(worker);
    if (status == imeds::SERIES_FAILED) {
      file.error = source.problem;
      // A failure part way drops the stations already analysed, so a file gives either all its
      // stations or an error.
      file.stations.clear();
    }
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace tolvane::tides_program
