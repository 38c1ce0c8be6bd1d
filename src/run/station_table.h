// The station table: four parallel columns, one row per station of the list.
#pragma once

#include <cstdint>
#include <memory>

#include "../files/platform.h"
#include "../input/free_format_reader.h"

namespace tolvane {

// Columns live in memory from the platform seam.
struct FreeDeleter {
  void operator()(void* block) const { platform_free(block); }
};

struct StationTable {
  int32_t rows = 0;  // 0 when the count was 0 or below
  std::unique_ptr<TextField[], FreeDeleter> stnid;
  std::unique_ptr<double[], FreeDeleter> lat;
  std::unique_ptr<double[], FreeDeleter> lon;
  std::unique_ptr<TextField[], FreeDeleter> filename;
};

// Creates the columns for `count` stations, in the order stnid, lat, lon,
// filename, with blank texts and zero reals. A byte size beyond the signed
// 32-bit range ends the run before any column exists; storage that cannot be
// had ends it with "Out of memory".
StationTable create_station_table(int32_t count);

}  // namespace tolvane
