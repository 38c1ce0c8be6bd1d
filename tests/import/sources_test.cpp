// Each source in its real layouts, through the program: the IMEDS files it
// writes, byte for byte, worked out by hand from the fixture.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "import_fixture.h"

namespace tolvane::import_test {
namespace {

// The first two header lines of a file; each case adds the third, with its site, zone and datum.
// These strings stand ahead of SOURCE_CASES because objects at namespace scope are initialised in
// the order they appear, and the cases are built from them.
const std::string HS_HEADER =
    " % IMEDS generic format - Significant Wave Height\r\n"
    " % year month day hour min sec hs (m)\r\n";
const std::string TP_HEADER =
    " % IMEDS generic format - Peak Wave Period\r\n"
    " % year month day hour min sec tp (s)\r\n";
const std::string WATLEV_HEADER =
    " % IMEDS generic format - Water Level\r\n"
    " % year month day hour min sec watlev (m)\r\n";

// One run of the importer: a source file to write, the command line to give, and the complete set
// of files that has to come out.
struct SourceCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits, without blanks or hyphens.
  const char* name;
  // The name matters as well as the content: where neither the file nor its metadata names the
  // station, it is the link to the one given by --station, as 44013.txt is to 44013.
  const char* file;
  std::string content;
  // Includes the input file itself, since nothing is added to the command line by the test.
  std::vector<std::string> args;
  // Maps a file's name to its exact bytes. A file missing here but written by the program fails
  // the case as well.
  std::map<std::string, std::string> expected;  // every file written
};

// Real-time NDBC: "#YY ... mm", a units line, newest first, MM and 99.00
// missing, the tide in feet (1.00 ft = 0.3048 m, 2.50 ft = 0.762 m).
const std::string NDBC_REALTIME =
    "#YY  MM DD hh mm WDIR WSPD GST  WVHT   DPD   APD MWD   PRES  ATMP  WTMP  DEWP  VIS PTDY  TIDE\n"
    "#yr  mo dy hr mn degT m/s  m/s     m   sec   sec degT   hPa  degC  degC  degC  nmi  hPa    ft\n"
    "2024 09 26 01 00 200  5.0  6.0  1.25  8.00  5.10 190 1012.0  20.0  21.0  15.0   MM   MM  2.50\n"
    "2024 09 26 00 30 200  5.0  6.0    MM    MM  5.10 190 1012.0  20.0  21.0  15.0   MM   MM  1.00\n"
    "2024 09 26 00 00 200  5.0  6.0  0.50 99.00  5.10 190 1012.0  20.0  21.0  15.0   MM   MM 99.00\n";

// Historical NDBC of the 1990s: "YY ... hh" without minutes, two-digit years,
// no units line, CR LF, 99.00 and 999 missing; no tide column.
const std::string NDBC_HISTORICAL =
    "YY MM DD hh WD   WSPD GST  WVHT  DPD   APD  MWD  BAR    ATMP  WTMP  DEWP  VIS\r\n"
    "98 01 01 00 120  3.2  4.1  0.70  6.25  4.50 999 1020.1  15.1  18.2 999.0 99.0\r\n"
    "98 01 01 01 120  3.2  4.1 99.00 99.00  4.50 999 1020.1  15.1  18.2 999.0 99.0\r\n"
    "98 01 01 02 120  3.2  4.1  0.80  7.10  4.50 999 1020.1  15.1  18.2 999.0 99.0\r\n";

// The coordinates used in these fixtures are exact in binary, so their 15 decimals end in zeros
// and no rounding digit has to be worked out.
const std::string STATION_44013 = " 44013   42.250000000000000       -70.500000000000000     \r\n";
const std::string STATION_41008 = " 41008   31.375000000000000       -80.875000000000000     \r\n";
// Three blanks follow the identifier whatever its length, so the seven-digit one moves the
// coordinates two columns to the right.
const std::string STATION_8720218 =
    " 8720218   30.250000000000000       -81.500000000000000     \r\n";

// CO-OPS API water levels: an empty value, F set on one record, and a time
// given twice (the first kept).
const std::string COOPS_CSV =
    "Date Time, Water Level, Sigma, O or I (for verified), F, R, L, Quality \n"
    "2019-08-15 00:00,0.751,0.003,0,0,0,0,v\n"
    "2019-08-15 00:06,,,0,0,0,0,v\n"
    "2019-08-15 00:12,0.771,0.004,0,1,0,0,v\n"
    "2019-08-15 00:12,0.900,0.004,0,0,0,0,v\n";

// Positions and values are strings here, not JSON numbers. The 00:12 record comes first and has a
// flag set, and the 00:06 one has an empty value: without --drop-flagged the first is kept, the
// second is left out, and the output is in time order.
const std::string COOPS_JSON =
    "{\"metadata\":{\"id\":\"8454000\",\"name\":\"Providence\",\"lat\":\"41.75\",\"lon\":\"-71.5\"},\n"
    "\"data\": [{\"t\":\"2019-08-15 00:12\", \"v\":\"1.300\", \"s\":\"0.003\", \"f\":\"0,0,1,0\", \"q\":\"p\"},\n"
    "{\"t\":\"2019-08-15 00:00\", \"v\":\"1.234\", \"s\":\"0.003\", \"f\":\"0,0,0,0\", \"q\":\"p\"},\n"
    "{\"t\":\"2019-08-15 00:06\", \"v\":\"\", \"s\":\"\", \"f\":\"1,0,0,0\", \"q\":\"p\"}]}\n";

const std::string STATION_8454000 =
    " 8454000   41.750000000000000       -71.500000000000000     \r\n";

// Missing values leave no line unless --missing-as is given, and each variable is judged alone: in
// NdbcRealTime the 00:00 row gives a height but no period. With --drop-flagged the flagged 00:12
// record goes, and its repeat of 0.900 does not take its place. In the local time case 19:00 EST
// becomes 00:00 and 23:54 becomes 04:54, both on the 16th. A level in feet is multiplied by
// 0.3048, so 2.50 gives 0.7620.
const std::vector<SourceCase> SOURCE_CASES = {
    {"NdbcRealTime",
     "44013.txt",
     NDBC_REALTIME,
     {"--station", "44013,42.25,-70.5", "44013.txt"},
     {{"hs_NDBC_none.IMEDS", HS_HEADER + " NDBC UTC none\r\n" + STATION_44013 +
                                 data(2024, 9, 26, 0, 0, 0, "0.5000") +
                                 data(2024, 9, 26, 1, 0, 0, "1.2500")},
      {"tp_NDBC_none.IMEDS",
       TP_HEADER + " NDBC UTC none\r\n" + STATION_44013 + data(2024, 9, 26, 1, 0, 0, "8.0000")},
      {"watlev_NDBC_MLLW.IMEDS", WATLEV_HEADER + " NDBC UTC MLLW\r\n" + STATION_44013 +
                                     data(2024, 9, 26, 0, 30, 0, "0.3048") +
                                     data(2024, 9, 26, 1, 0, 0, "0.7620")}}},
    {"NdbcHistoricalTwoDigitYears",
     "41008h1998.txt",
     NDBC_HISTORICAL,
     {"--station", "41008,31.375,-80.875", "--site", "buoys", "41008h1998.txt"},
     {{"hs_buoys_none.IMEDS", HS_HEADER + " buoys UTC none\r\n" + STATION_41008 +
                                  data(1998, 1, 1, 0, 0, 0, "0.7000") +
                                  data(1998, 1, 1, 2, 0, 0, "0.8000")},
      {"tp_buoys_none.IMEDS", TP_HEADER + " buoys UTC none\r\n" + STATION_41008 +
                                  data(1998, 1, 1, 0, 0, 0, "6.2500") +
                                  data(1998, 1, 1, 2, 0, 0, "7.1000")}}},
    {"CoopsCsvMissingFlaggedRepeated",
     "CO-OPS_8720218_wl.csv",
     COOPS_CSV,
     {"--station", "8720218,30.25,-81.5", "--datum", "MLLW", "CO-OPS_8720218_wl.csv"},
     {{"watlev_NOAA_MLLW.IMEDS", WATLEV_HEADER + " NOAA UTC MLLW\r\n" + STATION_8720218 +
                                     data(2019, 8, 15, 0, 0, 0, "0.7510") +
                                     data(2019, 8, 15, 0, 12, 0, "0.7710")}}},
    {"CoopsCsvFlaggedLeftOutMissingWritten",
     "CO-OPS_8720218_wl.csv",
     COOPS_CSV,
     {"--station", "8720218,30.25,-81.5", "--datum", "MLLW", "--drop-flagged", "--missing-as",
      "-99999", "CO-OPS_8720218_wl.csv"},
     {{"watlev_NOAA_MLLW.IMEDS", WATLEV_HEADER + " NOAA UTC MLLW\r\n" + STATION_8720218 +
                                     data(2019, 8, 15, 0, 0, 0, "0.7510") +
                                     data(2019, 8, 15, 0, 6, 0, "-99999.0000")}}},
    // Shifted to another datum by the station's offset (0.751 - 0.125,
    // 0.771 - 0.125) and labelled so.
    {"CoopsCsvToAnotherDatum",
     "CO-OPS_8720218_wl.csv",
     COOPS_CSV,
     {"--station", "8720218,30.25,-81.5", "--datum", "MLLW", "--to-datum", "NAVD88",
      "--datum-offsets", "offsets.csv", "CO-OPS_8720218_wl.csv"},
     {{"watlev_NOAA_NAVD88.IMEDS", WATLEV_HEADER + " NOAA UTC NAVD88\r\n" + STATION_8720218 +
                                       data(2019, 8, 15, 0, 0, 0, "0.6260") +
                                       data(2019, 8, 15, 0, 12, 0, "0.6460")}}},
    {"CoopsCsvPredictions",
     "8720218_predictions.csv",
     "Date Time, Prediction\n2019-08-15 00:00,0.691\n2019-08-15 00:06,0.708\n",
     {"--station", "8720218,30.25,-81.5", "--datum", "MLLW", "--site", "tides",
      "8720218_predictions.csv"},
     {{"watlev_tides_MLLW.IMEDS", WATLEV_HEADER + " tides UTC MLLW\r\n" + STATION_8720218 +
                                      data(2019, 8, 15, 0, 0, 0, "0.6910") +
                                      data(2019, 8, 15, 0, 6, 0, "0.7080")}}},
    // The identifier and position from the metadata, records out of order, an
    // empty value; the file's name is not the station's.
    {"CoopsJson",
     "download.json",
     COOPS_JSON,
     {"--datum", "NAVD88", "download.json"},
     {{"watlev_NOAA_NAVD88.IMEDS", WATLEV_HEADER + " NOAA UTC NAVD88\r\n" + STATION_8454000 +
                                       data(2019, 8, 15, 0, 0, 0, "1.2340") +
                                       data(2019, 8, 15, 0, 12, 0, "1.3000")}}},
    {"CoopsJsonPredictions",
     "8720218_predictions.json",
     "{ \"predictions\" : [ {\"t\":\"2019-08-15 00:00\", \"v\":\"0.691\"} ] }",
     {"--datum", "MLLW", "--station-table", "stations.csv", "8720218_predictions.json"},
     {{"watlev_NOAA_MLLW.IMEDS", WATLEV_HEADER + " NOAA UTC MLLW\r\n" + STATION_8720218 +
                                     data(2019, 8, 15, 0, 0, 0, "0.6910")}}},
    // The page's CSV: verified where there is one, else preliminary; '-'.
    {"CoopsWeb",
     "CO-OPS_8720218_wl.csv",
     "Date,Time (GMT),Predicted (m),Preliminary (m),Verified (m)\n"
     "2019/08/15,00:00,0.691,-,0.751\n"
     "2019/08/15,00:06,0.708,0.790,-\n"
     "2019/08/15,00:12,0.723,-,-\n",
     {"--station", "8720218,30.25,-81.5", "--datum", "MLLW", "CO-OPS_8720218_wl.csv"},
     {{"watlev_NOAA_MLLW.IMEDS", WATLEV_HEADER + " NOAA UTC MLLW\r\n" + STATION_8720218 +
                                     data(2019, 8, 15, 0, 0, 0, "0.7510") +
                                     data(2019, 8, 15, 0, 6, 0, "0.7900")}}},
    // Local standard time five hours behind UTC, levels in feet.
    {"CoopsWebLocalTimeInFeet",
     "CO-OPS_8720218_wl.csv",
     "Date,Time (LST),Predicted (ft),Preliminary (ft),Verified (ft)\n"
     "2019/08/15,19:00,2.27,-,1.00\n"
     "2019/08/15,23:54,2.30,-,2.50\n",
     {"--station", "8720218,30.25,-81.5", "--datum", "MLLW", "--time-zone", "EST",
      "CO-OPS_8720218_wl.csv"},
     {{"watlev_NOAA_MLLW.IMEDS", WATLEV_HEADER + " NOAA UTC MLLW\r\n" + STATION_8720218 +
                                     data(2019, 8, 16, 0, 0, 0, "0.3048") +
                                     data(2019, 8, 16, 4, 54, 0, "0.7620")}}},
    // Two stations with their positions; NaN and an empty field missing.
    {"ErddapTwoStations",
     "cwwcNDBCMet.csv",
     "station,time,latitude,longitude,wvht,dpd\n"
     ",UTC,degrees_north,degrees_east,m,s\n"
     "41008,2024-09-26T00:00:00Z,31.375,-80.875,1.25,NaN\n"
     "41008,2024-09-26T01:00:00Z,31.375,-80.875,,9.5\n"
     "41009,2024-09-26T00:00:00Z,28.5,-80.25,0.75,7.25\n",
     {"cwwcNDBCMet.csv"},
     {{"hs_ERDDAP_none.IMEDS",
       HS_HEADER + " ERDDAP UTC none\r\n" + STATION_41008 + data(2024, 9, 26, 0, 0, 0, "1.2500") +
           " 41009   28.500000000000000       -80.250000000000000     \r\n" +
           data(2024, 9, 26, 0, 0, 0, "0.7500")},
      {"tp_ERDDAP_none.IMEDS",
       TP_HEADER + " ERDDAP UTC none\r\n" + STATION_41008 + data(2024, 9, 26, 1, 0, 0, "9.5000") +
           " 41009   28.500000000000000       -80.250000000000000     \r\n" +
           data(2024, 9, 26, 0, 0, 0, "7.2500")}}},
    // Columns named on the command line, a level in feet by its unit.
    {"ErddapNamedColumns",
     "levels.csv",
     "time,station_id,latitude,longitude,height\n"
     "UTC,,degrees_north,degrees_east,ft\n"
     "2024-09-26T00:06:00Z,\"8720218\",30.25,-81.5,2.50\n",
     {"--variable", "watlev=height", "--datum", "NAVD88", "levels.csv"},
     {{"watlev_ERDDAP_NAVD88.IMEDS", WATLEV_HEADER + " ERDDAP UTC NAVD88\r\n" + STATION_8720218 +
                                         data(2024, 9, 26, 0, 6, 0, "0.7620")}}},
};

// Holds no state of its own: each case makes its own scratch directory, so cases can run alone or
// in any order.
class Sources : public testing::TestWithParam<SourceCase> {};

TEST_P(Sources, WriteTheHandWorkedFiles) {
  // A reference is enough, as the parameter outlives the test body.
  const SourceCase& c = GetParam();
  TempDir dir;
  write_file(dir / c.file, c.content);
  // Both tables are written for every case, though only some name them on the command line; the
  // list of expected files below therefore counts them too.
  write_file(dir / "stations.csv", "identifier,latitude,longitude\n8720218,30.25,-81.5\n");
  // 8720218 takes the offset of every other station.
  write_file(dir / "offsets.csv", "identifier,offset\n8454000,9\n*,-0.125\n");
  const tolvane_test::RunResult run = run_import(dir, c.args);
  // Stops here on a failed run, with the program's message, rather than reporting each output as
  // different.
  ASSERT_EQ(run.status, 0) << run.err;
  // Starts with the three inputs; the loop adds the outputs, which makes the full listing the
  // directory should have.
  std::vector<std::string> names = {c.file, "offsets.csv", "stations.csv"};
  for (const auto& [name, bytes] : c.expected) {
    names.push_back(name);
    // Compares bytes, so CR LF, column widths and the order of stations and times all count.
    EXPECT_EQ(read_file(dir / name), bytes) << name;
  }
  // files_in returns its names sorted, and the vectors are compared element by element.
  std::sort(names.begin(), names.end());
  // Finds what the loop cannot: a file too many, such as one for a variable that has no values, or
  // a temporary file left behind.
  EXPECT_EQ(files_in(dir), names);
}

// Each entry of SOURCE_CASES becomes a test of its own, so one failing layout does not hide the
// others.
INSTANTIATE_TEST_SUITE_P(Import, Sources, testing::ValuesIn(SOURCE_CASES),
                         [](const testing::TestParamInfo<SourceCase>& param) {
                           // Without this the tests would be numbered; with it a failure reads as,
                           // for example, Import/Sources.WriteTheHandWorkedFiles/CoopsJson.
                           return std::string(param.param.name);
                         });

// The summary for scripts: one JSON document with each station's counts,
// each file's bad lines and each file written.
TEST(Summary, JsonForScripts) {
  TempDir dir;
  write_file(dir / "CO-OPS_8720218_wl.csv", COOPS_CSV + "2019-08-15 00:18,0.8\n");
  const tolvane_test::RunResult run =
      run_import(dir, {"--json", "--skip-bad-lines", "--station", "8720218,30.25,-81.5",
                       "--datum", "MLLW", "CO-OPS_8720218_wl.csv"});
  // With --skip-bad-lines the bad line is reported in the summary and the run still succeeds.
  ASSERT_EQ(run.status, 0) << run.err;
  // Both sides are parsed, so spacing and the order of keys do not matter, while the order within
  // arrays does. The counts add up: 4 records are 2 written, 1 missing (00:06) and 1 repeated (the
  // second 00:12). The bad line is not among them, and the flagged record is one of those written,
  // as flagged_left_out is 0.
  EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(R"({
    "stations": [{"identifier": "8720218", "file": "CO-OPS_8720218_wl.csv",
                  "format": "coops-csv", "site": "NOAA", "datum": "MLLW",
                  "latitude": 30.25, "longitude": -81.5, "records": 4, "repeated": 1,
                  "flagged": 1, "flagged_left_out": 0,
                  "first": "2019-08-15T00:00:00", "last": "2019-08-15T00:12:00",
                  "variables": {"watlev": {"written": 2, "missing": 1}}}],
    "files": [{"path": "CO-OPS_8720218_wl.csv", "format": "coops-csv", "bad_lines": 1,
               "first_bad_lines": [{"line": 6,
                                    "expected": "expected 8 fields as in the header, found 2"}]}],
    "written": [{"path": "watlev_NOAA_MLLW.IMEDS", "stations": 1, "data_lines": 2}]
  })"));
}

}  // namespace
}  // namespace tolvane::import_test
