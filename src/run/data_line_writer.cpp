#include "data_line_writer.h"

namespace tolvane {
namespace {

constexpr Step LINE_STEPS[3] = {STEP_HS_DATA_LINE, STEP_TP_DATA_LINE, STEP_WATLEV_DATA_LINE};

}  // namespace

void writer_begin_station(DataLineWriter& writer) {
  for (int i = 0; i < 3; ++i) writer.outputs[i] = &connection_for(step_context(LINE_STEPS[i]));
}

LineFailure write_data_lines(DataLineWriter& writer, const QueuedRecord* records,
                             std::size_t count) {
  Connection& hs = *writer.outputs[0];
  Connection& tp = *writer.outputs[1];
  Connection& watlev = *writer.outputs[2];
  for (std::size_t i = 0; i < count; ++i) {
    // The records were written by the other thread's processor: asking for
    // them early hides the transfer between the two caches.
    __builtin_prefetch(records + i + 4);
    const QueuedRecord& record = records[i];
    const char* time_fields = record_time_fields(writer.time_fields, record);
    if (const int error = put_record_line(hs, time_fields, record.lines.field(0)); error != 0) {
      return {LINE_STEPS[0], error};
    }
    if (const int error = put_record_line(tp, time_fields, record.lines.field(1)); error != 0) {
      return {LINE_STEPS[1], error};
    }
    if (const int error = put_record_line(watlev, time_fields, record.lines.field(2));
        error != 0) {
      return {LINE_STEPS[2], error};
    }
  }
  return {LINE_STEPS[0], 0};
}

}  // namespace tolvane
