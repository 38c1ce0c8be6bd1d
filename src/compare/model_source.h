// A model's stations one at a time, from an IMEDS file or from a station
// time-series NetCDF file, told apart by the file's first bytes. The file is
// opened and read once, so a pipe or /dev/stdin serves as well as a file.
#pragma once

#include <memory>
#include <string>

#include "../imeds/fill_values.h"
#include "../imeds/header_meaning.h"
#include "../imeds/station_series.h"

namespace tolvane::compare {

namespace detail {
struct NetcdfStations;
}

struct ModelSource {
  imeds::SeriesReader imeds;
  std::unique_ptr<detail::NetcdfStations> netcdf;  // set for a NetCDF file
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
bool open_model_source(ModelSource& source, const std::string& path);

// What the model file's header says (for a NetCDF file, its attributes),
// and its own fill value added to `fills`; false with the problem set when
// the header cannot be read.
bool model_header(ModelSource& source, imeds::HeaderMeaning& meaning, imeds::FillValues& fills);

imeds::SeriesStatus next_model_station(ModelSource& source, imeds::StationSeries& out);

}  // namespace tolvane::compare
