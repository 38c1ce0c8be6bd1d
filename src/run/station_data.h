// A station's data file: a count, a skipped line, then one record per time
// step, each converted at once into one data line per output file.
#pragma once

#include <cstdint>

#include "../input/free_format_reader.h"
#include "record_pipeline.h"

namespace tolvane {

// The current data record. One serves the whole run: a value that a record
// does not supply keeps the one read before, even from the previous station.
struct DataRecord {
  TextField text = blank_text();         // read and not used
  int32_t time[6] = {0, 0, 0, 0, 0, 0};  // year, month, day, hour, minute, second
  double hs = 0.0;
  double unused_real = 0.0;
  double tp = 0.0;
  double watlev = 0.0;

  // A record queued as the texts of its numbers leaves its values there,
  // unconverted, until a record read value by value needs them: the queued
  // record stays as it is until several more are queued (record_pipeline.h).
  // The real read and not used is not kept.
  const RecordTexts* pending_texts = nullptr;
};

// One record by the conversion's record statement, value by value into
// `record` (its pending texts taken first).
void read_record_statement(DataRecord& record);

// Converts the `count` records that the data unit (11) is positioned at, its
// count and heading read (run_conversion_reads): streams them into the three
// output files through the pipeline; every line is written when it returns.
void convert_station_records(DataRecord& record, int32_t count, RecordPipeline& pipeline);

}  // namespace tolvane
