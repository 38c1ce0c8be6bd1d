#include "model_source.h"

#include <fcntl.h>

#include <cstring>
#include <new>

#include "../files/platform.h"
#include "model_fort61.h"
#include "model_netcdf.h"
#include "station_table.h"
#include "text_fields.h"

namespace tolvane::import {
namespace {

// Enough of the file to tell a NetCDF file from text, and a fort.61's two
// first lines from an IMEDS file's.
constexpr std::size_t SIGNATURE_BYTES = 8;
constexpr std::size_t TEXT_SIGNATURE_BYTES = 4096;

std::string reason(const char* what, int error) { return std::string(what) + std::strerror(error); }

// Reads until `held` has `want` bytes or the file ends, however few bytes
// each read brings; the error number, 0 on success.
int read_until(int fd, std::string& held, std::size_t want) {
  char bytes[TEXT_SIGNATURE_BYTES];
  while (held.size() < want) {
    const CallResult got = platform_read(fd, bytes, std::min(sizeof bytes, want - held.size()));
    if (got.value < 0) return got.error;
    if (got.value == 0) return 0;
    held.append(bytes, static_cast<std::size_t>(got.value));
  }
  return 0;
}

// The rest of the file after `first`, into memory from the seam: the size
// the file says it has, grown when it holds more (a pipe says nothing).
int read_whole(int fd, const std::string& first, detail::HeldBytes& out) {
  struct stat info {};
  std::size_t capacity = 1 << 16;
  if (platform_fstat(fd, info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    capacity = static_cast<std::size_t>(info.st_size) + 1;  // + 1: the end is seen at once
  }
  capacity = std::max(capacity, first.size() + 1);
  out.grow(capacity);
  std::memcpy(out.data, first.data(), first.size());
  out.size = first.size();
  for (;;) {
    if (out.size == out.capacity) out.grow(out.capacity * 2);
    const CallResult got = platform_read(fd, out.data + out.size, out.capacity - out.size);
    if (got.value < 0) return got.error;
    if (got.value == 0) return 0;
    out.size += static_cast<std::size_t>(got.value);
  }
}

// Two line ends among the bytes held, or as many bytes as tell a format.
bool two_lines(const std::string& held) {
  const std::size_t first = held.find('\n');
  return first != std::string::npos && held.find('\n', first + 1) != std::string::npos;
}

}  // namespace

bool read_model_variable(std::string_view text, ModelOptions& options) {
  options.reciprocal = text.substr(0, 2) == "1/";
  if (options.reciprocal) text.remove_prefix(2);
  options.variable = std::string(text);
  return !text.empty();
}

bool read_base_date(std::string_view text, imeds::Seconds& time) {
  return text.size() == 19 && text.back() != 'Z' && read_date_time(text, time);
}

namespace {

imeds::ReadSome held_then_file(ModelSource& source) {
  return [&source](char* to, std::size_t size) {
    if (source.first_given < source.first.size()) {
      const std::size_t count = std::min(size, source.first.size() - source.first_given);
      std::memcpy(to, source.first.data() + source.first_given, count);
      source.first_given += count;
      return imeds::ReadResult{static_cast<std::int64_t>(count), 0};
    }
    const CallResult got = platform_read(source.fd, to, size);
    return imeds::ReadResult{got.value, got.error};
  };
}

}  // namespace

ModelSource::ModelSource() = default;
ModelSource::~ModelSource() {
  if (fd >= 0) platform_close(fd);
}

bool open_model_source(ModelSource& source, const std::string& path,
                       const ModelOptions& options) {
  const CallResult opened = platform_open(path, O_RDONLY | O_CLOEXEC, 0);
  if (opened.value < 0) {
    source.problem = reason("cannot open: ", opened.error);
    return false;
  }
  source.fd = static_cast<int>(opened.value);
  // The file is read once, from its first byte: the bytes that tell its
  // format are the first ones either reader is given.
  if (const int error = read_until(source.fd, source.first, SIGNATURE_BYTES); error != 0) {
    source.problem = reason("cannot read: ", error);
    return false;
  }
  if (detail::looks_like_netcdf(source.first)) {
    detail::HeldBytes bytes;
    if (const int error = read_whole(source.fd, source.first, bytes); error != 0) {
      source.problem = reason("cannot read: ", error);
      return false;
    }
    platform_close(source.fd);  // read-only: nothing its close could lose
    source.fd = -1;
    source.netcdf = std::make_unique<detail::NetcdfStations>();
    if (!detail::open_netcdf_stations(*source.netcdf, path, std::move(bytes), options.variable,
                                      options.reciprocal)) {
      source.problem = source.netcdf->problem;
      return false;
    }
    return true;
  }
  // Text: a fort.61 is told by its second line.
  while (!two_lines(source.first) && source.first.size() < TEXT_SIGNATURE_BYTES) {
    const std::size_t had = source.first.size();
    if (const int error = read_until(source.fd, source.first, TEXT_SIGNATURE_BYTES);
        error != 0) {
      source.problem = reason("cannot read: ", error);
      return false;
    }
    if (source.first.size() == had) break;
  }
  if (detail::looks_like_fort61(source.first)) {
    if (options.station_table.empty() || !options.cold_start) {
      source.problem =
          "ADCIRC station output names neither its stations nor its start: give "
          "--station-table CSV and --base-date 'YYYY-MM-DD HH:MM:SS'";
      return false;
    }
    std::vector<TableStation> stations;
    if (!read_station_rows(options.station_table, stations, source.problem)) return false;
    imeds::LineSource lines;
    imeds::open_byte_source(lines, held_then_file(source));
    source.fort61 = std::make_unique<detail::Fort61Stations>();
    if (!detail::read_fort61(*source.fort61, lines, stations, *options.cold_start)) {
      source.problem = source.fort61->problem_line > 0
                           ? "line " + std::to_string(source.fort61->problem_line) + ": " +
                                 source.fort61->problem
                           : source.fort61->problem;
      return false;
    }
    return true;
  }
  imeds::open_series_bytes(source.imeds, held_then_file(source));
  return true;
}

std::string model_units(const ModelSource& source) {
  return source.netcdf ? source.netcdf->units : std::string();
}

std::string model_datum(const ModelSource& source) {
  return source.netcdf ? source.netcdf->datum : std::string();
}

std::vector<double> model_fill_values(const ModelSource& source) {
  if (source.netcdf) return source.netcdf->fills;
  if (source.fort61) return {detail::FORT61_DRY};
  return {};
}

bool is_model_file(const ModelSource& source) { return source.netcdf || source.fort61; }

imeds::SeriesStatus next_model_station(ModelSource& source, imeds::StationSeries& out) {
  if (source.fort61) return detail::next_fort61_station(*source.fort61, out);
  const imeds::SeriesStatus status = source.netcdf
                                         ? detail::next_netcdf_station(*source.netcdf, out)
                                         : imeds::next_station(source.imeds, out);
  if (status == imeds::SERIES_FAILED) {
    source.problem = source.netcdf ? source.netcdf->problem : source.imeds.problem;
  }
  return status;
}

}  // namespace tolvane::import
