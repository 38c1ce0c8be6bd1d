#include "record_pipeline.h"

#include <memory>

#include "../files/platform.h"

namespace tolvane {
namespace {

// Below this many records a station is written on the run's own thread: the
// second thread would cost more than it saves.
constexpr int32_t THREAD_MIN_RECORDS = 2 * static_cast<int32_t>(BATCH_RECORDS);

using Guard = std::unique_lock<std::mutex>;

// Batches still to be written when a run held up by a full ring goes on.
constexpr std::size_t RING_RESUME_AT = BATCHES_IN_FLIGHT / 2;

}  // namespace

// The writing thread: batches in the order handed over, until told to stop
// or refused a write.
void* RecordPipeline::write_batches(void* pipeline) {
  RecordPipeline& p = *static_cast<RecordPipeline*>(pipeline);
  Guard guard(p.lock_);
  for (;;) {
    p.work_ready_.wait(guard, [&] { return p.written_ != p.handed_ || p.stopping_; });
    if (p.written_ == p.handed_) break;
    RecordBatch& batch = p.ring_[p.written_ % BATCHES_IN_FLIGHT];
    guard.unlock();
    const LineFailure failure = write_handed_data_lines(p.writer_, batch.records, batch.count);
    guard.lock();
    if (failure.error != 0) {
      p.failure_ = failure;
      p.work_written_.notify_one();
      break;
    }
    ++p.written_;
    // The run, held up by a full ring, goes on once half of it is written:
    // woken once for several batches, not at each.
    if (p.handed_ - p.written_ <= RING_RESUME_AT) p.work_written_.notify_one();
  }
  return nullptr;
}

// Waits until the writing thread has written every batch handed over, or
// has been refused a write.
void RecordPipeline::wait_until_written() {
  Guard guard(lock_);
  work_written_.wait(guard, [&] { return written_ == handed_ || failure_.error != 0; });
}

// Ends the writing thread; the run's thread then owns every connection again.
void RecordPipeline::stop_writer() {
  if (ring_ == nullptr) return;
  {
    Guard guard(lock_);
    stopping_ = true;
  }
  work_ready_.notify_one();
  platform_join_thread(thread_);
  platform_free(ring_block_);
  ring_ = nullptr;
  ring_block_ = nullptr;
  fill_next(local_, LOCAL_RECORDS);
  one_thread_only_ = true;
}

// Hands over the records queued so far and waits until they are written;
// reports a refused write.
void RecordPipeline::settle() {
  RecordBatch& filling = ring_[handed_ % BATCHES_IN_FLIGHT];
  filling.count = static_cast<std::size_t>(next_ - filling.records);
  if (filling.count > 0) {
    {
      Guard guard(lock_);
      ++handed_;
    }
    work_ready_.notify_one();
  }
  wait_until_written();
  if (failure_.error != 0) report_line_failure(failure_);
  fill_next(ring_[handed_ % BATCHES_IN_FLIGHT].records, BATCH_RECORDS);
}

void RecordPipeline::fill_next(QueuedRecord* room, std::size_t records) {
  next_ = room;
  room_end_ = room + records;
}

// Without a writing thread: the records queued so far are written; a
// refused write ends the run at its statement.
void RecordPipeline::write_local() {
  const auto count = static_cast<std::size_t>(next_ - local_);
  fill_next(local_, LOCAL_RECORDS);
  if (count == 0) return;
  const LineFailure failure = write_data_lines(writer_, local_, count);
  if (failure.error != 0) report_line_failure(failure);
}

// The room at next_ is full: the pipeline's own records are written, a full
// batch handed over.
void RecordPipeline::room_filled() {
  if (ring_ == nullptr) {
    write_local();
    return;
  }
  ring_[handed_ % BATCHES_IN_FLIGHT].count = BATCH_RECORDS;
  hand_over_batch();
}

// Before any failure of the run's thread is reported: the records read before
// it get their lines, and a write refused among them is the failure reported.
void RecordPipeline::settle_before_failure(void* pipeline) {
  RecordPipeline& p = *static_cast<RecordPipeline*>(pipeline);
  if (p.ring_ == nullptr) {
    p.write_local();
    return;
  }
  p.settle();
  p.stop_writer();
}

void RecordPipeline::hand_over_batch() {
  Guard guard(lock_);
  ++handed_;
  work_ready_.notify_one();
  if (handed_ - written_ == BATCHES_IN_FLIGHT) {
    work_written_.wait(guard,
                       [&] { return handed_ - written_ <= RING_RESUME_AT || failure_.error != 0; });
  }
  if (failure_.error != 0) {
    guard.unlock();
    report_line_failure(failure_);
  }
  fill_next(ring_[handed_ % BATCHES_IN_FLIGHT].records, BATCH_RECORDS);
}

void RecordPipeline::report_line_failure(const LineFailure& failure) {
  const LineFailure reported = failure;
  set_failure_prelude(nullptr, nullptr);
  stop_writer();
  fail_statement(step_context(reported.step), FAILURE_SYSTEM, nullptr, reported.error);
}

void pipeline_begin_station(RecordPipeline& p, int32_t record_count) {
  writer_begin_station(p.writer_);
  set_failure_prelude(RecordPipeline::settle_before_failure, &p);
  if (p.ring_ != nullptr || p.one_thread_only_ || record_count < THREAD_MIN_RECORDS) return;
  constexpr std::size_t RING_BYTES = sizeof(RecordBatch) * BATCHES_IN_FLIGHT;
  void* block = platform_allocate(RING_BYTES + alignof(RecordBatch) - 1);
  if (block == nullptr) {
    p.one_thread_only_ = true;
    return;
  }
  void* ring = block;
  std::size_t room = RING_BYTES + alignof(RecordBatch) - 1;
  p.ring_ = static_cast<RecordBatch*>(std::align(alignof(RecordBatch), RING_BYTES, ring, room));
  p.ring_block_ = block;
  if (platform_start_thread(p.thread_, RecordPipeline::write_batches, &p) != 0) {
    platform_free(p.ring_block_);
    p.ring_ = nullptr;
    p.ring_block_ = nullptr;
    p.one_thread_only_ = true;
    return;
  }
  p.fill_next(p.ring_[0].records, BATCH_RECORDS);
}

void pipeline_end_station(RecordPipeline& p) {
  if (p.ring_ != nullptr) {
    p.settle();
  } else {
    p.write_local();
  }
}

void pipeline_finish(RecordPipeline& p) {
  set_failure_prelude(nullptr, nullptr);
  p.stop_writer();
}

RecordPipeline::~RecordPipeline() { pipeline_finish(*this); }

}  // namespace tolvane
