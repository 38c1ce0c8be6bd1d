#include "station_data.h"

#include "record_pipeline.h"
#include "step_statements.h"
#include "steps.h"

namespace tolvane {
namespace {

// The values of the last record read as text, for a record that keeps any
// of them; while the data unit is not read again, its texts are still there.
void take_pending_values(DataRecord& record) {
  if (!record.texts_pending) return;
  for (int i = 0; i < 6; ++i) record.time[i] = integer_value(record.time_text[i]);
  record.hs = real_value(record.hs_text);
  record.unused_real = real_value(record.unused_text);
  record.tp = real_value(record.tp_text);
  record.watlev = real_value(record.watlev_text);
  record.texts_pending = false;
}

void queue_record_values(const DataRecord& record, QueuedRecord& queued) {
  queue_values(queued, record.time, record.hs, record.tp, record.watlev);
}

// One record, queued for its lines: as the texts of its numbers where its
// line is plain, as its values otherwise.
void read_data_record(DataRecord& record, QueuedRecord& queued, Connection& data_unit) {
  // The text is never used, so the common form does not store it.
  UnusedText text;
  IntegerText(&time)[6] = record.time_text;
  if (read_plain_statement(data_unit, text, time[0], time[1], time[2], time[3], time[4], time[5],
                           record.hs_text, record.unused_text, record.tp_text,
                           record.watlev_text)) {
    record.texts_pending = true;
    if (!queue_texts(queued, time, record.hs_text, record.tp_text, record.watlev_text)) {
      take_pending_values(record);
      queue_record_values(record, queued);
    }
    return;
  }
  ReadStatement read = begin_read(STEP_READ_DATA_RECORD);
  take_pending_values(record);
  read_item(read, record.text);
  for (int32_t& field : record.time) read_item(read, field);
  read_item(read, record.hs);
  read_item(read, record.unused_real);
  read_item(read, record.tp);
  read_item(read, record.watlev);
  end_read(read);
  queue_record_values(record, queued);
}

}  // namespace

void convert_station_data(DataRecord& record, int32_t& count, RecordPipeline& pipeline) {
  ReadStatement count_read = begin_read(STEP_READ_RECORD_COUNT);
  read_item(count_read, count);
  end_read(count_read);

  ReadStatement heading = begin_read(STEP_SKIP_DATA_HEADING);
  end_read(heading);

  // Records are never held beyond the batch the writing side has in hand.
  pipeline_begin_station(pipeline, count);
  // Connected, or the reads above would have ended the run.
  Connection& data_unit = connection_for(step_context(STEP_READ_DATA_RECORD));
  for (int32_t j = 1; j <= count; ++j) {
    read_data_record(record, pipeline_next(pipeline), data_unit);
    pipeline_add(pipeline);
  }
  // The next station reads another file, or on in this one.
  take_pending_values(record);
  pipeline_end_station(pipeline);
}

}  // namespace tolvane
