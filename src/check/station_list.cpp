/*
 * Replays the reading half of a conversion to learn which stations it writes and how many records
 * each one gets. The list is read first, giving identifiers and data file paths in matching order,
 * and then each data file is read through to the end of its counted records. The units and the
 * failure hook are shared state of the converter's run code, so the hook is set before the first
 * read, and units, guard and hook are put back afterwards whether or not reading succeeded.
 */
#include "station_list.h"

#include "../files/connections.h"
#include "../files/diagnostics.h"
#include "../input/free_format_reader.h"
#include "../run/step_statements.h"
#include "../run/steps.h"

namespace tolvane::check {
namespace {

// What the converter's exit path throws here instead of ending the process.
struct ConversionStops {
  int status;
};

// Must not return to the reader that failed; the exception unwinds to the catch in
// `read_expected_stations`.
[[noreturn]] void throw_conversion_stops(int status) { throw ConversionStops{status}; }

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

void skip_line(const Step& step) {
  ReadStatement skip = begin_read(step);
  end_read(skip);
}

void read_stations(const std::string& list_path, std::vector<ExpectedStation>& stations) {
  open_unit(STEP_OPEN_LIST, list_path, STATUS_OLD, ACTION_READ);
  int32_t station_count = 0;
  ReadStatement count_read = begin_read(STEP_READ_STATION_COUNT);
  read_item(count_read, station_count);
  end_read(count_read);
  skip_line(STEP_SKIP_LIST_HEADING);
  std::vector<std::string> data_files;
  for (int32_t i = 0; i < station_count; ++i) {
    TextField identifier = blank_text();
    TextField data_file = blank_text();
    double latitude = 0;
    double longitude = 0;
    ReadStatement row = begin_read(STEP_READ_STATION);
    read_item(row, identifier);
    read_item(row, latitude);
    read_item(row, longitude);
    read_item(row, data_file);
    end_read(row);
    // The record count stays 0 until the second loop reads the data file at the same index.
    stations.push_back(ExpectedStation{std::string(trimmed(identifier)), 0});
    data_files.push_back(from_list_directory(list_path, trimmed(data_file)));
  }
  close_unit(STEP_CLOSE_LIST);

  // The count, like every target of the run, keeps its value where a null
  // value stands in its place.
  int32_t record_count = 0;
  TextField text = blank_text();
  int32_t time[6] = {};
  double values[4] = {};
  for (std::size_t i = 0; i < stations.size(); ++i) {
    // Consecutive stations naming one file read on from where the last stopped.
    open_unit(STEP_OPEN_DATA, data_files[i], STATUS_OLD, ACTION_READ);
    ReadStatement count = begin_read(STEP_READ_RECORD_COUNT);
    read_item(count, record_count);
    end_read(count);
    skip_line(STEP_SKIP_DATA_HEADING);
    // The values are thrown away; they are read so that a bad or missing one stops this run where
    // it would stop the conversion.
    for (int32_t j = 1; j <= record_count; ++j) {
      ReadStatement record = begin_read(STEP_READ_DATA_RECORD);
      read_item(record, text);
      for (int32_t& field : time) read_item(record, field);
      for (double& value : values) read_item(record, value);
      end_read(record);
    }
    // A negative count reads no records, and casting it directly would wrap to a huge unsigned
    // number.
    stations[i].records = record_count > 0 ? static_cast<std::uint64_t>(record_count) : 0;
  }
  close_unit(STEP_CLOSE_DATA);
}

}  // namespace

bool read_expected_stations(const std::string& list_path, std::vector<ExpectedStation>& stations,
                            std::string& problem) {
  // After a failure the vector may hold stations read before the stop, some with a count of 0, so
  // it is meaningful only when the result is true.
  stations.clear();
  set_failure_hook(throw_conversion_stops);
  bool read = true;
  try {
    read_stations(list_path, stations);
  } catch (const ConversionStops&) {
    read = false;
    problem =
        "the conversion of this list stops where the message above says, so no run of it "
        "completes";
  }
  close_units();
  reset_failure_guard();
  set_failure_hook(nullptr);
  return read;
}

}  // namespace tolvane::check
