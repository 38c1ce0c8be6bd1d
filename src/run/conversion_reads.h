// The reads of a conversion in their order, written once: the station list,
// then for each station its data file's count, heading and records. The
// conversion runs them, and so does whatever needs to know what a run of a
// list would read (the checker's stations of a list); what becomes of the
// stations and records is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../files/connections.h"
#include "station_data.h"
#include "station_table.h"
#include "step_statements.h"
#include "steps.h"

namespace tolvane {

// The station list named `list_name` (trailing blanks dropped by the
// connection): its count, its heading line, one row per station, closed.
StationTable read_station_list(std::string_view list_name);

// The count and heading line of the data block the data unit is positioned
// at. Like every target of the run, the count keeps its value where a null
// value stands in its place.
void read_station_head(int32_t& count);

// The reads after the dialogue. `reader` is told, in this order:
//   list_read(table)             the list is read and closed;
//   station(table, i)            station i is next, before its data file opens;
//   data_file(table, i)          the name its data file is opened by;
//   records(count)               its count and heading are read: its records
//                                are the caller's to read (read_record_statement);
//   stations_read()              every station is read, the data unit still open.
// The data unit is closed last. A failure of any read ends the run there.
template <typename Reader>
void run_conversion_reads(std::string_view list_name, Reader& reader) {
  const StationTable table = read_station_list(list_name);
  reader.list_read(table);
  int32_t count = 0;  // kept from station to station, as the record is
  for (std::size_t i = 0; i < table_rows(table); ++i) {
    reader.station(table, i);
    // Consecutive stations naming one file read on from where the last stopped.
    open_unit(STEP_OPEN_DATA, reader.data_file(table, i), STATUS_OLD, ACTION_READ);
    read_station_head(count);
    reader.records(count);
  }
  reader.stations_read();
  close_unit(STEP_CLOSE_DATA);
}

}  // namespace tolvane
