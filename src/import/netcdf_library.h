// The netCDF C library, loaded through the platform seam the first time a
// NetCDF file is met: a comparison of IMEDS files never maps it (nor the
// dozens of libraries it brings), so it starts as fast as the checker.
#pragma once

#include <netcdf.h>
#include <netcdf_mem.h>

#include <string>

namespace tolvane::import::detail {

// The library's routines this program calls.
struct NetcdfLibrary {
  decltype(&::nc_open_mem) open_mem;
  decltype(&::nc_close) close;
  decltype(&::nc_strerror) strerror;
  decltype(&::nc_inq_format) inq_format;
  decltype(&::nc_inq_varid) inq_varid;
  decltype(&::nc_inq_varndims) inq_varndims;
  decltype(&::nc_inq_vardimid) inq_vardimid;
  decltype(&::nc_inq_vartype) inq_vartype;
  decltype(&::nc_inq_dimlen) inq_dimlen;
  decltype(&::nc_inq_att) inq_att;
  decltype(&::nc_get_att_text) get_att_text;
  decltype(&::nc_get_att_double) get_att_double;
  decltype(&::nc_get_var_text) get_var_text;
  decltype(&::nc_get_var_double) get_var_double;
  decltype(&::nc_get_vara_double) get_vara_double;
  decltype(&::nc_get_var_string) get_var_string;
  decltype(&::nc_free_string) free_string;
};

// The library, loaded on the first call (by one thread: the one that opens
// the model files); null when it cannot be, with the reason in `problem`
// ("cannot load the NetCDF library NAME: REASON").
const NetcdfLibrary* netcdf_library(std::string& problem);

}  // namespace tolvane::import::detail
