#include "data_line_writer.h"

namespace tolvane {
namespace {

constexpr Step LINE_STEPS[3] = {STEP_HS_DATA_LINE, STEP_TP_DATA_LINE, STEP_WATLEV_DATA_LINE};

// A stream buffer's room for whole lines, taken from its stream for a run of
// records and given back after it: the lines go into the buffer as
// put_record_line puts them, without reading and writing the stream's state
// at every line. An unbuffered stream has no room: each of its lines goes
// out through put_record_line.
struct LineRoom {
  detail::UnixStream* stream;
  char* next;
  char* end;
};

LineRoom take_room(Connection& c) {
  detail::UnixStream& s = *c.s;
  char* next = s.buffer.data + s.pending;
  return {&s, next, s.unbuffered ? next : s.buffer.data + s.buffer.capacity};
}

void give_back(const LineRoom& room) {
  room.stream->pending = static_cast<std::size_t>(room.next - room.stream->buffer.data);
}

// One line into its room, or, where the room is short, through the stream
// (which writes out the buffer first); the platform's error number of a
// refused write, or 0.
int put_line(LineRoom& room, Connection& c, const char* time_fields, const char* real_field) {
  if (room.end - room.next >= DATA_LINE_LENGTH) {
    fill_record_line(room.next, time_fields, real_field);
    room.next += DATA_LINE_LENGTH;
    return 0;
  }
  give_back(room);
  const int error = put_record_line(c, time_fields, real_field);
  room = take_room(c);
  return error;
}

}  // namespace

void writer_begin_station(DataLineWriter& writer) {
  for (int i = 0; i < 3; ++i) writer.outputs[i] = &connection_for(step_context(LINE_STEPS[i]));
}

LineFailure write_data_lines(DataLineWriter& writer, const QueuedRecord* records,
                             std::size_t count) {
  LineRoom rooms[3];
  for (int k = 0; k < 3; ++k) rooms[k] = take_room(*writer.outputs[k]);
  LineFailure failure{LINE_STEPS[0], 0};
  RecordLinesText made;  // the real fields made from texts
  for (std::size_t i = 0; i < count && failure.error == 0; ++i) {
    // The records were written by the other thread's processor: asking for
    // them early hides the transfer between the two caches.
    __builtin_prefetch(records + i + 4);
    const QueuedRecord& record = records[i];
    const char* time_fields = record_time_fields(writer.time_fields, record);
    const char* real_fields = record_real_fields(record, made);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
      if (const int error = put_line(rooms[k], *writer.outputs[k], time_fields,
                                     real_fields + k * DATA_FIELD_WIDTH);
          error != 0) {
        failure = {LINE_STEPS[k], error};
        break;
      }
    }
  }
  for (const LineRoom& room : rooms) give_back(room);
  return failure;
}

}  // namespace tolvane
