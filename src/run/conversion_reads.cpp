/*
 * Reads a station list from opening to closing, and the count and heading that start a data block.
 * Each begin_read and end_read pair is one statement, so their order has to match the layout of
 * the file.
 */
#include "conversion_reads.h"

namespace tolvane {

StationTable read_station_list(std::string_view list_name) {
  open_unit(STEP_OPEN_LIST, list_name, STATUS_OLD, ACTION_READ);

  int32_t count = 0;
  ReadStatement count_read = begin_read(STEP_READ_STATION_COUNT);
  read_item(count_read, count);
  end_read(count_read);

  // A statement without items passes over the heading line.
  ReadStatement heading = begin_read(STEP_SKIP_LIST_HEADING);
  end_read(heading);

  // The count sizes the table and so decides how many rows the loop reads.
  StationTable table = create_station_table(count);
  for (std::size_t i = 0; i < table_rows(table); ++i) {
    ReadStatement row = begin_read(STEP_READ_STATION);
    read_item(row, table.station_id[i]);
    read_item(row, table.latitude[i]);
    read_item(row, table.longitude[i]);
    read_item(row, table.data_file[i]);
    end_read(row);
  }
  close_unit(STEP_CLOSE_LIST);
  return table;
}

void read_station_head(int32_t& count) {
  ReadStatement count_read = begin_read(STEP_READ_RECORD_COUNT);
  read_item(count_read, count);
  end_read(count_read);

  ReadStatement heading = begin_read(STEP_SKIP_DATA_HEADING);
  end_read(heading);
}

}  // namespace tolvane
