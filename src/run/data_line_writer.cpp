#include "data_line_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whole records the three rooms hold, with the spill of the last real field
// after them.
std::size_t records_with_room(const LineRoom (&rooms)[3]) {
  std::size_t records = SIZE_MAX;
  for (const LineRoom& room : rooms) {
    const std::ptrdiff_t bytes = room.end - room.next - REAL_FIELD_SPILL;
    const std::size_t lines = bytes > 0 ? static_cast<std::size_t>(bytes) / DATA_LINE_LENGTH : 0;
    if (lines < records) records = lines;
  }
  return records;
}

// A record's three lines into rooms that hold them. Each real field is made
// in its line, and the line end after it covers its spill. One branch on
// how the record was queued: the stores into the lines might otherwise
// make each field ask again.
[[gnu::always_inline]] inline void put_lines_in_room(LineRoom (&rooms)[3], TimeFields& fields,
                                                     const QueuedRecord& record) {
  if (record.from_text) {
    const char* time_fields = time_fields_of_texts(fields, record.texts);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
      put_data_line(rooms[k].next, time_fields,
                    [&](char* field) { put_real_field_of_texts(field, record.texts, k); });
      rooms[k].next += DATA_LINE_LENGTH;
    }
  } else {
    const char* time_fields = time_fields_of_lines(fields, record.lines);
    for (int k = 0; k < 3; ++k) {
      fill_record_line(rooms[k].next, time_fields, record.lines.field(k));
      rooms[k].next += DATA_LINE_LENGTH;
    }
  }
}

// A record's three lines where a room is short: each through its stream,
// which writes out the buffer first. The failure of a refused write, or
// none.
LineFailure put_lines_through_streams(DataLineWriter& writer, LineRoom (&rooms)[3],
                                      const char* time_fields, const QueuedRecord& record) {
  for (int k = 0; k < 3; ++k) {
    char field[DATA_FIELD_WIDTH + REAL_FIELD_SPILL];
    put_real_field(field, record, k);
    int error;
    if (rooms[k].end - rooms[k].next >= DATA_LINE_LENGTH) {
      fill_record_line(rooms[k].next, time_fields, field);
      rooms[k].next += DATA_LINE_LENGTH;
      error = 0;
    } else {
      give_back(rooms[k]);
      error = put_record_line(*writer.outputs[k], time_fields, field);
      rooms[k] = take_room(*writer.outputs[k]);
    }
    if (error != 0) return {LINE_STEPS[k], error};
  }
  return {LINE_STEPS[0], 0};
}

// A record whose lines are made: its cache lines written back to memory
// and dropped from every cache, where the records come from another thread.
template <bool HANDED>
[[gnu::always_inline]] inline void release_record(const QueuedRecord& record) {
#if defined(__SSE2__)
  if constexpr (HANDED) {
    _mm_clflush(&record);
    _mm_clflush(reinterpret_cast<const char*>(&record) + RECORD_CACHE_LINE);
  }
#else
  (void)record;
#endif
}

template <bool HANDED>
LineFailure write_lines_of_records(DataLineWriter& writer, const QueuedRecord* records,
                                   std::size_t count) {
  LineRoom rooms[3];
  for (int k = 0; k < 3; ++k) rooms[k] = take_room(*writer.outputs[k]);
  LineFailure failure{LINE_STEPS[0], 0};
  std::size_t i = 0;
  while (i < count && failure.error == 0) {
    // As many records as the rooms hold, without asking again at each line.
    const std::size_t run_end = i + std::min(records_with_room(rooms), count - i);
    for (; i < run_end; ++i) {
      // The records were written by the other thread's processor: asking for
      // them early hides the transfer between the two caches.
      __builtin_prefetch(records + i + 4);
      put_lines_in_room(rooms, writer.time_fields, records[i]);
      release_record<HANDED>(records[i]);
    }
    if (i < count) {
      failure = put_lines_through_streams(
          writer, rooms, record_time_fields(writer.time_fields, records[i]), records[i]);
      release_record<HANDED>(records[i]);
      ++i;
    }
  }
  for (const LineRoom& room : rooms) give_back(room);
  return failure;
}

}  // namespace

void writer_begin_station(DataLineWriter& writer) {
  for (int i = 0; i < 3; ++i) writer.outputs[i] = &connection_for(step_context(LINE_STEPS[i]));
}

LineFailure write_data_lines(DataLineWriter& writer, const QueuedRecord* records,
                             std::size_t count) {
  return write_lines_of_records<false>(writer, records, count);
}

LineFailure write_handed_data_lines(DataLineWriter& writer, const QueuedRecord* records,
                                    std::size_t count) {
  return write_lines_of_records<true>(writer, records, count);
}

}  // namespace tolvane
