// Which reader a file needs: told by its first bytes, or named by --format.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::import {

enum SourceFormat {
  FORMAT_UNKNOWN,
  FORMAT_NDBC,
  FORMAT_COOPS_CSV,
  FORMAT_COOPS_JSON,
  FORMAT_COOPS_WEB,
  FORMAT_ERDDAP,
  FORMAT_NETCDF,  // a model's station time series
  FORMAT_FORT61,  // ADCIRC's station text output
};

// "ndbc", "coops-csv", "coops-json", "coops-web", "erddap", "netcdf", "fort61".
const char* format_name(SourceFormat format);
// FORMAT_UNKNOWN for a name that is none of these.
SourceFormat format_from_name(std::string_view name);

// The format of a file from its first bytes (a few kilobytes); FORMAT_UNKNOWN
// when none fits.
SourceFormat detect_format(std::string_view first_bytes);

}  // namespace tolvane::import
