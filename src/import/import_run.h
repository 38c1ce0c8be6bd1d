// One import: every FILE read in turn, each station's readings put in time
// order once the station ends, and written into the IMEDS file of each of its
// variables (or into the converter's station data). Nothing takes the final
// names until every file has been read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "output_file.h"
#include "source.h"
#include "source_format.h"

namespace tolvane::import {

struct Position {
  double latitude = 0;
  double longitude = 0;
};

struct ImportOptions {
  std::string out_dir = ".";
  bool force = false;
  std::string site;      // --site; empty: the source's name
  std::string datum;     // --datum: for water levels whose source says none
  std::string to_datum;  // --to-datum, with offsets per station
  std::map<std::string, double> datum_offsets;
  std::map<std::string, Position> positions;  // --station, --station-table
  std::optional<double> missing_as;
  bool drop_flagged = false;
  std::string station_data;  // --station-data DIR: the converter's input instead
  std::string station_table;  // --station-table: also a fort.61's stations
  std::optional<Seconds> cold_start;  // --base-date: a fort.61's time zero
  SourceFormat format = FORMAT_UNKNOWN;  // --format; unknown: by content
  SourceOptions source;                  // what every reader is given
};

struct StationSummary {
  std::string identifier;
  std::string file;  // where it was first seen
  std::string format;
  std::string site;
  std::string datum;  // of its water levels; empty without them
  Position position;
  std::uint8_t variables = 0;
  std::uint64_t records = 0;   // times read
  std::uint64_t repeated = 0;  // times read again, left out
  std::uint64_t flagged = 0;   // kept times with a quality flag set
  std::uint64_t dropped = 0;   // of those, left out by --drop-flagged
  std::uint64_t missing[VARIABLE_COUNT] = {0, 0, 0};
  std::uint64_t written[VARIABLE_COUNT] = {0, 0, 0};
  std::optional<Seconds> first, last;
};

struct FileSummary {
  std::string path;
  std::string format;
  std::uint64_t bad_line_count = 0;
  std::vector<BadLine> bad_lines;
};

struct WrittenFile {
  std::string path;
  std::uint64_t stations = 0;
  std::uint64_t lines = 0;  // data lines
};

struct ImportRun {
  ImportOptions options;
  std::vector<StationSummary> stations;
  std::vector<FileSummary> files;
  std::vector<WrittenFile> written;  // once published
  // Set when the import fails: the file and line (0: none) and what went wrong.
  std::string problem_file;
  std::uint64_t problem_line = 0;
  std::string problem;

  // The station being read and its readings.
  bool station_open = false;
  StationSummary current;
  double datum_offset = 0;
  std::vector<Reading> readings;
  std::vector<OutputFile> outputs;
  std::vector<std::uint64_t> output_stations, output_lines;
  OutputFile station_list;
  std::vector<std::string> station_list_lines;
};

// Reads one FILE; false with the problem set.
bool import_file(ImportRun& run, const std::string& path);

// Ends the last station and gives every file its name; false with the
// problem set. On any failure the temporary files are removed.
bool finish_import(ImportRun& run);

// Removes every temporary file (after a failure).
void abandon_import(ImportRun& run);

}  // namespace tolvane::import
