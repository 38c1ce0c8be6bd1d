// tolvane-compare: a model's series set beside the observations, station by
// station. Stations of the two files are paired by identifier (and, when
// asked, the rest by distance); each finite observation is paired with the
// model's value at its time; the pairs give the error statistics, the skill
// criteria, the peak and monthly rows. The reports of its result:
// text_report.h, json_report.h, csv_report.h.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../imeds/civil_time.h"
#include "../imeds/fill_values.h"
#include "../imeds/line_source.h"
#include "../import/model_source.h"
#include "statistics.h"
#include "tide_results.h"

namespace tolvane::compare {

using imeds::Seconds;

// Offsets from the model's datum to the observed one, added to the model's
// values: per station, and for every other station.
struct DatumOffsets {
  std::map<std::string, double> by_station;
  std::optional<double> others;
};

struct CompareOptions {
  std::optional<double> match_within_km;  // pair the rest by distance
  std::optional<Seconds> max_gap;         // default: twice the model's usual step
  std::optional<Seconds> start;           // observed times kept: start <= t <= end
  std::optional<Seconds> end;
  Seconds peak_window = 12 * 3600;  // either side of the observed peak
  std::optional<double> tolerance;  // X of the skill criteria
  Seconds max_duration = 24 * 3600;
  bool keep_chart = false;  // keep each station's pairs, thinned, for the page
  imeds::FillValues fills;  // never paired, on either side
  std::optional<DatumOffsets> datum_offsets;
  bool allow_datum_mismatch = false;  // files on different datums compared as they are
  TideOptions tides;
  import::ModelOptions model;  // how a model file other than IMEDS is read
};

// A station's pairs for the page's charts: every k-th pair, at most
// CHART_POINTS of them.
inline constexpr std::size_t CHART_POINTS = 4000;
struct ChartSeries {
  std::vector<Seconds> times;
  std::vector<double> observed;
  std::vector<double> model;
};

struct Peak {
  double observed = 0;
  Seconds observed_time = 0;
  bool has_model = false;  // a finite model value within the window
  double model = 0;
  Seconds model_time = 0;
};

struct MonthRow {
  std::string month;  // "YYYY-MM"
  std::uint64_t n = 0;
  double bias = 0;
  double rmse = 0;
};

struct StationResult {
  std::string identifier;
  std::string model_identifier;
  std::optional<double> distance_km;  // paired by distance
  double latitude = 0;
  double longitude = 0;
  Statistics statistics;
  std::optional<Peak> peak;  // none without pairs
  std::vector<MonthRow> monthly;
  ChartSeries chart;      // with keep_chart
  std::size_t order = 0;  // of the observed station in its file
  std::optional<double> datum_offset;  // added to the model's values
  std::uint64_t fill_observed = 0;     // within the time window
  std::uint64_t fill_model = 0;        // of all the model station's records
  // Records at a time already given earlier in the file: left out.
  std::uint64_t duplicate_observed = 0;
  std::uint64_t duplicate_model = 0;
  std::optional<StationTides> tides;
};

// What a file's header says; none where it does not say or cannot.
struct FileHeader {
  std::optional<std::string> site;
  std::optional<std::string> time_zone;
  std::optional<std::string> datum;
  std::optional<std::string> unit;
};

// Lines of a file read as neither station nor data line, or data lines
// without a station or a real time.
struct UnreadLines {
  std::uint64_t count = 0;
  std::uint64_t first_line = 0;
};

struct Comparison {
  std::string observed;  // paths
  std::string model;
  std::string label;  // the observed file's value and unit, e.g. "watlev (m)"
  std::optional<double> tolerance;
  std::vector<StationResult> stations;  // in the observed file's order
  Statistics all;                       // every pair of every station
  std::optional<PooledTides> all_tides;
  std::vector<std::string> unpaired_observed;
  std::vector<std::string> unpaired_model;
  FileHeader observed_header;
  FileHeader model_header;
  std::optional<std::string> unit;  // of the figures: the observed file's
  bool datum_offsets_applied = false;
  // What the reports say where the table starts: times and values converted,
  // datums unknown or differing.
  std::vector<std::string> notes;
  UnreadLines unread_observed;
  UnreadLines unread_model;
  // Why no observation pairs, when none does (the comparison then fails
  // with status 2, its reports still written).
  std::string nothing_paired;
  // A file that could not be read: the message names it and the line.
  bool failed = false;
  std::string error;
};

// Compares the series of the IMEDS file `observed` with those of `model`
// (an IMEDS file or a station time-series NetCDF file).
Comparison compare_files(const std::string& observed, const std::string& model,
                         const CompareOptions& options);

// The same for IMEDS bytes handed over in pieces, named as given.
Comparison compare_streams(const std::string& observed_name, const imeds::ReadSome& observed_bytes,
                           const std::string& model_name, const imeds::ReadSome& model_bytes,
                           const CompareOptions& options);

// "YYYY-MM-DDTHH:MM:SS" as seconds since 1970 (UTC); false if it is not one.
bool read_time_text(const std::string& text, Seconds& time);

}  // namespace tolvane::compare
