// How long a classic-format NetCDF file (CDF-1, 64-bit offset or CDF-5)
// must be to hold all its variables' values, worked out from its header.
// The netCDF library reads a classic file cut short within its data as if
// the missing values were zeros; this is what tells such a file apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane::import::detail {

enum ExtentStatus {
  EXTENT_KNOWN,
  EXTENT_NEEDS_MORE,  // the header runs past the bytes given
  EXTENT_UNKNOWN,     // not a header this reading understands; leave it to the library
};

// From the first bytes of the file (the whole header at least): the byte
// after the last value of any variable, for `records` as the header counts
// them.
ExtentStatus classic_data_end(std::string_view header, std::uint64_t& end);

}  // namespace tolvane::import::detail
