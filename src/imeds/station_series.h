// A file's stations one at a time, each with its records' times and values,
// for programs that need whole series rather than line-by-line judgements.
// Built on the same line source, header and body-line reading as the check,
// so both programs see the same stations and records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "body_line.h"
#include "civil_time.h"
#include "header_lines.h"
#include "line_source.h"
#include "not_imeds.h"

namespace tolvane::imeds {

struct StationSeries {
  std::string identifier;  // without trailing blanks
  double latitude = 0;
  double longitude = 0;
  std::uint64_t line = 0;  // of its station line
  // Records in file order; a value that is not a finite number is NaN or an
  // infinity. Records without a real time are left out.
  std::vector<Seconds> times;
  std::vector<double> values;
};

struct SeriesReader {
  LineSource source;
  Header header;
  BodyLine body;
  std::vector<std::string_view> words;
  bool header_read = false;
  bool has_next = false;  // a station line read ahead, starting the next station
  StationSeries next;
  // Set on failure: what happened, and the line (0: the file as a whole).
  std::string problem;
  std::uint64_t problem_line = 0;
  // Lines read as neither station nor data line, data lines without a
  // station or a real time: how many, and the first one's number.
  std::uint64_t skipped_lines = 0;
  std::uint64_t first_skipped_line = 0;
  // Subtracted from every time as it is read: the offset of the file's time
  // zone, so that times are UTC (set after the header is read).
  Seconds utc_offset = 0;
  ImedsGuard guard;  // tells a file that is not IMEDS
  std::size_t last_records = 0;  // of the station before, to size the next one
  DayCache dates;
};

enum SeriesStatus {
  SERIES_STATION,
  SERIES_END,
  SERIES_FAILED,
};

// Opens `path` through the platform seam; false with the problem set.
bool open_series_file(SeriesReader& reader, std::string_view path);

// Reads from any source of bytes.
void open_series_bytes(SeriesReader& reader, ReadSome read_some);

// Reads the three header lines, if not yet read; false with the problem set.
bool read_series_header(SeriesReader& reader);

// The next station with all its records. SERIES_FAILED with the problem and
// its line when the file cannot be read or is not IMEDS.
SeriesStatus next_station(SeriesReader& reader, StationSeries& out);

// The usual step of a series as the check finds it: the most frequent among
// its first steps, each measured from the latest time before; 0 with no step.
Seconds series_usual_step(const std::vector<Seconds>& times);

}  // namespace tolvane::imeds
