// A model's stations one at a time, from an IMEDS file, a station
// time-series NetCDF file or ADCIRC's station text output, told apart by the
// file's first bytes. The file is opened and read once, so a pipe or
// /dev/stdin serves as well as a file. Used by tolvane-compare for its MODEL
// files and by tolvane-import for model files among its FILEs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../imeds/station_series.h"

namespace tolvane::import {

namespace detail {
struct NetcdfStations;
struct Fort61Stations;
}  // namespace detail

// What a model file's reading needs beyond its bytes.
struct ModelOptions {
  std::string variable;     // a NetCDF file's values (empty: zeta, else waterlevel)
  bool reciprocal = false;  // 1 over them: a period from a frequency
  std::string station_table;  // a fort.61's stations, in its order
  std::optional<imeds::Seconds> cold_start;  // a fort.61's time zero (--base-date)
};

// "zeta", "1/fp" into the options; false when empty.
bool read_model_variable(std::string_view text, ModelOptions& options);

// "YYYY-MM-DD HH:MM:SS" (or with 'T') as seconds since 1970; false otherwise.
bool read_base_date(std::string_view text, imeds::Seconds& time);

struct ModelSource {
  imeds::SeriesReader imeds;
  std::unique_ptr<detail::NetcdfStations> netcdf;  // set for a NetCDF file
  std::unique_ptr<detail::Fort61Stations> fort61;  // set for ADCIRC station text
  std::string problem;
  int fd = -1;               // while the IMEDS reader reads it
  std::string first;         // the bytes read to tell the format ...
  std::size_t first_given = 0;  // ... and how many the IMEDS reader has had
  ModelSource();
  ~ModelSource();
  ModelSource(const ModelSource&) = delete;
  ModelSource& operator=(const ModelSource&) = delete;
};

// False, with the problem set, when the file cannot be opened or read.
bool open_model_source(ModelSource& source, const std::string& path,
                       const ModelOptions& options = {});

// The variable's unit and datum as a NetCDF file's attributes give them;
// empty where it gives none (and for other files).
std::string model_units(const ModelSource& source);
std::string model_datum(const ModelSource& source);

// The values that stand for none in a model file other than IMEDS (its
// _FillValue and missing_value; a fort.61's dry value), kept in the values
// as they are.
std::vector<double> model_fill_values(const ModelSource& source);

// Whether the file is a NetCDF or fort.61 model rather than IMEDS.
bool is_model_file(const ModelSource& source);

imeds::SeriesStatus next_model_station(ModelSource& source, imeds::StationSeries& out);

}  // namespace tolvane::import
