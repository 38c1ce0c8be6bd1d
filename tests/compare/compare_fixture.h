// Helpers for the comparison's tests: IMEDS text, the built program run in a
// scratch directory, and its JSON read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "imeds/civil_time.h"
#include "test_support.h"

namespace tolvane::compare_test {

using tolvane_test::TempDir;
using tolvane_test::write_file;

const std::string HEADER =
    " % IMEDS generic format - Water Level\r\n"
    " % year month day hour min sec watlev (m)\r\n"
    " ND_Tolvane UTC NAVD88\r\n";

inline std::string station_line(const std::string& identifier, double latitude = 30,
                                double longitude = -81) {
  // A longer text is cut by snprintf, its CRLF included. With the default coordinates the rest of
  // the line takes 28 characters, which leaves 131 for the identifier.
  char text[160];
  std::snprintf(text, sizeof text, " %s   %.6f   %.6f\r\n", identifier.c_str(), latitude,
                longitude);
  return text;
}

// A record `minutes` after 2024-09-26T00:00, in the converter's columns.
inline std::string record(long long minutes, const std::string& value) {
  const imeds::Seconds start = imeds::days_since_1970(2024, 9, 26) * 86400;
  // Going through seconds carries the minutes over midnight: 1445 gives 2024-09-27T00:05:00. The
  // parts are then cut out by position and keep their leading zeros.
  const std::string time = imeds::time_text(start + minutes * 60);  // 2024-09-26T00:06:00
  char text[128];
  std::snprintf(text, sizeof text, "%6s%6s%6s%6s%6s%6s%14s\r\n", time.substr(0, 4).c_str(),
                time.substr(5, 2).c_str(), time.substr(8, 2).c_str(), time.substr(11, 2).c_str(),
                time.substr(14, 2).c_str(), time.substr(17, 2).c_str(), value.c_str());
  return text;
}

inline tolvane_test::RunResult run_compare(const TempDir& dir, std::vector<std::string> args) {
  tolvane_test::RunOptions options;
  options.args = std::move(args);
  return tolvane_test::run_program(TOLVANE_COMPARE_BINARY, dir.path.string(), "", options);
}

// The program's JSON for `observed` against `model`, with more options.
inline nlohmann::json compare_json(const std::string& observed, const std::string& model,
                                   std::vector<std::string> options = {}) {
  TempDir dir;
  write_file(dir / "observed.IMEDS", observed);
  write_file(dir / "model.IMEDS", model);
  std::vector<std::string> args = {"--json", "observed.IMEDS", "model.IMEDS"};
  args.insert(args.end(), options.begin(), options.end());
  const tolvane_test::RunResult run = run_compare(dir, args);
  // ASSERT macros need a function that returns void, so a failed run is recorded with EXPECT and
  // gives an empty object instead of parsing its output.
  EXPECT_EQ(run.status, 0) << run.err;
  if (run.status != 0) return nlohmann::json::object();
  return nlohmann::json::parse(run.out);
}

}  // namespace tolvane::compare_test
