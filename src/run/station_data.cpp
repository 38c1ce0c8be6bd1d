#include "station_data.h"

#include "record_pipeline.h"
#include "steps.h"

namespace tolvane {
namespace {

void read_data_record(DataRecord& record) {
  ReadStatement read = begin_read(STEP_READ_DATA_RECORD.unit, STEP_READ_DATA_RECORD.statement);
  int32_t(&time)[6] = record.time;
  // The text is never used, so the common form does not store it.
  UnusedText text;
  if (!read_plain_line(read, text, time[0], time[1], time[2], time[3], time[4], time[5], record.hs,
                       record.unused_real, record.tp, record.watlev)) {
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

void convert_station_data(DataRecord& record, RecordPipeline& pipeline) {
  int32_t count = 0;
  ReadStatement count_read =
      begin_read(STEP_READ_RECORD_COUNT.unit, STEP_READ_RECORD_COUNT.statement);
  read_item(count_read, count);
  end_read(count_read);

  ReadStatement heading = begin_read(STEP_SKIP_DATA_HEADING.unit, STEP_SKIP_DATA_HEADING.statement);
  end_read(heading);

  // Records are never held beyond the batch the writing side has in hand.
  pipeline_begin_station(pipeline, count);
  for (int32_t j = 1; j <= count; ++j) {
    read_data_record(record);
    pipeline_add(pipeline, RecordValues{{record.time[0], record.time[1], record.time[2],
                                         record.time[3], record.time[4], record.time[5]},
                                        record.hs,
                                        record.tp,
                                        record.watlev});
  }
  pipeline_end_station(pipeline);
}

}  // namespace tolvane
