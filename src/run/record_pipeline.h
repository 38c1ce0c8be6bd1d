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
// refused), the run's own thread writes the records' lines a few dozen at a
// time, under the same rules. Either way a queued record stays as it is
// until the next one is queued, and the place of the next record is never
// that of the last: the reading side may read its texts back until then.
// Either way they go through the one data-line writer (data_line_writer.h),
// which the pipeline hands to whichever thread writes.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "data_line_writer.h"
#include "record_lines.h"

namespace tolvane {

inline constexpr std::size_t BATCH_RECORDS = 1024;
inline constexpr std::size_t BATCHES_IN_FLIGHT = 8;
// Records queued at once without a writing thread: enough to make the
// writer's work per batch small against its work per record.
inline constexpr std::size_t LOCAL_RECORDS = 32;

struct RecordBatch {
  std::size_t count;
  QueuedRecord records[BATCH_RECORDS];
};

class RecordPipeline {
 public:
  RecordPipeline() = default;
  RecordPipeline(const RecordPipeline&) = delete;
  RecordPipeline& operator=(const RecordPipeline&) = delete;
  ~RecordPipeline();

  // At a station's start, once its count is known: starts the writing
  // thread for a station long enough to be worth it.
  friend void pipeline_begin_station(RecordPipeline& pipeline, int32_t record_count);
  // Where the next record is to be queued: in the batch being filled, or,
  // without a writing thread, in the pipeline's own few.
  friend QueuedRecord& pipeline_next(RecordPipeline& pipeline);
  // The record queued at pipeline_next: written with the pipeline's own
  // few, or handed to the writing thread with its batch.
  friend void pipeline_add(RecordPipeline& pipeline);
  // At a station's end: every record's lines are written before the run
  // goes on; a refused write ends the run at its statement.
  friend void pipeline_end_station(RecordPipeline& pipeline);
  // At the run's end: the writing thread stops.
  friend void pipeline_finish(RecordPipeline& pipeline);

 private:
  static void* write_batches(void* pipeline);
  static void settle_before_failure(void* pipeline);
  void room_filled();
  void fill_next(QueuedRecord* room, std::size_t records);
  void write_local();
  void hand_over_batch();
  void wait_until_written();
  void settle();
  void stop_writer();
  [[noreturn]] void report_line_failure(const LineFailure& failure);

  // Whichever thread writes owns the writer while it writes.
  DataLineWriter writer_;
  // Where records are queued when there is no writing thread.
  QueuedRecord local_[LOCAL_RECORDS]{};
  // Where the next record is queued, and the end of the room there: the
  // pipeline's own records, or the batch being filled, whose count is
  // settled when it is written or handed over.
  QueuedRecord* next_ = local_;
  QueuedRecord* room_end_ = local_ + LOCAL_RECORDS;

  // Set once the writing thread runs: the batches it shares with the run,
  // in a block of memory from the platform (which aligns it less).
  RecordBatch* ring_ = nullptr;
  void* ring_block_ = nullptr;
  bool one_thread_only_ = false;  // no writing thread is started (again)
  pthread_t thread_{};

  // Shared with the writing thread, under `lock_`.
  std::mutex lock_;
  std::condition_variable work_ready_;    // the writing thread waits here
  std::condition_variable work_written_;  // the run waits here
  std::size_t handed_ = 0;                // batches handed over so far
  std::size_t written_ = 0;               // batches written so far
  bool stopping_ = false;
  LineFailure failure_{};
};

void pipeline_begin_station(RecordPipeline& pipeline, int32_t record_count);
void pipeline_end_station(RecordPipeline& pipeline);
void pipeline_finish(RecordPipeline& pipeline);

inline QueuedRecord& pipeline_next(RecordPipeline& pipeline) { return *pipeline.next_; }

inline void pipeline_add(RecordPipeline& pipeline) {
  if (++pipeline.next_ == pipeline.room_end_) pipeline.room_filled();
}

}  // namespace tolvane
