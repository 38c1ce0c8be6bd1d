#include "model_source.h"

#include <fcntl.h>

#include <cstring>
#include <new>

#include "../files/platform.h"
#include "file_headers.h"
#include "netcdf_stations.h"

namespace tolvane::compare {
namespace {

// Enough of the file to tell a NetCDF file from text.
constexpr std::size_t SIGNATURE_BYTES = 8;

std::string reason(const char* what, int error) { return std::string(what) + std::strerror(error); }

// Reads until `held` has `want` bytes or the file ends, however few bytes
// each read brings; the error number, 0 on success.
int read_until(int fd, std::string& held, std::size_t want) {
  char bytes[SIGNATURE_BYTES];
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

}  // namespace

ModelSource::ModelSource() = default;
ModelSource::~ModelSource() {
  if (fd >= 0) platform_close(fd);
}

bool open_model_source(ModelSource& source, const std::string& path) {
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
    if (!detail::open_netcdf_stations(*source.netcdf, path, std::move(bytes))) {
      source.problem = source.netcdf->problem;
      return false;
    }
    return true;
  }
  imeds::open_series_bytes(source.imeds, [&source](char* to, std::size_t size) {
    if (source.first_given < source.first.size()) {
      const std::size_t count = std::min(size, source.first.size() - source.first_given);
      std::memcpy(to, source.first.data() + source.first_given, count);
      source.first_given += count;
      return imeds::ReadResult{static_cast<std::int64_t>(count), 0};
    }
    const CallResult got = platform_read(source.fd, to, size);
    return imeds::ReadResult{got.value, got.error};
  });
  return true;
}

bool model_header(ModelSource& source, imeds::HeaderMeaning& meaning, imeds::FillValues& fills) {
  if (source.netcdf) {
    meaning = netcdf_meaning(source.netcdf->units, source.netcdf->datum);
    if (source.netcdf->has_fill) imeds::add_fill_values(fills, {source.netcdf->fill});
    return true;
  }
  if (!imeds::read_series_header(source.imeds)) {
    source.problem = source.imeds.problem;
    return false;
  }
  meaning = imeds::header_meaning(source.imeds.header);
  return true;
}

imeds::SeriesStatus next_model_station(ModelSource& source, imeds::StationSeries& out) {
  const imeds::SeriesStatus status = source.netcdf
                                         ? detail::next_netcdf_station(*source.netcdf, out)
                                         : imeds::next_station(source.imeds, out);
  if (status == imeds::SERIES_FAILED) {
    source.problem = source.netcdf ? source.netcdf->problem : source.imeds.problem;
  }
  return status;
}

}  // namespace tolvane::compare
