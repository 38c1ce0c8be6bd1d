// What every source reader hands on: a station's readings, each a time in
// UTC with the values of the three quantities the IMEDS files hold, and what
// the file says of the station and of its values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "../imeds/civil_time.h"

namespace tolvane::import {

using imeds::Seconds;

// The quantities, in the converter's order of its three files.
enum Variable {
  VARIABLE_HS,
  VARIABLE_TP,
  VARIABLE_WATLEV,
};
inline constexpr int VARIABLE_COUNT = 3;

// "hs", "tp", "watlev"; and back (false for any other name).
const char* variable_name(Variable variable);
bool variable_from_name(std::string_view name, Variable& variable);

// One time of a station. A variable's bit in `carried` says the source has a
// value for it at this time, in `missing` that the value is a missing mark;
// a carried value that is not missing is in `values`, in m or s.
struct Reading {
  Seconds time = 0;
  double values[VARIABLE_COUNT] = {0, 0, 0};
  std::uint8_t carried = 0;
  std::uint8_t missing = 0;
  bool flagged = false;  // a quality flag of the source is set
  std::uint64_t line = 0;  // where it was read
};

inline constexpr std::uint8_t variable_bit(Variable variable) {
  return static_cast<std::uint8_t>(1u << variable);
}

// A station as its file introduces it; what the file does not say is left
// for the command line to give.
struct StationStart {
  std::string identifier;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::uint64_t line = 0;  // where the file says it (0: the file's name)
};

// What a file says of all its stations.
struct SourceFacts {
  std::string site;                 // the source's own name, e.g. "NOAA"
  std::optional<std::string> datum;  // of its water levels, where it says one
  std::uint8_t variables = 0;        // the variables' bits it carries
};

}  // namespace tolvane::import
