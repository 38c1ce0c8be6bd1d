// A station time-series NetCDF file as models write it (ADCIRC's fort.61.nc,
// Delft3D-FM's history file, WAVEWATCH III's point output): a variable of
// (time, station) or (station, time); `time` in seconds, minutes, hours or
// days since the date of its units (or `base_date`) attribute; station
// names from a name variable of text per station (characters or strings);
// positions from longitude and latitude variables per station (or per time
// and station, taken at the first time); `_FillValue` and `missing_value`
// missing. Read with the netCDF C library from the file's bytes in memory,
// read through the platform seam (so the library itself reads no file), a
// few stations at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../imeds/station_series.h"

namespace tolvane::import::detail {

// A file's bytes, in memory from the platform seam; refused memory throws
// std::bad_alloc.
struct HeldBytes {
  char* data = nullptr;
  std::size_t size = 0;
  std::size_t capacity = 0;
  HeldBytes() = default;
  HeldBytes(HeldBytes&& other) noexcept;
  HeldBytes& operator=(HeldBytes&& other) noexcept;
  ~HeldBytes();
  void grow(std::size_t bytes);
};

struct NetcdfStations {
  HeldBytes bytes;  // the whole file, while the library reads it
  int id = -1;  // of the open file
  std::string path;
  std::vector<imeds::Seconds> times;
  std::vector<std::string> names;
  std::vector<double> x, y;
  int variable = -1;     // the values' variable
  std::string variable_name;
  bool reciprocal = false;  // values are 1 / the variable's
  bool station_major = false;  // (station, time) rather than (time, station)
  std::vector<double> fills;   // _FillValue and missing_value
  std::string units;  // of the values handed out: the variable's, or (reciprocal) s for Hz
  std::string datum;           // the variable's or the file's, where it names one
  std::size_t stations = 0;
  std::size_t next = 0;         // station handed out next
  std::size_t block_first = 0;  // stations whose values are held
  std::size_t block_count = 0;
  std::vector<double> block;  // time-major, as stored
  std::string problem;
  ~NetcdfStations();
};

// The first bytes of a NetCDF file (classic, 64-bit offset, CDF-5 or HDF5).
bool looks_like_netcdf(std::string_view first_bytes);

// Opens the file from its bytes and reads its times, names and coordinates;
// false with the problem set when it is not such a file. The values are
// those of `variable` (empty: zeta, else waterlevel), or 1 over them.
bool open_netcdf_stations(NetcdfStations& file, const std::string& path, HeldBytes bytes,
                          const std::string& variable = {}, bool reciprocal = false);

imeds::SeriesStatus next_netcdf_station(NetcdfStations& file, imeds::StationSeries& out);

// "seconds since 2008-01-01 00:00:00" (the time may be left out or joined by
// 'T'; a trailing "UTC" or "Z" is allowed) as seconds since 1970.
bool read_time_units(std::string_view units, imeds::Seconds& base);

// The same for "seconds", "minutes", "hours" or "days since ...": the base
// and the seconds in one unit.
bool read_time_units(std::string_view units, imeds::Seconds& base, double& seconds_per_unit);

}  // namespace tolvane::import::detail
