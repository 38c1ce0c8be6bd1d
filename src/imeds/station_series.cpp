/*
 * Gathers a file's lines into whole stations. A station is known to be complete only when the next
 * station line or the end of the file is met, so reader.next holds the one being filled and is
 * swapped into the caller's `out` when done. read_series_header already takes the first line that
 * is not blank, which may start a station; next_station calls it if the caller has not. A time
 * zone's utc_offset has to be set between the two, before records are read. A failure is kept in
 * reader.problem and ends all further reading.
 */
#include "station_series.h"

#include <cmath>
#include <limits>
#include <utility>

#include "usual_step.h"

namespace tolvane::imeds {
namespace {

bool fail(SeriesReader& reader, std::uint64_t line, std::string message) {
  reader.problem_line = line;
  reader.problem = line > 0 ? "line " + std::to_string(line) + ": " + message : std::move(message);
  return false;
}

void skip_line(SeriesReader& reader) {
  // The count is compared before it grows, so only the first skipped line leaves its number.
  if (reader.skipped_lines++ == 0) reader.first_skipped_line = reader.source.line_number;
}

bool read_header(SeriesReader& reader) {
  std::string_view line;
  for (int number = 1; number <= HEADER_LINE_COUNT; ++number) {
    const SourceStatus status = next_line(reader.source, line);
    if (status == SOURCE_FAILED) {
      return fail(reader, reader.source.problem_line, reader.source.problem);
    }
    if (status == SOURCE_END) {
      // With no line at all there is no number to name, so the file as a whole is blamed; an end
      // at the second or third line names the last line read.
      if (number == 1) {
        return fail(reader, 0, "the file is empty; an IMEDS file begins with three header lines");
      }
      return fail(reader, reader.source.line_number,
                  "the file ends within the three header lines of an IMEDS file");
    }
    std::string problem;
    guard_header_line(reader.guard, number, line);
    if (!read_header_line(reader.header, number, line, problem)) {
      return fail(reader, static_cast<std::uint64_t>(number), problem);
    }
  }
  if (std::string problem; !guard_after_header(reader.guard, problem)) {
    return fail(reader, 0, problem);
  }
  // Set only after all three lines and the guard have passed.
  reader.header_read = true;
  return true;
}

void start_station(SeriesReader& reader, const StationLine& line) {
  StationSeries& next = reader.next;
  next.identifier.assign(line.identifier);
  next.latitude = line.latitude;
  next.longitude = line.longitude;
  next.line = reader.source.line_number;
  // After a swap, `next` holds whatever the caller's `out` held, so the old records must go. clear
  // keeps the memory for reuse.
  next.times.clear();
  next.values.clear();
  // Stations of one file are often alike in length.
  next.times.reserve(reader.last_records);
  next.values.reserve(reader.last_records);
  reader.has_next = true;
}

void add_record(SeriesReader& reader, const Record& record) {
  const auto& t = record.time;
  // The mask 0x3F covers bits 0 to 5, the six time fields. Bit 6, the value, is left out on
  // purpose: a record with an unknown value but a real time is kept, as NaN.
  if ((record.asterisk_fields & 0x3Fu) != 0 || !valid_time(t[0], t[1], t[2], t[3], t[4], t[5])) {
    skip_line(reader);
    return;
  }
  double value = record.value;
  switch (record.shape) {
    case VALUE_FINITE:
      break;
    case VALUE_PLUS_INFINITY:
      value = std::numeric_limits<double>::infinity();
      break;
    case VALUE_MINUS_INFINITY:
      value = -std::numeric_limits<double>::infinity();
      break;
    case VALUE_NAN:
    case VALUE_ASTERISKS:
      // The record's own value may be left over from another line when the shape is asterisks, so
      // it is replaced.
      value = std::numeric_limits<double>::quiet_NaN();
      break;
  }
  // Both vectors grow together, so one index serves a time and its value. With an offset of -18000
  // (-05:00), 12:00 local becomes 17:00 UTC.
  reader.next.times.push_back(
      seconds_since_1970(reader.dates, t[0], t[1], t[2], t[3], t[4], t[5]) - reader.utc_offset);
  reader.next.values.push_back(value);
}

}  // namespace

bool open_series_file(SeriesReader& reader, std::string_view path) {
  if (!open_file_source(reader.source, path)) return fail(reader, 0, reader.source.problem);
  return true;
}

void open_series_bytes(SeriesReader& reader, ReadSome read_some) {
  open_byte_source(reader.source, std::move(read_some));
}

bool read_series_header(SeriesReader& reader) {
  if (!reader.problem.empty()) return false;
  if (reader.header_read) return true;
  if (!read_header(reader)) return false;
  // The first line after the header tells whether the file is IMEDS at all.
  std::string_view line;
  for (;;) {
    const SourceStatus status = next_line(reader.source, line);
    if (status == SOURCE_FAILED) return fail(reader, reader.source.problem_line, reader.source.problem);
    // A header with nothing after it is no failure here; next_station puts that case to guard_end.
    if (status == SOURCE_END) return true;
    read_body_line(line, reader.body, reader.words);
    if (reader.body.kind == LINE_BLANK) continue;
    std::string problem;
    if (!guard_body_line(reader.guard, reader.source.line_number, line, reader.body, problem)) {
      return fail(reader, 0, problem);
    }
    // This line is already consumed and next_station will not see it again, so it must be kept or
    // counted now.
    if (reader.body.kind == LINE_STATION) {
      start_station(reader, reader.body.station);
    } else {
      skip_line(reader);  // a data line before any station
    }
    return true;
  }
}

SeriesStatus next_station(SeriesReader& reader, StationSeries& out) {
  if (!reader.problem.empty()) return SERIES_FAILED;
  if (!reader.header_read && !read_series_header(reader)) return SERIES_FAILED;
  std::string_view line;
  for (;;) {
    const SourceStatus status = next_line(reader.source, line);
    if (status == SOURCE_FAILED) {
      fail(reader, reader.source.problem_line, reader.source.problem);
      return SERIES_FAILED;
    }
    if (status == SOURCE_END) {
      // Asked before the last station is handed out, so a file refused here does not yield that
      // station.
      if (std::string problem; !guard_end(reader.guard, reader.source.line_number, problem)) {
        fail(reader, 0, problem);
        return SERIES_FAILED;
      }
      break;
    }
    read_body_line(line, reader.body, reader.words);
    // Only the first lines are judged.
    if (reader.guard.judged < LINES_JUDGED) {
      if (std::string problem;
          !guard_body_line(reader.guard, reader.source.line_number, line, reader.body, problem)) {
        fail(reader, 0, problem);
        return SERIES_FAILED;
      }
    }
    switch (reader.body.kind) {
      case LINE_RECORD:
        if (reader.has_next) {
          add_record(reader, reader.body.record);
        } else {
          skip_line(reader);
        }
        break;
      case LINE_STATION:
        if (reader.has_next) {
          // The length is taken before the swap brings the caller's old vectors into `next`, and
          // the swap comes before start_station, which would otherwise clear the finished records.
          reader.last_records = reader.next.times.size();
          std::swap(out, reader.next);
          start_station(reader, reader.body.station);
          return SERIES_STATION;
        }
        start_station(reader, reader.body.station);
        break;
      case LINE_BLANK:
        break;
      case LINE_UNREADABLE:
        skip_line(reader);
        break;
    }
  }
  if (!reader.has_next) return SERIES_END;
  // With this cleared, the call after the last station finds nothing pending and returns
  // SERIES_END.
  reader.has_next = false;
  reader.last_records = reader.next.times.size();
  std::swap(out, reader.next);
  return SERIES_STATION;
}

Seconds series_usual_step(const std::vector<Seconds>& times) {
  StepTracker tracker;
  bool has_latest = false;
  Seconds latest = 0;
  for (const Seconds time : times) {
    // Times that repeat or run backwards make no step and do not move `latest`. The times 0, 600,
    // 300, 1200 give the steps 600 and 600; measuring from 300 would give a false 900.
    if (has_latest && time > latest) add_step(tracker, TimeStep{time - latest, latest, 0});
    if (!has_latest || time > latest) {
      has_latest = true;
      latest = time;
    }
    if (tracker.first_steps.size() >= STEPS_FOR_USUAL) break;
  }
  // Needed for short series too, as the loop may end with fewer than STEPS_FOR_USUAL steps held
  // and nothing settled.
  settle_steps(tracker);
  return tracker.usual;
}

}  // namespace tolvane::imeds
