/*
 * Chooses a reader by the file's opening bytes and forwards later requests to it.
 * open_model_source sets source.netcdf only when it sees a NetCDF signature, and
 * next_model_station goes by that pointer alone, so a source must be opened before stations are
 * drawn from it. A reader's failure message is copied into source.problem, where it is found
 * whichever format was read.
 */
#include "model_source.h"

#include <fcntl.h>

#include "../files/platform.h"
#include "netcdf_stations.h"

namespace tolvane::compare {
namespace {

// The file's first bytes, through the platform seam; empty if unreadable
// (the IMEDS reader then says why).
std::string first_bytes(const std::string& path) {
  const CallResult opened = platform_open(path, O_RDONLY | O_CLOEXEC, 0);
  if (opened.value < 0) return {};
  const int fd = static_cast<int>(opened.value);
  char bytes[8];
  const CallResult got = platform_read(fd, bytes, sizeof bytes);
  platform_close(fd);
  return got.value > 0 ? std::string(bytes, static_cast<std::size_t>(got.value)) : std::string();
}

}  // namespace

// Defined here, where netcdf_stations.h completes NetcdfStations: the unique_ptr member cannot
// delete an incomplete type.
ModelSource::ModelSource() = default;
ModelSource::~ModelSource() = default;

bool open_model_source(ModelSource& source, const std::string& path) {
  if (detail::looks_like_netcdf(first_bytes(path))) {
    source.netcdf = std::make_unique<detail::NetcdfStations>();
    if (!detail::open_netcdf_stations(*source.netcdf, path)) {
      source.problem = source.netcdf->problem;
      return false;
    }
    return true;
  }
  if (!imeds::open_series_file(source.imeds, path)) {
    source.problem = source.imeds.problem;
    return false;
  }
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
