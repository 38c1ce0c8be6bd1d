#include "record_pipeline.h"

#include "../files/platform.h"

namespace tolvane {
namespace {

constexpr Step LINE_STEPS[3] = {STEP_HS_DATA_LINE, STEP_TP_DATA_LINE, STEP_WATLEV_DATA_LINE};

// Below this many records a station is written on the run's own thread: the
// second thread would cost more than it saves.
constexpr int32_t THREAD_MIN_RECORDS = 2 * static_cast<int32_t>(BATCH_RECORDS);

using Guard = std::unique_lock<std::mutex>;

// The writing thread: batches in the order handed over, until told to stop
// or refused a write.
void* write_batches(void* argument) {
  RecordPipeline& p = *static_cast<RecordPipeline*>(argument);
  Guard guard(p.lock);
  for (;;) {
    p.work_ready.wait(guard, [&] { return p.written != p.handed || p.stopping; });
    if (p.written == p.handed) break;
    RecordBatch& batch = p.ring[p.written % BATCHES_IN_FLIGHT];
    guard.unlock();
    const LineFailure failure = detail::write_record_lines(p, batch.records, batch.count);
    guard.lock();
    if (failure.error != 0) {
      p.failure = failure;
      p.work_written.notify_one();
      break;
    }
    ++p.written;
    p.work_written.notify_one();
  }
  return nullptr;
}

// Waits until the writing thread has written every batch handed over, or
// has been refused a write.
void wait_until_written(RecordPipeline& p) {
  Guard guard(p.lock);
  p.work_written.wait(guard, [&] { return p.written == p.handed || p.failure.error != 0; });
}

// Ends the writing thread; the run's thread then owns every connection again.
void stop_writer(RecordPipeline& p) {
  if (p.ring == nullptr) return;
  {
    Guard guard(p.lock);
    p.stopping = true;
  }
  p.work_ready.notify_one();
  platform_join_thread(p.writer);
  platform_free(p.ring);
  p.ring = nullptr;
  p.one_thread_only = true;
}

// Hands over the records queued so far and waits until they are written;
// reports a refused write.
void settle(RecordPipeline& p) {
  RecordBatch& filling = p.ring[p.handed % BATCHES_IN_FLIGHT];
  if (filling.count > 0) {
    {
      Guard guard(p.lock);
      ++p.handed;
    }
    p.work_ready.notify_one();
  }
  wait_until_written(p);
  if (p.failure.error != 0) detail::report_line_failure(p, p.failure);
  p.ring[p.handed % BATCHES_IN_FLIGHT].count = 0;
}

// Before any failure of the run's thread is reported: the records read before
// it get their lines, and a write refused among them is the failure reported.
void settle_before_failure(void* context) {
  RecordPipeline& p = *static_cast<RecordPipeline*>(context);
  if (p.ring == nullptr) return;
  settle(p);
  stop_writer(p);
}

void look_up_outputs(RecordPipeline& p) {
  for (int i = 0; i < 3; ++i) p.outputs[i] = &connection_for(step_context(LINE_STEPS[i]));
}

}  // namespace

LineFailure detail::write_record_lines(RecordPipeline& p, const QueuedRecord* records,
                                       std::size_t count) {
  Connection& hs = *p.outputs[0];
  Connection& tp = *p.outputs[1];
  Connection& watlev = *p.outputs[2];
  RecordLinesText room;
  for (std::size_t i = 0; i < count; ++i) {
    // The records were written by the other thread's processor: asking for
    // them early hides the transfer between the two caches.
    __builtin_prefetch(records + i + 4);
    const RecordLinesText& r = record_lines(p.time_fields, records[i], room);
    if (const int error = put_record_line(hs, r, 0); error != 0) {
      return {STEP_HS_DATA_LINE, error};
    }
    if (const int error = put_record_line(tp, r, 1); error != 0) {
      return {STEP_TP_DATA_LINE, error};
    }
    if (const int error = put_record_line(watlev, r, 2); error != 0) {
      return {STEP_WATLEV_DATA_LINE, error};
    }
  }
  return {STEP_HS_DATA_LINE, 0};
}

void detail::hand_over_batch(RecordPipeline& p) {
  Guard guard(p.lock);
  ++p.handed;
  p.work_ready.notify_one();
  p.work_written.wait(
      guard, [&] { return p.handed - p.written < BATCHES_IN_FLIGHT || p.failure.error != 0; });
  if (p.failure.error != 0) {
    guard.unlock();
    report_line_failure(p, p.failure);
  }
  p.ring[p.handed % BATCHES_IN_FLIGHT].count = 0;
}

void detail::report_line_failure(RecordPipeline& p, const LineFailure& failure) {
  const LineFailure reported = failure;
  set_failure_prelude(nullptr, nullptr);
  stop_writer(p);
  fail_statement(step_context(reported.step), FAILURE_SYSTEM, nullptr, reported.error);
}

void pipeline_begin_station(RecordPipeline& p, int32_t record_count) {
  look_up_outputs(p);
  if (p.ring != nullptr || p.one_thread_only || record_count < THREAD_MIN_RECORDS) return;
  void* ring = platform_allocate(sizeof(RecordBatch) * BATCHES_IN_FLIGHT);
  if (ring == nullptr) {
    p.one_thread_only = true;
    return;
  }
  p.ring = static_cast<RecordBatch*>(ring);
  p.ring[0].count = 0;
  if (platform_start_thread(p.writer, write_batches, &p) != 0) {
    platform_free(p.ring);
    p.ring = nullptr;
    p.one_thread_only = true;
    return;
  }
  set_failure_prelude(settle_before_failure, &p);
}

void pipeline_end_station(RecordPipeline& p) {
  if (p.ring != nullptr) settle(p);
}

void pipeline_finish(RecordPipeline& p) {
  set_failure_prelude(nullptr, nullptr);
  stop_writer(p);
}

RecordPipeline::~RecordPipeline() { pipeline_finish(*this); }

}  // namespace tolvane
