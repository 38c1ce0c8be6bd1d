// The one way a data record's three lines reach the output files, used
// alike by the run's own thread (a short station, or no second thread) and
// by the writing thread: it makes each queued record's lines, from its texts
// through the time-fields cache or as already made, and puts them into the
// hs, tp and watlev files' buffers. A refused write is returned, not
// reported, so that the run reports it at that line's statement.
#pragma once

#include <cstddef>

#include "../files/connections.h"
#include "record_lines.h"
#include "steps.h"

namespace tolvane {

// A refused write of a data line: its step and the platform's error number
// (0: none).
struct LineFailure {
  Step step;
  int error;
};

struct DataLineWriter {
  // The time fields of the lines last made.
  TimeFields time_fields;
  // The hs, tp and watlev connections, looked up at each station's start.
  Connection* outputs[3] = {nullptr, nullptr, nullptr};
};

// At a station's start, on the run's thread: the output connections.
void writer_begin_station(DataLineWriter& writer);

// The three lines of each record in turn; stops at the first refused write.
LineFailure write_data_lines(DataLineWriter& writer, const QueuedRecord* records,
                             std::size_t count);

// The same for records queued by another thread, into memory it fills again
// later: each record's cache lines are handed back to memory once its lines
// are made. The other thread's next records there then find them in memory
// rather than in this thread's cache, which on some machines lies far away
// (another group of cores) and makes each record cross between the caches
// twice. The records' contents are unchanged.
LineFailure write_handed_data_lines(DataLineWriter& writer, const QueuedRecord* records,
                                    std::size_t count);

}  // namespace tolvane
