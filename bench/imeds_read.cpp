// The IMEDS reader on its own, for counting its instructions per data line:
//
//   imeds_read lines FILE    every line after the header told apart, as the
//                            check reads a file (read_body_line)
//   imeds_read series FILE   station by station with their records, as the
//                            comparison reads a file (next_station)
//
// Prints the stations, the data lines (records) and a sum of the values, so
// that nothing read can be left out by the compiler. Exit status 2 when the
// file cannot be read.
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "imeds/body_line.h"
#include "imeds/header_lines.h"
#include "imeds/line_source.h"
#include "imeds/station_series.h"

namespace {

using namespace tolvane::imeds;

int read_lines(const char* path) {
  LineSource source;
  if (!open_file_source(source, path)) {
    std::fprintf(stderr, "imeds_read: %s: %s\n", path, source.problem.c_str());
    return 2;
  }
  BodyLine body;
  std::vector<std::string_view> words;
  std::string_view line;
  unsigned long long stations = 0, records = 0;
  double sum = 0;
  while (next_line(source, line) == SOURCE_LINE) {
    if (source.line_number <= static_cast<std::uint64_t>(HEADER_LINE_COUNT)) continue;
    read_body_line(line, body, words);
    if (body.kind == LINE_STATION) ++stations;
    if (body.kind == LINE_RECORD) {
      ++records;
      sum += body.record.value + static_cast<double>(body.record.time[5]);
    }
  }
  if (!source.problem.empty()) {
    std::fprintf(stderr, "imeds_read: %s: %s\n", path, source.problem.c_str());
    return 2;
  }
  std::printf("%llu stations, %llu data lines, sum %.6f\n", stations, records, sum);
  return 0;
}

int read_series(const char* path) {
  SeriesReader reader;
  if (!open_series_file(reader, path)) {
    std::fprintf(stderr, "imeds_read: %s: %s\n", path, reader.problem.c_str());
    return 2;
  }
  StationSeries station;
  unsigned long long stations = 0, records = 0;
  double sum = 0;
  SeriesStatus status;
  while ((status = next_station(reader, station)) == SERIES_STATION) {
    ++stations;
    records += station.times.size();
    for (std::size_t i = 0; i < station.times.size(); ++i) {
      sum += station.values[i] + static_cast<double>(station.times[i] % 60);
    }
  }
  if (status == SERIES_FAILED) {
    std::fprintf(stderr, "imeds_read: %s: %s\n", path, reader.problem.c_str());
    return 2;
  }
  std::printf("%llu stations, %llu data lines, sum %.6f\n", stations, records, sum);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "lines") == 0) return read_lines(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "series") == 0) return read_series(argv[2]);
  std::fprintf(stderr, "usage: imeds_read lines|series FILE\n");
  return 2;
}
