// Records on their way from a station's data file to the three output files.
//
// A long station is converted on two threads: the run's own reads records
// and hands them over in batches; a writing thread makes their data lines
// and writes them. What anyone can observe stays as on one thread: the run
// waits for every batch to be written before a station ends and before any
// failure is reported, and a write the writing thread is refused is reported
// by the run, at that line's statement, in place of anything that came later.
//
// When there is no second thread (a short station, or a thread or its memory
// refused), each record's lines are written as soon as it has been read.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "../output/output.h"
#include "record_lines.h"
#include "steps.h"

namespace tolvane {

inline constexpr std::size_t BATCH_RECORDS = 1024;
inline constexpr std::size_t BATCHES_IN_FLIGHT = 4;

struct RecordBatch {
  std::size_t count;
  QueuedRecord records[BATCH_RECORDS];
};

// A refused write of a data line: its step and the platform's error number
// (0: none).
struct LineFailure {
  Step step;
  int error;
};

struct RecordPipeline {
  // The time fields of the lines last made, kept by whichever thread writes.
  TimeFields time_fields;
  // Where a record is queued when there is no writing thread.
  QueuedRecord single{};
  // The hs, tp and watlev connections, looked up at each station's start.
  Connection* outputs[3] = {nullptr, nullptr, nullptr};

  // Set once the writing thread runs: the batches it shares with the run.
  RecordBatch* ring = nullptr;
  bool one_thread_only = false;  // no writing thread is started (again)
  pthread_t writer{};

  // Shared with the writing thread, under `lock`.
  std::mutex lock;
  std::condition_variable work_ready;    // the writing thread waits here
  std::condition_variable work_written;  // the run waits here
  std::size_t handed = 0;                // batches handed over so far
  std::size_t written = 0;               // batches written so far
  bool stopping = false;
  LineFailure failure{};

  RecordPipeline() = default;
  RecordPipeline(const RecordPipeline&) = delete;
  RecordPipeline& operator=(const RecordPipeline&) = delete;
  ~RecordPipeline();
};

// At a station's start, once its count is known: starts the writing thread
// for a station long enough to be worth it.
void pipeline_begin_station(RecordPipeline& pipeline, int32_t record_count);

namespace detail {
// The three lines of each record in turn; stops at the first refused write.
LineFailure write_record_lines(RecordPipeline& pipeline, const QueuedRecord* records,
                               std::size_t count);
void hand_over_batch(RecordPipeline& pipeline);
[[noreturn]] void report_line_failure(RecordPipeline& pipeline, const LineFailure& failure);
}  // namespace detail

// Where the next record is to be queued: in the batch being filled, or,
// without a writing thread, in the pipeline's own.
inline QueuedRecord& pipeline_next(RecordPipeline& pipeline) {
  if (pipeline.ring == nullptr) return pipeline.single;
  RecordBatch& batch = pipeline.ring[pipeline.handed % BATCHES_IN_FLIGHT];
  return batch.records[batch.count];
}

// The record queued at pipeline_next: written at once, or handed to the
// writing thread with its batch.
inline void pipeline_add(RecordPipeline& pipeline) {
  if (pipeline.ring == nullptr) {
    const LineFailure failure = detail::write_record_lines(pipeline, &pipeline.single, 1);
    if (failure.error != 0) detail::report_line_failure(pipeline, failure);
    return;
  }
  RecordBatch& batch = pipeline.ring[pipeline.handed % BATCHES_IN_FLIGHT];
  if (++batch.count == BATCH_RECORDS) detail::hand_over_batch(pipeline);
}

// At a station's end: every record's lines are written before the run goes
// on; a refused write ends the run at its statement.
void pipeline_end_station(RecordPipeline& pipeline);

// At the run's end: the writing thread stops.
void pipeline_finish(RecordPipeline& pipeline);

}  // namespace tolvane
