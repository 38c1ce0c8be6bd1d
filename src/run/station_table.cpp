#include "station_table.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

namespace tolvane {
namespace {

// Byte size of a column in signed 32-bit terms; a size that does not fit
// ends the run, as no column of that size can be described.
std::size_t column_bytes(int32_t count, std::size_t row_bytes) {
  if (count <= 0) return 0;
  const int64_t bytes = static_cast<int64_t>(count) * static_cast<int64_t>(row_bytes);
  if (bytes > std::numeric_limits<int32_t>::max()) {
    fail_without_locus("Attempt to allocate negative amount of memory. Possible integer overflow");
  }
  return static_cast<std::size_t>(bytes);
}

// A request of 0 bytes is raised to 1 so that it never fails for want of size.
void* allocate_column(std::size_t bytes) {
  void* block = platform_allocate(bytes == 0 ? 1 : bytes);
  if (block == nullptr) os_error("Out of memory", ENOMEM);
  return block;
}

template <typename Row>
std::unique_ptr<Row[], FreeDeleter> column(std::size_t bytes, std::size_t rows, const Row& start) {
  std::unique_ptr<Row[], FreeDeleter> block(static_cast<Row*>(allocate_column(bytes)));
  for (std::size_t i = 0; i < rows; ++i) new (&block[i]) Row(start);
  return block;
}

}  // namespace

StationTable create_station_table(int32_t count) {
  const int32_t rows = count > 0 ? count : 0;
  // Every size is checked first: the text columns have the widest rows.
  const std::size_t text_bytes = column_bytes(count, sizeof(TextField));
  const std::size_t real_bytes = column_bytes(count, sizeof(double));
  StationTable table;
  table.rows = rows;
  table.station_id = column(text_bytes, table_rows(table), blank_text());
  table.latitude = column(real_bytes, table_rows(table), 0.0);
  table.longitude = column(real_bytes, table_rows(table), 0.0);
  table.data_file = column(text_bytes, table_rows(table), blank_text());
  return table;
}

}  // namespace tolvane
