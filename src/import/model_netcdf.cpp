/*
 * Reads station time series from a NetCDF file held in memory, through a NetCDF library loaded
 * when first needed. open_netcdf_stations takes the bytes, checks them, and gathers the times,
 * layout, fill values, units, names and positions; next_netcdf_station then hands out one station
 * per call and lets read_block fetch the values in pieces. Both work on one NetcdfStations, whose
 * `next` and block fields track the progress and whose `problem` carries the message of a failure.
 * The shared `nc` is set by the first successful load and must be non-null before the reading
 * helpers run.
 */
#include "model_netcdf.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <utility>

#include "../files/platform.h"
#include "classic_extent.h"
#include "netcdf_library.h"

namespace tolvane::import::detail {
namespace {

// The library, once a file has needed it.
const NetcdfLibrary* nc = nullptr;

// Values held at once, so that a large file is read a few stations at a time.
constexpr std::size_t BLOCK_VALUES = std::size_t{8} << 20;

bool fail(NetcdfStations& file, const std::string& message) {
  file.problem = message;
  return false;
}

bool fail_nc(NetcdfStations& file, const std::string& what, int status) {
  return fail(file, what + ": " + nc->strerror(status));
}

// False as well for an attribute that is not NC_CHAR, so callers treat it like a missing one.
// Trailing NULs and blanks go, because the stored length may count a C terminator or padding.
bool text_attribute(int id, int variable, const char* name, std::string& out) {
  std::size_t length = 0;
  nc_type type = NC_NAT;
  if (nc->inq_att(id, variable, name, &type, &length) != NC_NOERR || type != NC_CHAR) return false;
  out.assign(length, '\0');
  if (length > 0 && nc->get_att_text(id, variable, name, out.data()) != NC_NOERR) return false;
  while (!out.empty() && (out.back() == '\0' || out.back() == ' ')) out.pop_back();
  return true;
}

// Cuts at the first NUL before trimming blanks, so padding of either kind goes: "  A1 " followed
// by NULs gives "A1", and all blanks give an empty string.
std::string trimmed(const char* text, std::size_t length) {
  std::string out(text, length);
  const std::size_t nul = out.find('\0');
  if (nul != std::string::npos) out.resize(nul);
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

// The first variable of `names` the file has; -1 when none.
int first_variable(int id, std::initializer_list<const char*> names, std::string& found) {
  for (const char* name : names) {
    int variable = -1;
    if (nc->inq_varid(id, name, &variable) == NC_NOERR) {
      found = name;
      return variable;
    }
  }
  return -1;
}

// Longitudes or latitudes per station, or per time and station (the first
// time's); left unknown when the file has none of the names.
bool read_coordinates(NetcdfStations& file, std::initializer_list<const char*> names,
                      int station_dim, int time_dim, std::vector<double>& out) {
  // NaN marks an unknown position; it stays when no name matches or there is no time to read a
  // first row from.
  out.assign(file.stations, std::numeric_limits<double>::quiet_NaN());
  std::string name;
  const int variable = first_variable(file.id, names, name);
  if (variable < 0) return true;
  int dims = 0;
  int dim_ids[NC_MAX_VAR_DIMS];
  nc->inq_varndims(file.id, variable, &dims);
  if (dims < 1 || dims > 2) return fail(file, "'" + name + "' is not one value per station");
  nc->inq_vardimid(file.id, variable, dim_ids);
  // Dimension ids are compared, not lengths, so a variable over another dimension of the same
  // length is refused.
  const bool per_station = dims == 1 && dim_ids[0] == station_dim;
  const bool per_time = dims == 2 && dim_ids[0] == time_dim && dim_ids[1] == station_dim;
  if (!per_station && !per_time) return fail(file, "'" + name + "' is not per station");
  if (file.stations == 0 || (per_time && file.times.empty())) return true;
  const std::size_t start[2] = {0, 0};
  // The library reads as many entries as the variable has dimensions: one dimension takes
  // {stations} and ignores the second entry, two take {1, stations}, the first time's row.
  const std::size_t count[2] = {per_time ? std::size_t{1} : file.stations, file.stations};
  const int status = nc->get_vara_double(file.id, variable, start, count, out.data());
  return status == NC_NOERR || fail_nc(file, "reading '" + name + "'", status);
}

bool read_names(NetcdfStations& file, int station_dim) {
  file.names.clear();
  std::string name;
  const int variable = first_variable(
      file.id, {"station_name", "station_names", "station_id", "platform_name", "stations"}, name);
  if (variable < 0) {
    for (std::size_t s = 0; s < file.stations; ++s) file.names.push_back(std::to_string(s + 1));
    return true;
  }
  int dims = 0;
  int dim_ids[NC_MAX_VAR_DIMS];
  nc_type type = NC_NAT;
  nc->inq_vartype(file.id, variable, &type);
  nc->inq_varndims(file.id, variable, &dims);
  nc->inq_vardimid(file.id, variable, dim_ids);
  if (type == NC_STRING && dims == 1) {
    if (dim_ids[0] != station_dim) return fail(file, "'" + name + "' is not per station");
    std::vector<char*> texts(file.stations, nullptr);
    if (!texts.empty()) {
      const int status = nc->get_var_string(file.id, variable, texts.data());
      if (status != NC_NOERR) return fail_nc(file, "reading '" + name + "'", status);
    }
    // The library allocated these strings, so they are copied into names before free_string gives
    // them back; a null entry becomes an empty name.
    for (char* text : texts) {
      file.names.push_back(text == nullptr ? std::string() : trimmed(text, std::strlen(text)));
    }
    if (!texts.empty()) nc->free_string(texts.size(), texts.data());
    return true;
  }
  if (type != NC_CHAR || dims != 2) return fail(file, "'" + name + "' is not text per station");
  std::size_t length = 0;
  nc->inq_dimlen(file.id, dim_ids[1], &length);
  if (dim_ids[0] != station_dim) return fail(file, "'" + name + "' is not per station");
  // One row of `length` characters per station, so station s starts at s * length. A full row may
  // hold no terminator, hence the explicit length given to trimmed.
  std::vector<char> text(file.stations * length);
  if (!text.empty()) {
    const int status = nc->get_var_text(file.id, variable, text.data());
    if (status != NC_NOERR) return fail_nc(file, "reading '" + name + "'", status);
  }
  for (std::size_t s = 0; s < file.stations; ++s) {
    file.names.push_back(trimmed(text.data() + s * length, length));
  }
  return true;
}

bool read_times(NetcdfStations& file, int& time_dim) {
  int variable = -1;
  if (nc->inq_varid(file.id, "time", &variable) != NC_NOERR) return fail(file, "no variable 'time'");
  int dims = 0;
  nc->inq_varndims(file.id, variable, &dims);
  if (dims != 1) return fail(file, "'time' is not one-dimensional");
  nc->inq_vardimid(file.id, variable, &time_dim);
  std::string units;
  std::string base_date;
  imeds::Seconds base = 0;
  double scale = 1;
  const bool has_units = text_attribute(file.id, variable, "units", units);
  // Times in another unit cannot take the base date alone.
  const bool in_seconds = !has_units || units.compare(0, 7, "seconds") == 0;
  // Tries the units first, then base_date on the variable, then the file's global one. A units
  // text in seconds that fails leaves scale at 1, so the fallbacks count in seconds; "hours"
  // without a date is refused rather than read as seconds.
  const bool dated =
      (has_units && read_time_units(units, base, scale)) ||
      (in_seconds && ((text_attribute(file.id, variable, "base_date", base_date) &&
                       read_time_units("seconds since " + base_date, base)) ||
                      (text_attribute(file.id, NC_GLOBAL, "base_date", base_date) &&
                       read_time_units("seconds since " + base_date, base))));
  if (!dated) {
    return fail(file, "'time' has no units of the form 'seconds since YYYY-MM-DD HH:MM:SS'" +
                          (has_units ? " (units '" + units + "')" : std::string()));
  }
  std::size_t count = 0;
  nc->inq_dimlen(file.id, time_dim, &count);
  std::vector<double> seconds(count);
  if (count > 0) {
    const int status = nc->get_var_double(file.id, variable, seconds.data());
    if (status != NC_NOERR) return fail_nc(file, "reading 'time'", status);
  }
  file.times.clear();
  for (const double t : seconds) {
    // Times beyond years 1 to 9999 are not times this program can show;
    // the others are taken to the nearest second.
    const double s = t * scale;
    if (!std::isfinite(s) || std::fabs(s) > 4e11)
      return fail(file, "a time that is not a real time");
    file.times.push_back(base + static_cast<imeds::Seconds>(std::llround(s)));
  }
  return true;
}

bool read_block(NetcdfStations& file) {
  // Both max calls guard an edge: a file without times would divide by zero, and a series longer
  // than BLOCK_VALUES would give a count of 0 and no progress. With 100,000 times, 8,388,608 /
  // 100,000 gives 83 stations a block.
  const std::size_t per_station = std::max<std::size_t>(file.times.size(), 1);
  const std::size_t count =
      std::min(file.stations - file.next, std::max<std::size_t>(1, BLOCK_VALUES / per_station));
  file.block.resize(file.times.size() * count);
  file.block_first = file.next;
  file.block_count = count;
  if (file.block.empty()) return true;
  const std::size_t start[2] = {file.station_major ? file.next : 0,
                                file.station_major ? 0 : file.next};
  const std::size_t counts[2] = {file.station_major ? count : file.times.size(),
                                 file.station_major ? file.times.size() : count};
  const int status = nc->get_vara_double(file.id, file.variable, start, counts, file.block.data());
  return status == NC_NOERR || fail_nc(file, "reading '" + file.variable_name + "'", status);
}

// A classic-format file must hold the values its header promises: the
// library would read the missing ones as zeros.
bool check_classic_extent(NetcdfStations& file) {
  int format = 0;
  if (nc->inq_format(file.id, &format) != NC_NOERR ||
      (format != NC_FORMAT_CLASSIC && format != NC_FORMAT_64BIT_OFFSET &&
       format != NC_FORMAT_CDF5)) {
    return true;
  }
  std::uint64_t end = 0;
  const ExtentStatus status =
      classic_data_end(std::string_view(file.bytes.data, file.bytes.size), end);
  const auto size = static_cast<std::uint64_t>(file.bytes.size);
  if (status == EXTENT_NEEDS_MORE) return fail(file, "the file is cut short within its header");
  if (status == EXTENT_KNOWN && end > size) {
    return fail(file, "the file is cut short: its values run to byte " + std::to_string(end) +
                          ", the file has " + std::to_string(size) + " bytes");
  }
  return true;
}

}  // namespace

HeldBytes::HeldBytes(HeldBytes&& other) noexcept
    : data(other.data), size(other.size), capacity(other.capacity) {
  other.data = nullptr;
  other.size = other.capacity = 0;
}

// Swaps instead of freeing: the block held here before goes to `other`, whose destructor releases
// it.
HeldBytes& HeldBytes::operator=(HeldBytes&& other) noexcept {
  std::swap(data, other.data);
  std::swap(size, other.size);
  std::swap(capacity, other.capacity);
  return *this;
}

HeldBytes::~HeldBytes() { platform_free(data); }

// data and capacity change after the null check, so a failed growth throws with the fields still
// as they were. size is left to the caller.
void HeldBytes::grow(std::size_t bytes) {
  void* block = platform_reallocate(data, bytes);
  if (block == nullptr) throw std::bad_alloc();
  data = static_cast<char*>(block);
  capacity = bytes;
}

// Closes before the members are destroyed, so the bytes given to open_mem outlive the library's
// use of them. A negative id means nothing is open.
NetcdfStations::~NetcdfStations() {
  if (id >= 0) nc->close(id);
}

bool looks_like_netcdf(std::string_view first) {
  static constexpr char HDF5[] = "\x89HDF\r\n\x1a\n";
  // The byte after "CDF" tells the classic variants apart; 1, 2 and 5 are accepted. Otherwise
  // eight bytes are needed to recognise HDF5, the container of NetCDF-4.
  if (first.size() >= 4 && first.substr(0, 3) == "CDF" &&
      (first[3] == '\x01' || first[3] == '\x02' || first[3] == '\x05')) {
    return true;
  }
  return first.size() >= 8 && first.substr(0, 8) == std::string_view(HDF5, 8);
}

// Takes seconds alone, since a caller of this form gets no scale and would misread "hours since
// ...".
bool read_time_units(std::string_view units, imeds::Seconds& base) {
  double scale = 0;
  return units.substr(0, 8) == "seconds " && read_time_units(units, base, scale);
}

// On success base is the date in seconds since 1970 and seconds_per_unit the unit's factor; on
// failure base is untouched, though the factor may already be set. "hours since 2020-01-01
// 06:00:00 UTC" gives 3600 and 06:00 that day: used is 10, clock_used 8, and what is left, "UTC",
// passes.
bool read_time_units(std::string_view units, imeds::Seconds& base, double& seconds_per_unit) {
  struct TimeUnit {
    std::string_view since;
    double seconds;
  };
  static constexpr TimeUnit UNITS[] = {{"seconds since ", 1},
                                       {"minutes since ", 60},
                                       {"hours since ", 3600},
                                       {"days since ", 86400}};
  std::string rest;
  for (const TimeUnit& unit : UNITS) {
    if (units.substr(0, unit.since.size()) == unit.since) {
      rest = std::string(units.substr(unit.since.size()));
      seconds_per_unit = unit.seconds;
    }
  }
  if (rest.empty()) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int used = 0;
  const int got = std::sscanf(rest.c_str(), "%d-%d-%d%n", &year, &month, &day, &used);
  if (got != 3) return false;
  std::string clock = rest.substr(static_cast<std::size_t>(used));
  if (!clock.empty() && (clock[0] == ' ' || clock[0] == 'T')) {
    int clock_used = 0;
    // %n is not counted in the result, so 3 means a full clock. The 1 added to clock_used is the
    // separator skipped before the scan.
    if (std::sscanf(clock.c_str() + 1, "%d:%d:%d%n", &hour, &minute, &second, &clock_used) == 3) {
      clock = clock.substr(static_cast<std::size_t>(clock_used) + 1);
    }
  }
  const std::size_t text_start = clock.find_first_not_of(' ');
  clock = text_start == std::string::npos ? std::string() : clock.substr(text_start);
  // What follows the date and clock must say UTC or nothing: another offset, a fraction of a
  // second or "06:00" without seconds is refused, not ignored. "00:00" fits both midnight without
  // seconds and a zero offset.
  if (!clock.empty() && clock != "UTC" && clock != "Z" && clock != "GMT" && clock != "+00:00" &&
      clock != "00:00") {
    return false;
  }
  if (!imeds::valid_time(year, month, day, hour, minute, second)) return false;
  base = imeds::seconds_since_1970(year, month, day, hour, minute, second);
  return true;
}

bool open_netcdf_stations(NetcdfStations& file, const std::string& path, HeldBytes bytes,
                          const std::string& variable, bool reciprocal) {
  file.path = path;
  file.bytes = std::move(bytes);
  // Kept for later files once loaded; a failed load leaves nc null, so the next open asks again.
  if (nc == nullptr && (nc = netcdf_library(file.problem)) == nullptr) return false;
  const int status =
      nc->open_mem(path.c_str(), NC_NOWRITE, file.bytes.size, file.bytes.data, &file.id);
  if (status != NC_NOERR) {
    // Keeps the destructor from closing a file that never opened.
    file.id = -1;
    return fail_nc(file, "cannot read the NetCDF file", status);
  }
  if (!check_classic_extent(file)) return false;
  file.reciprocal = reciprocal;
  if (variable.empty()) {
    file.variable = first_variable(file.id, {"zeta", "waterlevel"}, file.variable_name);
    if (file.variable < 0) return fail(file, "a NetCDF file without the variable 'zeta'");
  } else {
    file.variable_name = variable;
    if (nc->inq_varid(file.id, variable.c_str(), &file.variable) != NC_NOERR) {
      return fail(file, "a NetCDF file without the variable '" + variable + "'");
    }
  }
  const std::string quoted = "'" + file.variable_name + "'";
  int time_dim = -1;
  if (!read_times(file, time_dim)) return false;
  int dims = 0;
  int dim_ids[NC_MAX_VAR_DIMS];
  nc->inq_varndims(file.id, file.variable, &dims);
  if (dims != 2) return fail(file, quoted + " is not (time, station)");
  nc->inq_vardimid(file.id, file.variable, dim_ids);
  if (dim_ids[0] != time_dim && dim_ids[1] != time_dim) {
    return fail(file, quoted + " is not (time, station)");
  }
  // Time as the last dimension means (station, time), each station's series in one run; otherwise
  // the layout is (time, station).
  file.station_major = dim_ids[1] == time_dim;
  const int station_dim = file.station_major ? dim_ids[0] : dim_ids[1];
  nc->inq_dimlen(file.id, station_dim, &file.stations);
  for (const char* name : {"_FillValue", "missing_value"}) {
    nc_type type = NC_NAT;
    std::size_t length = 0;
    // The limit of 16 is the size of `values` below, which get_att_double fills without knowing
    // its length. Text attributes do not convert to numbers, so they are passed over.
    if (nc->inq_att(file.id, file.variable, name, &type, &length) != NC_NOERR || length == 0 ||
        type == NC_CHAR || type == NC_STRING || length > 16) {
      continue;
    }
    double values[16];
    if (nc->get_att_double(file.id, file.variable, name, values) == NC_NOERR) {
      file.fills.insert(file.fills.end(), values, values + length);
    }
  }
  std::string text;
  if (text_attribute(file.id, file.variable, "units", text)) {
    file.units = trimmed(text.data(), text.size());
  }
  // The unit of the values handed out: a frequency's reciprocal is in s.
  if (file.reciprocal && !file.units.empty()) {
    // "Hz" becomes "s"; a unit not in the list is only inverted, so "m" becomes "1/m".
    bool frequency = false;
    for (const char* hertz : {"Hz", "s-1", "1/s", "s^-1", "s**-1"}) {
      frequency = frequency || file.units == hertz;
    }
    file.units = frequency ? "s" : "1/" + file.units;
  }
  // The vertical datum, where the model's writer names it.
  for (const int holder : {file.variable, NC_GLOBAL}) {
    for (const char* name : {"datum", "vertical_datum", "vertical_reference"}) {
      if (file.datum.empty() && text_attribute(file.id, holder, name, text)) {
        file.datum = trimmed(text.data(), text.size());
      }
    }
  }
  // Comes after read_times and the station count: names and positions are sized by file.stations,
  // and a position per time needs to know whether there is a time.
  return read_names(file, station_dim) &&
         read_coordinates(file, {"x", "lon", "longitude", "station_x_coordinate", "station_lon"},
                          station_dim, time_dim, file.x) &&
         read_coordinates(file, {"y", "lat", "latitude", "station_y_coordinate", "station_lat"},
                          station_dim, time_dim, file.y);
}

imeds::SeriesStatus next_netcdf_station(NetcdfStations& file, imeds::StationSeries& out) {
  if (!file.problem.empty()) return imeds::SERIES_FAILED;
  if (file.next >= file.stations) return imeds::SERIES_END;
  // Stations go out in order, so a new block is due just when `next` passes the last one held.
  // `next` moves on only after the read succeeded.
  if (file.next >= file.block_first + file.block_count && !read_block(file)) {
    return imeds::SERIES_FAILED;
  }
  const std::size_t s = file.next++;
  const std::size_t column = s - file.block_first;
  out.identifier = file.names[s];
  out.latitude = file.y[s];
  out.longitude = file.x[s];
  out.line = 0;
  out.times = file.times;
  out.values.resize(file.times.size());
  const std::size_t times = file.times.size();
  constexpr double NOT_A_VALUE = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t t = 0; t < times; ++t) {
    // With 10 times and 5 stations in the block, column 2 at t = 3 is block[2 * 10 + 3] =
    // block[23] when station-major and block[3 * 5 + 2] = block[17] otherwise.
    double v = file.station_major ? file.block[column * times + t]
                                  : file.block[t * file.block_count + column];
    // Fill values are kept as they are, fill values of the file; a peak
    // frequency of 0 has no period.
    const bool fill = std::find(file.fills.begin(), file.fills.end(), v) != file.fills.end();
    // A fill must escape the reciprocal or it could no longer be matched: -99999 would become
    // about -0.00001. A NaN fill never compares equal, but 1 / NaN is NaN again.
    if (file.reciprocal && !fill) v = v != 0 ? 1 / v : NOT_A_VALUE;
    out.values[t] = v;
  }
  return imeds::SERIES_STATION;
}

}  // namespace tolvane::import::detail
