/*
 * Loads the netCDF library at run time and fills one shared table with the addresses of its
 * routines. The table is handed out only when each routine was found; until then callers get null
 * and a reason. Later calls return the same table without touching the loader.
 */
#include "netcdf_library.h"

#include "../files/platform.h"

namespace tolvane::import::detail {
namespace {

// Set once loaded; a failed load is tried again at the next file.
NetcdfLibrary loaded{};
// Guards the table: a failed attempt may leave some of its pointers set, so they count for nothing
// until this is true.
bool is_loaded = false;

// Routine is deduced from the table's field, whose type comes from netcdf.h, so the cast always
// matches the declared signature. The field is written even when the symbol is not found, and is
// then null.
template <typename Routine>
bool bind(void* library, const char* name, Routine& routine) {
  routine = reinterpret_cast<Routine>(platform_library_symbol(library, name));
  return routine != nullptr;
}

}  // namespace

const NetcdfLibrary* netcdf_library(std::string& problem) {
  if (is_loaded) return &loaded;
  std::string reason;
  void* library = platform_load_library(TOLVANE_NETCDF_LIBRARY, reason);
  NetcdfLibrary& l = loaded;
  const char* missing = nullptr;
  if (library != nullptr) {
    // The lookups run while this array is initialised, in the order written, and a miss does not
    // stop the ones after it.
    const std::pair<const char*, bool> bound[] = {
        {"nc_open_mem", bind(library, "nc_open_mem", l.open_mem)},
        {"nc_close", bind(library, "nc_close", l.close)},
        {"nc_strerror", bind(library, "nc_strerror", l.strerror)},
        {"nc_inq_format", bind(library, "nc_inq_format", l.inq_format)},
        {"nc_inq_varid", bind(library, "nc_inq_varid", l.inq_varid)},
        {"nc_inq_varndims", bind(library, "nc_inq_varndims", l.inq_varndims)},
        {"nc_inq_vardimid", bind(library, "nc_inq_vardimid", l.inq_vardimid)},
        {"nc_inq_vartype", bind(library, "nc_inq_vartype", l.inq_vartype)},
        {"nc_inq_dimlen", bind(library, "nc_inq_dimlen", l.inq_dimlen)},
        {"nc_inq_att", bind(library, "nc_inq_att", l.inq_att)},
        {"nc_get_att_text", bind(library, "nc_get_att_text", l.get_att_text)},
        {"nc_get_att_double", bind(library, "nc_get_att_double", l.get_att_double)},
        {"nc_get_var_text", bind(library, "nc_get_var_text", l.get_var_text)},
        {"nc_get_var_double", bind(library, "nc_get_var_double", l.get_var_double)},
        {"nc_get_vara_double", bind(library, "nc_get_vara_double", l.get_vara_double)},
        {"nc_get_var_string", bind(library, "nc_get_var_string", l.get_var_string)},
        {"nc_free_string", bind(library, "nc_free_string", l.free_string)},
    };
    // Only the first name not found is kept, for the message.
    for (const auto& [name, found] : bound) {
      if (!found && missing == nullptr) missing = name;
    }
    if (missing != nullptr) reason = std::string("it has no ") + missing;
  }
  if (library == nullptr || missing != nullptr) {
    problem = std::string("cannot load the NetCDF library ") + TOLVANE_NETCDF_LIBRARY + ": " + reason;
    return nullptr;
  }
  // Set last, after both ways of failing have returned.
  is_loaded = true;
  return &loaded;
}

}  // namespace tolvane::import::detail
