// Stations read before their partners, waiting to be compared: in memory up
// to a budget, the rest in an unnamed temporary file, so that files listing
// their stations in different orders need no more memory than files in the
// same order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "../imeds/station_series.h"

namespace tolvane::compare {

struct WaitingStation {
  imeds::StationSeries series;  // without its records while they are on disk
  std::size_t order = 0;        // in its file
  bool on_disk = false;
  std::uint64_t offset = 0;  // of its times, its values right after
  std::size_t records = 0;
};

// Records held in memory by one file's waiting stations together (16 bytes
// each): 16 MiB.
inline constexpr std::size_t WAITING_RECORDS_HELD = std::size_t{1} << 20;

struct WaitingStations {
  WaitingStations() = default;
  WaitingStations(const WaitingStations&) = delete;
  WaitingStations& operator=(const WaitingStations&) = delete;
  ~WaitingStations();

  std::unordered_map<std::string, std::deque<WaitingStation>> by_identifier;
  std::size_t records_held = 0;
  std::size_t records_most = WAITING_RECORDS_HELD;
  int file = -1;
  std::uint64_t file_end = 0;
  std::string directory;  // of the file: $TMPDIR, else /tmp
  std::string problem;    // why a station could not be kept or read back
};

// Adds a station; false when it cannot be kept.
bool hold_station(WaitingStations& waiting, WaitingStation station);

enum TakeResult {
  TAKE_NONE,
  TAKE_FOUND,
  TAKE_FAILED,  // its records could not be read back
};

// Takes the first waiting station named `identifier`, with its records.
TakeResult take_station(WaitingStations& waiting, const std::string& identifier,
                        WaitingStation& out);

// Every station still waiting, in file order; records left where they are.
std::vector<WaitingStation> leftover_stations(WaitingStations& waiting);

// Brings a leftover station's records back into memory; false when they
// cannot be read.
bool load_station(WaitingStations& waiting, WaitingStation& station);

}  // namespace tolvane::compare
