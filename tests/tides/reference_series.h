// The reference series and results beside the tests (tests/tides/reference/):
// a series file's station and records, and its expected analysis as JSON.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "imeds/civil_time.h"

namespace tolvane::tides::testing {

inline std::string reference_path(const std::string& name) {
  return std::string(TOLVANE_SOURCE_DIR) + "/tests/tides/reference/" + name;
}

struct ReferenceSeries {
  std::string identifier;
  double latitude = 0, longitude = 0;
  std::vector<std::int64_t> times;
  std::vector<double> values;
};

// "2010-01-01T01:00:00" as seconds since 1970.
inline std::int64_t parse_time(const std::string& text) {
  const auto field = [&](std::size_t at, std::size_t length) {
    return std::stoll(text.substr(at, length));
  };
  // The fields sit at fixed positions, so a bare date throws instead of meaning midnight.
  // "2010-01-01T01:00:00" is 14610 days and 3600 s, or 1262307600.
  return imeds::days_since_1970(field(0, 4), field(5, 2), field(8, 2)) * 86400 +
         field(11, 2) * 3600 + field(14, 2) * 60 + field(17, 2);
}

inline ReferenceSeries read_reference_series(const std::string& name) {
  std::ifstream in(reference_path(name));
  if (!in) throw std::runtime_error("cannot open " + name);
  ReferenceSeries series;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    // The mark must stand apart from its key, as in "# latitude 21.3"; unknown keys are skipped.
    if (first == "#") {
      std::string key, value;
      words >> key >> value;
      if (key == "identifier") series.identifier = value;
      if (key == "latitude") series.latitude = std::stod(value);
      if (key == "longitude") series.longitude = std::stod(value);
      continue;
    }
    std::string value;
    words >> value;
    series.times.push_back(parse_time(first));
    // A NaN record is kept, so times and values stay equally long.
    series.values.push_back(value == "NaN" ? std::nan("") : std::strtod(value.c_str(), nullptr));
  }
  return series;
}

inline nlohmann::json read_reference_json(const std::string& name) {
  std::ifstream in(reference_path(name));
  if (!in) throw std::runtime_error("cannot open " + name);
  return nlohmann::json::parse(in);
}

}  // namespace tolvane::tides::testing
