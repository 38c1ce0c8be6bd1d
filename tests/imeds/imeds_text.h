// IMEDS text for tests: a header, station lines, and data lines in the
// converter's columns.
#pragma once

#include <cstdio>
#include <string>

#include "imeds/civil_time.h"

namespace tolvane::imeds_test {

const std::string HEADER =
    " % IMEDS generic format - Water Level\r\n"
    " % year month day hour min sec watlev (m)\r\n"
    " ND_Tolvane UTC NAVD88\r\n";

inline std::string station_line(const std::string& identifier, double latitude = 30,
                                double longitude = -81) {
  char text[160];
  std::snprintf(text, sizeof text, " %s   %.6f   %.6f\r\n", identifier.c_str(), latitude,
                longitude);
  return text;
}

// A record `minutes` after 2024-09-26T00:00, in the converter's columns.
inline std::string record(long long minutes, const std::string& value) {
  const imeds::Seconds start = imeds::seconds_since_1970(2024, 9, 26, 0, 0, 0);
  const std::string time = imeds::time_text(start + minutes * 60);  // 2024-09-26T00:06:00
  char text[128];
  std::snprintf(text, sizeof text, "%6s%6s%6s%6s%6s%6s%14s\r\n", time.substr(0, 4).c_str(),
                time.substr(5, 2).c_str(), time.substr(8, 2).c_str(), time.substr(11, 2).c_str(),
                time.substr(14, 2).c_str(), time.substr(17, 2).c_str(), value.c_str());
  return text;
}

}  // namespace tolvane::imeds_test
