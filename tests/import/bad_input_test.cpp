// Bad input and refused options: status 2, the whole message with the file
// and line, and no file left behind, finished or not.
#include <string>
#include <vector>

#include "import_fixture.h"

namespace tolvane::import_test {
namespace {

// Runs the import program in a fresh folder on small downloads written there, and checks its exit
// status, its exact messages and which files the folder holds afterwards. Most failures are rows
// of one table, each run as its own named test by a single parameterized body. The tests after it
// cover what a row cannot say: lines skipped on request, an output file that is already there, and
// a report that cannot be written. Messages are compared whole, so any change of wording in the
// program must be made here too.
const std::string NDBC_CUT =
    "#YY  MM DD hh mm WDIR WSPD GST  WVHT   DPD   APD MWD   PRES  ATMP  WTMP  DEWP  VIS PTDY  TIDE\n"
    "#yr  mo dy hr mn degT m/s  m/s     m   sec   sec degT   hPa  degC  degC  degC  nmi  hPa    ft\n"
    "2024 09 26 00 00 200  5.0  6.0  0.50  8.00  5.10 190 1012.0  20.0  21.0  15.0   MM   MM  1.00\n"
    "2024 09 26 01 00 200  5.0  6.0  1.25  8.";

// One row of the table: the file to write, the command line to run on it, and all that must appear
// on standard error.
struct BadCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Written to the folder under this name. `args` must name it again, since the program is given
  // nothing but `args`.
  const char* file;
  std::string content;
  std::vector<std::string> args;
  std::string err;
};

const std::vector<BadCase> BAD_CASES = {
    {"NdbcCutMidLine", "44013.txt", NDBC_CUT, {"--station", "44013,42.25,-70.5", "44013.txt"},
     "tolvane-import: 44013.txt: line 4: expected 19 columns as in the header, found 10\n"},
    {"NdbcNotANumber", "44013.txt",
     "YY  MM DD hh mm WVHT\n2024 09 26 00 00 1,25\n", {"--station", "44013,1,2", "44013.txt"},
     "tolvane-import: 44013.txt: line 2: expected a number or MM in column WVHT\n"},
    {"NdbcNoSuchTime", "44013.txt",
     "YY  MM DD hh mm WVHT\n2023 02 29 00 00 1.25\n", {"--station", "44013,1,2", "44013.txt"},
     "tolvane-import: 44013.txt: line 2: expected a date and time, year month day hour minute\n"},
    {"CoopsCsvWrongColumnCount", "CO-OPS_8720218_wl.csv",
     "Date Time, Water Level, Sigma, O or I (for verified), F, R, L, Quality \n"
     "2019-08-15 00:00,0.751,0.003,0,0,0,0,v\n"
     "2019-08-15 00:06,0.751,0.003,0,0,0,v\n",
     {"--station", "8720218,30.25,-81.5", "--datum", "MLLW", "CO-OPS_8720218_wl.csv"},
     "tolvane-import: CO-OPS_8720218_wl.csv: line 3: expected 8 fields as in the header, found "
     "7\n"},
    {"CoopsJsonCutMidRecord", "8454000.json",
     "{\"metadata\":{\"id\":\"8454000\",\"name\":\"Providence\",\"lat\":\"41.75\",\"lon\":\"-71.5\"},\n"
     "\"data\": [{\"t\":\"2019-08-15 00:12\", \"v\":\"1.300\", \"s\":\"0.003\", \"f\":\"0,0,1,0\"},\n"
     "{\"t\":\"2019-08-15 00:00\", \"v\":\"1.2",
     {"--datum", "MLLW", "8454000.json"},
     "tolvane-import: 8454000.json: line 3: expected JSON: the text stops making sense here\n"},
    {"CoopsJsonServerError", "8454000.json",
     "{\"error\": {\"message\":\"No data was found.\"}}",
     {"--datum", "MLLW", "8454000.json"},
     "tolvane-import: 8454000.json: line 1: the server answered with an error: No data was "
     "found.\n"},
    {"ErddapCutMidLine", "table.csv",
     "station,time,latitude,longitude,wvht\n,UTC,degrees_north,degrees_east,m\n"
     "41008,2024-09-26T00:00:00Z,31.375,-80.875,1.25\n41008,2024-09-26T01:00:00Z,31.3",
     {"table.csv"},
     "tolvane-import: table.csv: line 4: expected 5 fields as in the names row, found 3\n"},
    {"ErddapUnitNotALength", "table.csv",
     "station,time,latitude,longitude,wvht\n,UTC,degrees_north,degrees_east,degC\n",
     {"table.csv"},
     "tolvane-import: table.csv: line 2: expected the unit of wvht in a unit of length, found 'degC'\n"},
    {"ErddapIdentifierWithBlank", "table.csv",
     "station,time,latitude,longitude,wvht\n,UTC,degrees_north,degrees_east,m\n"
     "\"A 1\",2024-09-26T00:00:00Z,31.375,-80.875,1.25\n",
     {"table.csv"},
     "tolvane-import: table.csv: line 3: station 'A 1': an identifier holds no blank or "
     "control byte\n"},
    {"StationWithoutPosition", "44013.txt", "YY  MM DD hh mm WVHT\n2024 09 26 00 00 1.25\n",
     {"--station", "44014,1,2", "44013.txt"},
     "tolvane-import: 44013.txt: station 44013 has no position: give --station 44013,LAT,LON or "
     "--station-table FILE\n"},
    {"WaterLevelWithoutDatum", "CO-OPS_8720218_wl.csv",
     "Date Time, Prediction\n2019-08-15 00:00,0.691\n", {"--station", "8720218,1,2",
     "CO-OPS_8720218_wl.csv"},
     "tolvane-import: CO-OPS_8720218_wl.csv: water levels without a datum: give --datum NAME\n"},
    {"DatumOtherThanTheSources", "44013.txt", "YY  MM DD hh mm TIDE\n2024 09 26 00 00 1.25\n",
     {"--station", "44013,1,2", "--datum", "NAVD88", "44013.txt"},
     "tolvane-import: 44013.txt: the file's water levels are on MLLW, not NAVD88; --to-datum "
     "shifts them\n"},
    {"LocalTimeWithoutZone", "CO-OPS_8720218_wl.csv",
     "Date,Time (LST),Predicted (m),Verified (m)\n2019/08/15,19:00,2.27,1.00\n",
     {"--station", "8720218,1,2", "--datum", "MLLW", "CO-OPS_8720218_wl.csv"},
     "tolvane-import: CO-OPS_8720218_wl.csv: line 1: expected times in GMT, or --time-zone to "
     "say the offset of LST\n"},
    {"UnknownTimeZone", "CO-OPS_8720218_wl.csv",
     "Date,Time (LST),Predicted (m),Verified (m)\n2019/08/15,19:00,2.27,1.00\n",
     {"--time-zone", "UTC+25", "CO-OPS_8720218_wl.csv"},
     "tolvane-import: --time-zone: 'UTC+25' is no zone of a known offset\n"
     "Try 'tolvane-import --help'.\n"},
    {"DaylightSavingTimes", "CO-OPS_8720218_wl.csv",
     "Date,Time (LST/LDT),Verified (m)\n2019/08/15,19:00,1.00\n",
     {"--station", "8720218,1,2", "--datum", "MLLW", "--time-zone", "UTC-5",
      "CO-OPS_8720218_wl.csv"},
     "tolvane-import: CO-OPS_8720218_wl.csv: line 1: expected times in one zone all year: local "
     "times that change with daylight saving (LST/LDT) cannot be made UTC; download in GMT or "
     "LST\n"},
    {"UnknownSource", "notes.txt", "station 1 is fine\n", {"notes.txt"},
     "tolvane-import: notes.txt: expected a download of a known source; none fits its first "
     "line (--format names it)\n"},
    // The second file fails: nothing of the first is left either.
    {"SecondFileFails", "44013.txt", "YY  MM DD hh mm WVHT\n2024 09 26 00 00 1.25\n",
     {"--station", "44013,1,2", "44013.txt", "missing.txt"},
     "tolvane-import: missing.txt: cannot open: No such file or directory\n"},
};

// Adds nothing to the base class but the parameter type. The table's tests run under
// Import/BadInput, so the plain BadInput tests further down form a suite of their own.
class BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BadInput, FailsWithFileLineAndWhatWasExpected) {
  const BadCase& c = GetParam();
  // A new folder for each row, so that no file of one row can be seen by another or upset the
  // listing at the end.
  TempDir dir;
  write_file(dir / c.file, c.content);
  const tolvane_test::RunResult run = run_import(dir, c.args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, c.err);
  // No part of the report may come out before the failure.
  EXPECT_EQ(run.out, "");
  // Just the input remains. In SecondFileFails the first file is good and would give an output
  // file, so this also shows that one bad input leaves no output for the others.
  EXPECT_EQ(files_in(dir), std::vector<std::string>{c.file});
}

// Without this the parameterized test would have no rows to run. The function names each test
// after its row, for example Import/BadInput.FailsWithFileLineAndWhatWasExpected/NdbcCutMidLine,
// so that a single row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Import, BadInput, testing::ValuesIn(BAD_CASES),
                         [](const testing::TestParamInfo<BadCase>& param) {
                           return std::string(param.param.name);
                         });

// Under --skip-bad-lines the cut line is counted and listed, the rest written.
TEST(BadInput, SkippedLinesAreCountedAndListed) {
  TempDir dir;
  write_file(dir / "44013.txt", NDBC_CUT);
  // The same text and station as in NdbcCutMidLine; the added option alone turns status 2 into 0.
  const tolvane_test::RunResult run =
      run_import(dir, {"--skip-bad-lines", "--station", "44013,42.25,-70.5", "44013.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "station 44013 (44013.txt, ndbc): hs tp watlev; 1 records, 2024-09-26T00:00:00 to "
            "2024-09-26T00:00:00\n"
            "  hs: 1 written, 0 missing\n"
            "  tp: 1 written, 0 missing\n"
            "  watlev: 1 written, 0 missing\n"
            "  0 flagged, 0 repeated times left out\n"
            "44013.txt: 1 bad lines skipped\n"
            "  line 4: expected 19 columns as in the header, found 10\n"
            "wrote hs_NDBC_none.IMEDS: 1 station, 1 data lines\n"
            "wrote tp_NDBC_none.IMEDS: 1 station, 1 data lines\n"
            "wrote watlev_NDBC_MLLW.IMEDS: 1 station, 1 data lines\n");
}

// A file that exists is kept unless --force, and then replaced whole.
TEST(BadInput, ExistingFilesAreReplacedOnlyWithForce) {
  TempDir dir;
  write_file(dir / "44013.txt", "YY  MM DD hh mm WVHT\n2024 09 26 00 00 1.25\n");
  // Must be the very name the import gives its wave height file for this input, or the two would
  // not collide and the first run would succeed.
  write_file(dir / "hs_NDBC_none.IMEDS", "earlier\n");
  const std::vector<std::string> args = {"--station", "44013,42.25,-70.5", "44013.txt"};
  const tolvane_test::RunResult refused = run_import(dir, args);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "tolvane-import: hs_NDBC_none.IMEDS: exists already; --force replaces it\n");
  // The message alone would not show that the old content was left as it was.
  EXPECT_EQ(read_file(dir / "hs_NDBC_none.IMEDS"), "earlier\n");

  // A copy, so that both runs differ in --force and in nothing else.
  std::vector<std::string> forced = args;
  forced.insert(forced.begin(), "--force");
  const tolvane_test::RunResult replaced = run_import(dir, forced);
  // Stops here with the program's message if the run failed, as the checks below would then only
  // look at the old file.
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  // The whole content, so nothing of "earlier" may remain. The 1.25 of the input is written with
  // four decimals as 1.2500, the position with fifteen, and the lines end in CR LF.
  EXPECT_EQ(read_file(dir / "hs_NDBC_none.IMEDS"),
            " % IMEDS generic format - Significant Wave Height\r\n"
            " % year month day hour min sec hs (m)\r\n"
            " NDBC UTC none\r\n"
            " 44013   42.250000000000000       -70.500000000000000     \r\n" +
                data(2024, 9, 26, 0, 0, 0, "1.2500"));
  // Also shows that no file under another name is left from the replacing.
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"44013.txt", "hs_NDBC_none.IMEDS"}));
}

}  // namespace
}  // namespace tolvane::import_test

namespace tolvane::import_test {
namespace {

// A summary that cannot be written is status 2 with the reason; the files,
// written before it, are whole.
TEST(BadInput, StandardOutputRefused) {
  TempDir dir;
  write_file(dir / "44013.txt", "YY  MM DD hh mm WVHT\n2024 09 26 00 00 1.25\n");
  tolvane_test::RunOptions options;
  // Gives the program a standard output on which writing fails for lack of space, which is where
  // the end of the expected message comes from.
  options.stdout_mode = tolvane_test::STDOUT_DEV_FULL;
  options.args = {"--station", "44013,42.25,-70.5", "44013.txt"};
  // Calls run_program directly, because the output mode travels in `options`, along with the
  // arguments.
  const tolvane_test::RunResult run =
      tolvane_test::run_program(TOLVANE_IMPORT_BINARY, dir.path.string(), "", options);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "tolvane-import: cannot write the report on standard output: No space left on "
            "device\n");
  // Here status 2 does not mean that nothing was written, unlike in the table above: the output
  // file stays, and only the report is lost.
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"44013.txt", "hs_NDBC_none.IMEDS"}));
}

}  // namespace
}  // namespace tolvane::import_test
