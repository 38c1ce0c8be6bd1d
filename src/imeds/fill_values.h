// Values that stand for "missing" or "dry" rather than a measurement, in the
// one definition every program uses: by default -99999, -9999, -999, 9999
// and 99999 exactly, and any finite value of magnitude 1e30 or more; a NetCDF
// variable's _FillValue besides. Users add values to the defaults
// (--fill-values) or replace them (--fill-values-only).
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::imeds {

struct FillValues {
  std::vector<double> values = {-99999, -9999, -999, 9999, 99999};
  // Finite values at least this large are fill values too; infinity: none.
  double magnitude = 1e30;
};

// Whether a finite value is a fill value. NaN and the infinities are not:
// they are values of their own kind.
bool is_fill_value(const FillValues& fills, double value);

// Adds values (a NetCDF _FillValue, a user's own) once each.
void add_fill_values(FillValues& fills, const std::vector<double>& more);

// Only the values given, without the magnitude rule.
FillValues only_fill_values(const std::vector<double>& values);

// A comma-separated list of finite numbers, "-99999,0,-888.5". False with
// the reason ("'x' is not a number") otherwise.
bool read_fill_list(std::string_view text, std::vector<double>& out, std::string& problem);

// The fill values of a program's options: the defaults, plus `added`
// (--fill-values), or `only` alone (--fill-values-only) when given. False
// with a message naming the option on a bad list or both options given.
bool fill_values_from_options(const std::string& added, const std::string& only,
                              FillValues& out, std::string& problem);

}  // namespace tolvane::imeds
