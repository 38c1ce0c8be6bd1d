#include "station_list.h"

#include <cstdint>
#include <iostream>

#include "../files/connections.h"
#include "../files/diagnostics.h"
#include "../run/conversion_reads.h"

namespace tolvane::check {
namespace {

// What the converter's exit path throws here instead of ending the process.
struct ConversionStops {
  int status;
};

// Must not return to the reader that failed; the exception unwinds to the catch in
// `read_expected_stations`.
[[noreturn]] void throw_conversion_stops(int status) { throw ConversionStops{status}; }

// The converter's diagnostic, kept instead of written to standard error.
std::string diagnostic_text;
void keep_diagnostic(const char* text, std::size_t length) { diagnostic_text.append(text, length); }

std::string_view trimmed(const TextField& field) {
  return without_trailing_blanks(std::string_view(field.data(), field.size()));
}

// A data file's name as the conversion, run in the list's directory, opens it.
std::string from_list_directory(const std::string& list_path, std::string_view name) {
  const std::size_t slash = list_path.rfind('/');
  // For the list "runs/list.txt", "a.dat" becomes "runs/a.dat", while "/data/a.dat" stays as it
  // is. A list path without a slash leaves names unchanged.
  if (slash == std::string::npos || (!name.empty() && name[0] == '/')) return std::string(name);
  return list_path.substr(0, slash + 1) + std::string(name);
}

// The conversion's reads, keeping each station and its count; the records
// are read as the conversion reads those it cannot take whole.
struct ExpectedReader {
  const std::string& list_path;
  std::vector<ExpectedStation>& stations;
  std::size_t current = SIZE_MAX;  // the station whose data file is being read
  DataRecord record;

  void list_read(const StationTable& table) {
    for (std::size_t i = 0; i < table_rows(table); ++i) {
      stations.push_back(ExpectedStation{std::string(trimmed(table.station_id[i])), 0, false, {}});
    }
  }
  void station(const StationTable&, std::size_t i) { current = i; }
  std::string data_file(const StationTable& table, std::size_t i) const {
    return from_list_directory(list_path, trimmed(table.data_file[i]));
  }
  void records(int32_t count) {
    ExpectedStation& station = stations[current];
    station.records = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    station.records_known = true;
    for (int64_t j = 1; j <= count; ++j) read_record_statement(record);
  }
  void stations_read() {}
};

// The diagnostic's lines as one line of text.
std::string one_line(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
    text.replace(at, 1, ": ");
  }
  return text;
}

}  // namespace

bool read_expected_stations(const std::string& list_path, std::vector<ExpectedStation>& stations,
                            std::string& problem) {
  stations.clear();
  diagnostic_text.clear();
  set_failure_hook(throw_conversion_stops);
  set_diagnostic_sink(keep_diagnostic);
  ExpectedReader reader{list_path, stations, SIZE_MAX, DataRecord{}};
  bool read = true;
  try {
    run_conversion_reads(list_path, reader);
  } catch (const ConversionStops&) {
    if (reader.current == SIZE_MAX) {
      // Stopped within the list: the conversion writes no station.
      read = false;
      std::cerr << diagnostic_text;
      problem =
          "the conversion of this list stops where the message above says, so no run of it "
          "completes";
    } else {
      stations[reader.current].conversion_stops = one_line(diagnostic_text);
    }
  }
  close_units();
  reset_failure_guard();
  set_diagnostic_sink(nullptr);
  set_failure_hook(nullptr);
  return read;
}

}  // namespace tolvane::check
