// Runs the built tool on a set of input files in a scratch directory and
// compares everything it leaves: console output, diagnostics, status and the
// three output files, byte for byte.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>

#include "test_support.h"

namespace tolvane_e2e {

inline const std::string HS = "hs_NDTolvane_NAVD88.IMEDS";
inline const std::string TP = "tp_NDTolvane_NAVD88.IMEDS";
inline const std::string WATLEV = "watlev_NDTolvane_NAVD88.IMEDS";

inline const std::string PROMPT = " Enter the name of the station list.\r\n";

inline const std::string HS_HEADER =
    " % IMEDS generic format - Significant Wave Height\r\n"
    " % year month day hour min sec hs (m)\r\n"
    " ND_Tolvane UTC NAVD88\r\n";
inline const std::string TP_HEADER =
    " % IMEDS generic format - Peak Wave Period\r\n"
    " % year month day hour min sec tp (s)\r\n"
    " ND_Tolvane UTC NAVD88\r\n";
inline const std::string WATLEV_HEADER =
    " % IMEDS generic format - Water Level\r\n"
    " % year month day hour min sec watlev (m)\r\n"
    " ND_Tolvane UTC NAVD88\r\n";

// What one run is given.
struct Scenario {
  std::map<std::string, std::string> files;  // name (may hold folders) -> bytes
  std::string input;                         // standard input
  tolvane_test::RunOptions options{};
};

// What one run must leave. An absent output file is std::nullopt.
struct Outcome {
  std::string out;
  std::string err;
  int status;
  std::optional<std::string> hs, tp, watlev;
};

inline void put_files(const tolvane_test::TempDir& dir,
                      const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) {
    const std::string path = dir / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    tolvane_test::write_file(path, bytes);
  }
}

// The bytes of a regular file; nothing for a missing file or a directory.
inline std::optional<std::string> file_or_nothing(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return std::nullopt;
  return tolvane_test::read_file(path);
}

inline void expect_run(const Scenario& scenario, const Outcome& expected) {
  tolvane_test::TempDir dir;
  put_files(dir, scenario.files);
  const tolvane_test::RunResult got = tolvane_test::run_program(TOLVANE_BINARY, dir.path.string(),
                                                                scenario.input, scenario.options);
  EXPECT_EQ(got.out, expected.out);
  EXPECT_EQ(got.err, expected.err);
  EXPECT_EQ(got.status, expected.status);
  EXPECT_EQ(file_or_nothing(dir / HS), expected.hs);
  EXPECT_EQ(file_or_nothing(dir / TP), expected.tp);
  EXPECT_EQ(file_or_nothing(dir / WATLEV), expected.watlev);
}

using tolvane_test::failure;
using tolvane_test::locus;

// One station "A" at (1, 1) with one record, as the list, the data file and
// the three files show it.
inline const std::string STATION_A = " A   1.0000000000000000        1.0000000000000000     \r\n";
inline const std::string RECORD_A = "r 2000 1 1 0 0 0 1 0 2 3\n";
inline const std::string HS_A = "  2000     1     1     0     0     0        1.0000\r\n";
inline const std::string TP_A = "  2000     1     1     0     0     0        2.0000\r\n";
inline const std::string WATLEV_A = "  2000     1     1     0     0     0        3.0000\r\n";

}  // namespace tolvane_e2e
