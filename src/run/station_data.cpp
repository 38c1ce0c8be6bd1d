#include "station_data.h"

#include <cstdint>

#include "record_pipeline.h"
#include "step_statements.h"
#include "steps.h"

namespace tolvane {
namespace {

// The values of the last record queued as texts, for a record that keeps
// any of them.
void take_pending_values(DataRecord& record) {
  if (record.pending_texts == nullptr) return;
  record_values(*record.pending_texts, record.time, record.hs, record.tp, record.watlev);
  record.pending_texts = nullptr;
}

void queue_record_values(const DataRecord& record, QueuedRecord& queued) {
  queue_values(queued, record.time, record.hs, record.tp, record.watlev);
}

// One record, queued for its lines: as the texts of its numbers where its
// line is plain (its gaps passed in FORM), as its values otherwise.
template <GapForm FORM>
[[gnu::always_inline]] inline void read_data_record(DataRecord& record, QueuedRecord& queued,
                                                    Connection& data_unit) {
  // The text and the real between hs and tp are never used: the common form
  // stores neither.
  const bool plain =
      read_plain_statement<FORM, UnusedText, IntegerText, IntegerText, IntegerText, IntegerText,
                           IntegerText, IntegerText, RealText, RealText, RealText, RealText>(
          data_unit, [&](const auto&, const IntegerText& year, const IntegerText& month,
                         const IntegerText& day, const IntegerText& hour, const IntegerText& minute,
                         const IntegerText& second, const RealText& hs, const RealText&,
                         const RealText& tp,
                         const RealText& watlev) __attribute__((always_inline)) {
            if (queue_texts(queued, year, month, day, hour, minute, second, hs, tp, watlev)) {
              record.pending_texts = &queued.texts;
              return;
            }
            // A text too long to queue, or a real with an exponent: the values
            // now, while the texts are in the buffer.
            const IntegerText* const time[6] = {&year, &month, &day, &hour, &minute, &second};
            for (int i = 0; i < 6; ++i) record.time[i] = integer_value(*time[i]);
            record.hs = real_value(hs);
            record.tp = real_value(tp);
            record.watlev = real_value(watlev);
            record.pending_texts = nullptr;
            queue_record_values(record, queued);
          });
  if (plain) return;
  read_record_statement(record);
  queue_record_values(record, queued);
}

// One record into the pipeline, read in FORM: the sink of read_records.
struct RecordSink {
  DataRecord* record;
  RecordPipeline* pipeline;

  template <GapForm FORM>
  [[gnu::always_inline]] void read_record(Connection& data_unit) const {
    read_data_record<FORM>(*record, pipeline_next(*pipeline), data_unit);
    pipeline_add(*pipeline);
  }
};

}  // namespace

void read_record_statement(DataRecord& record) {
  ReadStatement read = begin_read(STEP_READ_DATA_RECORD);
  take_pending_values(record);
  read_item(read, record.text);
  for (int32_t& field : record.time) read_item(read, field);
  read_item(read, record.hs);
  read_item(read, record.unused_real);
  read_item(read, record.tp);
  read_item(read, record.watlev);
  end_read(read);
}

void convert_station_records(DataRecord& record, int32_t count, RecordPipeline& pipeline) {
  // Records are never held beyond the batch the writing side has in hand.
  pipeline_begin_station(pipeline, count);
  // Connected, or the reads above would have ended the run.
  Connection& data_unit = connection_for(step_context(STEP_READ_DATA_RECORD));
  read_records(data_unit, count, RecordSink{&record, &pipeline});
  // The next station reads another file, or on in this one.
  take_pending_values(record);
  pipeline_end_station(pipeline);
}

}  // namespace tolvane
