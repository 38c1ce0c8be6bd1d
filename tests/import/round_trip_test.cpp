// The same readings through tolvane-import, and through tolvane-import
// --station-data then the converter: the same station and data lines.
#include <string>
#include <vector>

#include "import_fixture.h"

namespace tolvane::import_test {
namespace {

// The lines after the three header lines.
std::string body(const std::string& file) {
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) at = file.find('\n', at) + 1;
  return file.substr(at);
}

TEST(RoundTrip, StationDataThroughTheConverterGivesTheSameLines) {
  TempDir dir;
  // Feet made metres (0.762 is no binary number), a value past four
  // decimals, a missing mark in each column, newest first.
  write_file(dir / "44013.txt",
             "#YY  MM DD hh mm WVHT   DPD  TIDE\n"
             "#yr  mo dy hr mn    m   sec    ft\n"
             "2024 09 26 01 00 1.25  8.00  2.50\n"
             "2024 09 26 00 30   MM 12.34567 1.00\n"
             "2024 09 26 00 00 0.50 99.00 99.00\n");
  write_file(dir / "41008.txt",
             "YY MM DD hh WVHT  DPD TIDE\n"
             "98 01 01 00 0.70 6.25 -0.33\n");
  const std::vector<std::string> common = {"--station", "44013,42.25,-70.5", "--station",
                                           "41008,31.375,-80.875", "--missing-as", "-99999",
                                           "44013.txt", "41008.txt"};
  std::vector<std::string> direct = common;
  direct.insert(direct.begin(), {"--out", "direct"});
  std::filesystem::create_directory(dir.path / "direct");
  std::filesystem::create_directory(dir.path / "data");
  const tolvane_test::RunResult imported = run_import(dir, direct);
  ASSERT_EQ(imported.status, 0) << imported.err;

  std::vector<std::string> via = common;
  via.insert(via.begin(), {"--station-data", "data"});
  const tolvane_test::RunResult prepared = run_import(dir, via);
  ASSERT_EQ(prepared.status, 0) << prepared.err;
  EXPECT_EQ(read_file(dir / "data/stations.txt"),
            "2\n"
            "identifier latitude longitude file\n"
            "\"44013\" 42.25 -70.5 \"station-1.txt\"\n"
            "\"41008\" 31.375 -80.875 \"station-2.txt\"\n");
  const tolvane_test::RunResult converted =
      tolvane_test::run_program(TOLVANE_BINARY, (dir.path / "data").string(), "stations.txt\n");
  ASSERT_EQ(converted.status, 0) << converted.err;

  const std::string pairs[3][2] = {
      {"direct/hs_NDBC_none.IMEDS", "data/hs_NDTolvane_NAVD88.IMEDS"},
      {"direct/tp_NDBC_none.IMEDS", "data/tp_NDTolvane_NAVD88.IMEDS"},
      {"direct/watlev_NDBC_MLLW.IMEDS", "data/watlev_NDTolvane_NAVD88.IMEDS"},
  };
  for (const auto& pair : pairs) {
    const std::string ours = body(read_file(dir / pair[0]));
    EXPECT_EQ(ours, body(read_file(dir / pair[1]))) << pair[0];
    EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 6) << pair[0];
  }
  // The watlev lines by hand: -99999 for the missing mark, feet as metres.
  EXPECT_EQ(body(read_file(dir / pairs[2][0])),
            " 44013   42.250000000000000       -70.500000000000000     \r\n" +
                data(2024, 9, 26, 0, 0, 0, "-99999.0000") + data(2024, 9, 26, 0, 30, 0, "0.3048") +
                data(2024, 9, 26, 1, 0, 0, "0.7620") +
                " 41008   31.375000000000000       -80.875000000000000     \r\n" +
                data(1998, 1, 1, 0, 0, 0, "-0.1006"));
}

// With the site and datum the converter writes, a water level file is the
// converter's to the byte, header lines too.
TEST(RoundTrip, WaterLevelFileIsTheConvertersWithItsSiteAndDatum) {
  TempDir dir;
  write_file(dir / "CO-OPS_8720218_wl.csv",
             "Date Time, Prediction\n2019-08-15 00:00,0.691\n2019-08-15 00:06,-0.00005\n");
  std::filesystem::create_directory(dir.path / "data");
  const std::vector<std::string> common = {"--station", "8720218,30.25,-81.5", "--datum",
                                           "NAVD88", "--site", "ND_Tolvane",
                                           "CO-OPS_8720218_wl.csv"};
  ASSERT_EQ(run_import(dir, common).status, 0);
  std::vector<std::string> via = common;
  via.insert(via.begin(), {"--station-data", "data"});
  ASSERT_EQ(run_import(dir, via).status, 0);
  ASSERT_EQ(tolvane_test::run_program(TOLVANE_BINARY, (dir.path / "data").string(),
                                      "stations.txt\n")
                .status,
            0);
  EXPECT_EQ(read_file(dir / "watlev_ND_Tolvane_NAVD88.IMEDS"),
            read_file(dir / "data/watlev_NDTolvane_NAVD88.IMEDS"));
}

}  // namespace
}  // namespace tolvane::import_test
