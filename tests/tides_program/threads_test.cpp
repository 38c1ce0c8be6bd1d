// The stations of a file analysed on many threads, on one, and with every
// thread refused by the platform: the same results in the same order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "files/platform.h"
#include "test_support.h"
#include "tides_program/reports.h"
#include "tides_program/tides_run.h"

namespace tolvane::tides_program {
namespace {

// Builds one synthetic water-level file, runs the analysis on it three times and compares the
// reports as text. Only the thread setting and the installed fault source change between runs, so
// a difference in the text comes from how the work was run. The fault source answers thread starts
// with EAGAIN and gives other platform calls a default CallFault.
CallFault refuse_threads(PlatformCall call, int, std::string_view) {
  CallFault fault;
  if (call == CALL_START_THREAD) fault.error = EAGAIN;
  return fault;
}

// Comparing serialised text makes station order and every printed digit count.
std::string json_of(const std::vector<FileTides>& files) {
  std::ostringstream out;
  write_json_report(out, files);
  return out.str();
}

TEST(TidesThreads, EveryWayOfRunningGivesTheSameReport) {
  tolvane_test::TempDir dir;
  std::string text =
      "% IMEDS generic format - Water Level\n% year month day hour min sec watlev (m)\n"
      "NOAA UTC MSL\n";
  for (int s = 0; s < 9; ++s) {
    text += "S" + std::to_string(s) + " " + std::to_string(10 + 5 * s) + " -70\n";
    for (int k = 0; k < 24 * 20; ++k) {
      // Amplitude and phase depend on s, so results put in the wrong station's place would change
      // the report: station 0 has amplitude 1.0, station 8 has 1.8 and lags by 8 radians.
      const double v = (1 + 0.1 * s) * std::cos(2 * M_PI * k / 12.42 - s) +
                       0.3 * std::cos(2 * M_PI * k / 23.93);
      // Hourly samples: k = 25 gives day 2, hour 1, and the last, k = 479, gives day 20, hour 23.
      text += "2030 1 " + std::to_string(1 + k / 24) + " " + std::to_string(k % 24) + " 0 0 " +
              std::to_string(v) + "\n";
    }
  }
  const std::string path = (dir.path / "many.IMEDS").string();
  tolvane_test::write_file(path, text);
  TidesConfig config;
  config.files = {path};
  config.threads = 4;
  const std::string many = json_of(analyse_files(config));
  config.threads = 1;
  const std::string one = json_of(analyse_files(config));
  set_fault_source(refuse_threads);
  // Back to four, so that the run asks for threads and meets the refusal.
  config.threads = 4;
  const std::string refused = json_of(analyse_files(config));
  // Removed once the third report is made, so the refusal does not outlast this test.
  set_fault_source(nullptr);
  EXPECT_EQ(many, one);
  EXPECT_EQ(refused, one);
  // Nine stations, each with constants.
  EXPECT_EQ(nlohmann::json::parse(one)["analyses"][0]["stations"].size(), 9u);
  // Three equally empty reports would pass the comparisons above; index 8 is the last station.
  EXPECT_FALSE(nlohmann::json::parse(one)["analyses"][0]["stations"][8]["constituents"].empty());
}

}  // namespace
}  // namespace tolvane::tides_program
