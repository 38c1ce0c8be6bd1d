#include "station_data.h"

#include "../output/output.h"
#include "steps.h"

namespace tolvane {
namespace {

void read_data_record(DataRecord& record) {
  ReadStatement read = begin_read(STEP_READ_DATA_RECORD.unit, STEP_READ_DATA_RECORD.statement);
  int32_t(&time)[6] = record.time;
  if (!read_plain_line(read, record.text, time[0], time[1], time[2], time[3], time[4], time[5],
                       record.hs, record.unused_real, record.tp, record.watlev)) {
    read_item(read, record.text);
    for (int32_t& field : time) read_item(read, field);
    read_item(read, record.hs);
    read_item(read, record.unused_real);
    read_item(read, record.tp);
    read_item(read, record.watlev);
  }
  end_read(read);
}

}  // namespace

void convert_station_data(DataRecord& record) {
  int32_t count = 0;
  ReadStatement count_read =
      begin_read(STEP_READ_RECORD_COUNT.unit, STEP_READ_RECORD_COUNT.statement);
  read_item(count_read, count);
  end_read(count_read);

  ReadStatement heading = begin_read(STEP_SKIP_DATA_HEADING.unit, STEP_SKIP_DATA_HEADING.statement);
  end_read(heading);

  // Records are never held: each becomes its three lines before the next is read.
  DataLinePrefix prefix = data_line_prefix(record.time);
  for (int32_t j = 1; j <= count; ++j) {
    read_data_record(record);
    update_data_line_prefix(prefix, record.time);
    write_data_line(STEP_HS_DATA_LINE.unit, STEP_HS_DATA_LINE.statement, prefix, record.hs);
    write_data_line(STEP_TP_DATA_LINE.unit, STEP_TP_DATA_LINE.statement, prefix, record.tp);
    write_data_line(STEP_WATLEV_DATA_LINE.unit, STEP_WATLEV_DATA_LINE.statement, prefix,
                    record.watlev);
  }
}

}  // namespace tolvane
