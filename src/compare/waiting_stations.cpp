/*
 * Keeps stations by identifier until a partner asks for them, spilling to a temporary file once
 * the budget of records in memory would be exceeded. A station's entry stays in the map either
 * way; only its times and values move to disk, found again by offset and record count. Taking a
 * station reads its records back, while leftovers are handed out unread and loaded one by one. The
 * WaitingStations object must outlive those loads, because it owns the descriptor.
 */
#include "waiting_stations.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "../files/platform.h"
#include "scratch_file.h"

namespace tolvane::compare {
namespace {

// Returns false so that callers can set the problem and leave in one statement.
bool fail(WaitingStations& waiting, bool reading, int error) {
  waiting.problem = std::string(reading ? "cannot read back the stations waiting for their "
                                          "partners from a temporary file in "
                                        : "cannot keep the stations waiting for their partners "
                                          "in a temporary file in ") +
                    waiting.directory + ": " + std::strerror(error);
  return false;
}

// Writes a station's times and values to the file and lets go of them.
bool move_to_disk(WaitingStations& waiting, WaitingStation& station) {
  // The file is made at the first spill, so a run that stays within the budget creates none.
  if (waiting.file < 0) {
    waiting.directory = detail::scratch_directory();
    const int error = detail::open_scratch_file(waiting.directory, waiting.file);
    if (error != 0) return fail(waiting, false, error);
  }
  imeds::StationSeries& series = station.series;
  const std::size_t records = series.times.size();
  // The series must hold as many values as times, since one count sizes both writes.
  int error =
      detail::write_all(waiting.file, series.times.data(), records * sizeof(imeds::Seconds));
  if (error == 0)
    error = detail::write_all(waiting.file, series.values.data(), records * sizeof(double));
  if (error != 0) return fail(waiting, false, error);
  station.on_disk = true;
  station.offset = waiting.file_end;
  station.records = records;
  // The writes are given no position, so this sum has to follow every byte. A first station of
  // 1000 records has its times at 0 and its values at 8000, and the next station starts at 16000.
  waiting.file_end += records * (sizeof(imeds::Seconds) + sizeof(double));
  // Swapping with an empty vector releases the memory; clear would keep the capacity.
  std::vector<imeds::Seconds>().swap(series.times);
  std::vector<double>().swap(series.values);
  return true;
}

}  // namespace

WaitingStations::~WaitingStations() {
  if (file >= 0) platform_close(file);
}

bool hold_station(WaitingStations& waiting, WaitingStation station) {
  const std::size_t records = station.series.times.size();
  // Decided station by station: with 1,000,000 records held of 1,048,576, one of 50,000 goes to
  // disk, and a later one of 40,000 still stays in memory.
  if (waiting.records_held + records > waiting.records_most) {
    if (!move_to_disk(waiting, station)) return false;
  } else {
    waiting.records_held += records;
  }
  // Copied first, because the move below takes the identifier along with the station.
  const std::string identifier = station.series.identifier;
  waiting.by_identifier[identifier].push_back(std::move(station));
  return true;
}

bool load_station(WaitingStations& waiting, WaitingStation& station) {
  if (!station.on_disk) return true;
  imeds::StationSeries& series = station.series;
  series.times.resize(station.records);
  series.values.resize(station.records);
  const std::uint64_t values_at = station.offset + station.records * sizeof(imeds::Seconds);
  int error = detail::read_all_at(waiting.file, series.times.data(),
                                  station.records * sizeof(imeds::Seconds), station.offset);
  if (error == 0) {
    error = detail::read_all_at(waiting.file, series.values.data(),
                                station.records * sizeof(double), values_at);
  }
  if (error != 0) return fail(waiting, true, error);
  // Cleared only after both reads succeed. Records loaded here are not counted in records_held.
  station.on_disk = false;
  return true;
}

TakeResult take_station(WaitingStations& waiting, const std::string& identifier,
                        WaitingStation& out) {
  const auto found = waiting.by_identifier.find(identifier);
  if (found == waiting.by_identifier.end()) return TAKE_NONE;
  out = std::move(found->second.front());
  found->second.pop_front();
  // Dropping an empty queue keeps the rule that a found identifier has a station at its front.
  if (found->second.empty()) waiting.by_identifier.erase(found);
  if (!out.on_disk) {
    // Only stations kept in memory were counted, so only they give back their share.
    waiting.records_held -= out.series.times.size();
    return TAKE_FOUND;
  }
  return load_station(waiting, out) ? TAKE_FOUND : TAKE_FAILED;
}

std::vector<WaitingStation> leftover_stations(WaitingStations& waiting) {
  std::vector<WaitingStation> out;
  for (auto& [identifier, stations] : waiting.by_identifier) {
    for (WaitingStation& station : stations) out.push_back(std::move(station));
  }
  waiting.by_identifier.clear();
  // The map yields its identifiers in no useful order, so file order is restored here.
  std::sort(out.begin(), out.end(),
            [](const WaitingStation& a, const WaitingStation& b) { return a.order < b.order; });
  return out;
}

}  // namespace tolvane::compare
