// The station table: four parallel columns, one row per station of the list.
#pragma once

#include <cstddef>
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
  std::unique_ptr<TextField[], FreeDeleter> station_id;
  std::unique_ptr<double[], FreeDeleter> latitude;
  std::unique_ptr<double[], FreeDeleter> longitude;
  std::unique_ptr<TextField[], FreeDeleter> data_file;
};

// The number of rows, for indexing the columns.
inline std::size_t table_rows(const StationTable& table) {
  return static_cast<std::size_t>(table.rows);
}

// Creates the columns for `count` stations, in the order station_id, latitude,
// longitude, data_file, with blank texts and zero reals. A byte size beyond the signed
// 32-bit range ends the run before any column exists; storage that cannot be
// had ends it with "Out of memory".
StationTable create_station_table(int32_t count);

}  // namespace tolvane
