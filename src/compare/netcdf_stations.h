// A station time-series NetCDF file as a model writes it: `time` in seconds
// since the date of its units (or `base_date`) attribute, `station_name`,
// `x` longitude, `y` latitude and `zeta` (time, station) with its
// `_FillValue`, its `units`, and a datum where an attribute names one. Read
// with the netCDF C library from the file's bytes in memory, read through
// the platform seam (so the library itself reads no file), a few stations
// at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../imeds/station_series.h"

namespace tolvane::compare::detail {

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
  int zeta = -1;
  double fill = 0;  // kept in the values as it is, a fill value of the file
  bool has_fill = false;
  std::string units;  // of 'zeta', empty when not given
  std::string datum;  // named by an attribute, empty when none does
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
// false with the problem set when it is not such a file.
bool open_netcdf_stations(NetcdfStations& file, const std::string& path, HeldBytes bytes);

imeds::SeriesStatus next_netcdf_station(NetcdfStations& file, imeds::StationSeries& out);

// "seconds since 2008-01-01 00:00:00" (the time may be left out or joined by
// 'T'; a trailing "UTC" or "Z" is allowed) as seconds since 1970.
bool read_time_units(std::string_view units, imeds::Seconds& base);

}  // namespace tolvane::compare::detail
