// Whole runs of the tool: the dialogue, the station list, the data files and
// the three output files they turn into.
#include "run_fixture.h"

namespace tolvane_e2e {
namespace {

const std::string CRLF = "\r\n";

// Three stations: a plain one, one with quoted names holding a blank and a
// slash and no data, and one whose file has CR LF ends, a record over two
// lines, a record with extra values and a record cut short by a slash.
const std::map<std::string, std::string> THREE_STATIONS = {
    {"stations.txt",
     "3\n"
     "station  lat  lon  file\n"
     "ST01 29.5 -81.25 st01.dat\n"
     "'ST 02' 30.25, -80.5, 'data dir/st 02.dat'\n"
     "ST03 0.05 -0.0 st03.dat\n"},
    {"st01.dat",
     "2\n"
     "date year month day hour min sec hs x tp wl\n"
     "'2011-07-01T12:30' 2011 7 1 12 30 0 1.2345 9.9 8.5 -0.25\n"
     "'2011-07-01T12:36' 2011 7 1 12 36 0 0.03125 9.9 12.75 1e12\n"},
    {"data dir/st 02.dat", "0\nno records\n"},
    {"st03.dat",
     "3\r\n"
     "heading\r\n"
     "x 2012 1 2 3 4 5\r\n"
     " -1.5 0 2.5 3.5\r\n"
     "y 2012 1 2 3 10 0 .5 0 1 2 99 98\r\n"
     "z 2012 1 2 3 16 0 /\r\n"},
};

const std::string S1 = " ST01   29.500000000000000       -81.250000000000000     \r\n";
const std::string S2 = " ST 02   30.250000000000000       -80.500000000000000     \r\n";
const std::string S3 = " ST03  5.00000000000000028E-002  -0.0000000000000000     \r\n";

const std::string PROGRESS_1 = " Processing station ID:            1 ST01\r\n";
const std::string PROGRESS_2 = " Processing station ID:            2 ST 02\r\n";
const std::string PROGRESS_3 = " Processing station ID:            3 ST03\r\n";

const std::string HS_1 =
    "  2011     7     1    12    30     0        1.2345\r\n"
    "  2011     7     1    12    36     0        0.0313\r\n";
const std::string TP_1 =
    "  2011     7     1    12    30     0        8.5000\r\n"
    "  2011     7     1    12    36     0       12.7500\r\n";
const std::string WATLEV_1 =
    "  2011     7     1    12    30     0       -0.2500\r\n"
    "  2011     7     1    12    36     0**************\r\n";
const std::string HS_3 =
    "  2012     1     2     3     4     5       -1.5000\r\n"
    "  2012     1     2     3    10     0        0.5000\r\n"
    "  2012     1     2     3    16     0        0.5000\r\n";
const std::string TP_3 =
    "  2012     1     2     3     4     5        2.5000\r\n"
    "  2012     1     2     3    10     0        1.0000\r\n"
    "  2012     1     2     3    16     0        1.0000\r\n";
const std::string WATLEV_3 =
    "  2012     1     2     3     4     5        3.5000\r\n"
    "  2012     1     2     3    10     0        2.0000\r\n"
    "  2012     1     2     3    16     0        2.0000\r\n";

TEST(Conversion, SeveralStationsBecomeThreeFilesInStep) {
  expect_run(
      {THREE_STATIONS, "stations.txt\n"},
      {PROMPT + PROGRESS_1 + PROGRESS_2 + PROGRESS_3, "", 0, HS_HEADER + S1 + HS_1 + S2 + S3 + HS_3,
       TP_HEADER + S1 + TP_1 + S2 + S3 + TP_3, WATLEV_HEADER + S1 + WATLEV_1 + S2 + S3 + WATLEV_3});
}

TEST(Conversion, ArgumentsChangeNothingAndTheAnswerMayComeAfterBlankLines) {
  Scenario scenario{THREE_STATIONS, "\n   \n  stations.txt   extra words\n"};
  scenario.options.args = {"--help", "other.txt"};
  expect_run(
      scenario,
      {PROMPT + PROGRESS_1 + PROGRESS_2 + PROGRESS_3, "", 0, HS_HEADER + S1 + HS_1 + S2 + S3 + HS_3,
       TP_HEADER + S1 + TP_1 + S2 + S3 + TP_3, WATLEV_HEADER + S1 + WATLEV_1 + S2 + S3 + WATLEV_3});
}

TEST(Conversion, ACountOfZeroOrBelowGivesTheHeadersOnly) {
  for (const char* count : {"0", "-4"}) {
    SCOPED_TRACE(count);
    expect_run({{{"list", std::string(count) + "\nheading\nST01 1 2 never.dat\n"}}, "list\n"},
               {PROMPT, "", 0, HS_HEADER, TP_HEADER, WATLEV_HEADER});
  }
}

TEST(Conversion, SurplusRecordsAreNotRead) {
  // The list holds a fourth station and st01.dat a third record; neither counts.
  std::map<std::string, std::string> files = THREE_STATIONS;
  files["stations.txt"] += "ST04 1 2 missing.dat\n";
  files["st01.dat"] += "'2011-07-01T12:42' 2011 7 1 12 42 0 9 9 9 9\n";
  expect_run(
      {files, "stations.txt\n"},
      {PROMPT + PROGRESS_1 + PROGRESS_2 + PROGRESS_3, "", 0, HS_HEADER + S1 + HS_1 + S2 + S3 + HS_3,
       TP_HEADER + S1 + TP_1 + S2 + S3 + TP_3, WATLEV_HEADER + S1 + WATLEV_1 + S2 + S3 + WATLEV_3});
}

// Files for the same-file rule: a holds two blocks, b one.
const std::map<std::string, std::string> SHARED_FILES = {
    {"a",
     "1\nfirst block\n"
     "r 2000 1 1 0 0 0 1 0 2 3\n"
     "2\nsecond block\n"
     "r 2000 1 1 1 0 0 4 0 5 6\n"
     "r 2000 1 1 2 0 0 7 0 8 9\n"},
    {"b", "1\nonly block\nr 2001 1 1 0 0 0 1.5 0 2.5 3.5\n"},
};

TEST(Conversion, ConsecutiveStationsOnOneFileReadItsBlocksInTurn) {
  std::map<std::string, std::string> files = SHARED_FILES;
  files["list"] = "3\nh\nA 1 1 a\nA 1 1 './a'\nB 1 1 b\n";
  const std::string a = " A   1.0000000000000000        1.0000000000000000     \r\n";
  const std::string b = " B   1.0000000000000000        1.0000000000000000     \r\n";
  expect_run({files, "list\n"},
             {PROMPT + " Processing station ID:            1 A\r\n" +
                  " Processing station ID:            2 A\r\n" +
                  " Processing station ID:            3 B\r\n",
              "", 0,
              HS_HEADER + a + "  2000     1     1     0     0     0        1.0000\r\n" + a +
                  "  2000     1     1     1     0     0        4.0000\r\n"
                  "  2000     1     1     2     0     0        7.0000\r\n" +
                  b + "  2001     1     1     0     0     0        1.5000\r\n",
              TP_HEADER + a + "  2000     1     1     0     0     0        2.0000\r\n" + a +
                  "  2000     1     1     1     0     0        5.0000\r\n"
                  "  2000     1     1     2     0     0        8.0000\r\n" +
                  b + "  2001     1     1     0     0     0        2.5000\r\n",
              WATLEV_HEADER + a + "  2000     1     1     0     0     0        3.0000\r\n" + a +
                  "  2000     1     1     1     0     0        6.0000\r\n"
                  "  2000     1     1     2     0     0        9.0000\r\n" +
                  b + "  2001     1     1     0     0     0        3.5000\r\n"});
}

TEST(Conversion, AFileNamedAgainAfterAnotherIsReadFromItsStart) {
  std::map<std::string, std::string> files = SHARED_FILES;
  files["list"] = "3\nh\nA 1 1 a\nB 1 1 b\nA 1 1 a\n";
  const std::string a = " A   1.0000000000000000        1.0000000000000000     \r\n";
  const std::string b = " B   1.0000000000000000        1.0000000000000000     \r\n";
  const std::string hs_a = "  2000     1     1     0     0     0        1.0000\r\n";
  const std::string hs_b = "  2001     1     1     0     0     0        1.5000\r\n";
  const std::string tp_a = "  2000     1     1     0     0     0        2.0000\r\n";
  const std::string tp_b = "  2001     1     1     0     0     0        2.5000\r\n";
  const std::string wl_a = "  2000     1     1     0     0     0        3.0000\r\n";
  const std::string wl_b = "  2001     1     1     0     0     0        3.5000\r\n";
  expect_run({files, "list\n"}, {PROMPT + " Processing station ID:            1 A\r\n" +
                                     " Processing station ID:            2 B\r\n" +
                                     " Processing station ID:            3 A\r\n",
                                 "", 0, HS_HEADER + a + hs_a + b + hs_b + a + hs_a,
                                 TP_HEADER + a + tp_a + b + tp_b + a + tp_a,
                                 WATLEV_HEADER + a + wl_a + b + wl_b + a + wl_a});
}

TEST(Conversion, TheStationListMayServeAsADataFile) {
  // Read as a list: station S in file "5". Read as data: one record.
  const std::string list = "1\nh\nS 1 2 5 6 7 8 9 10 11 12\n";
  const std::string s = " S   1.0000000000000000        2.0000000000000000     \r\n";
  expect_run({{{"5", list}}, "5\n"},
             {PROMPT + " Processing station ID:            1 S\r\n", "", 0,
              HS_HEADER + s + "     1     2     5     6     7     8        9.0000\r\n",
              TP_HEADER + s + "     1     2     5     6     7     8       11.0000\r\n",
              WATLEV_HEADER + s + "     1     2     5     6     7     8       12.0000\r\n"});
}

TEST(Conversion, ValuesAStationDoesNotSupplyKeepThoseOfThePreviousRecord) {
  // The second station's only record ends after its year, so the rest comes
  // from the first station's last record; the run starts from zeros.
  const std::string list = "2\nh\nP 0 0 p\nQ 0 0 q\n";
  const std::string p = " P   0.0000000000000000        0.0000000000000000     \r\n";
  const std::string q = " Q   0.0000000000000000        0.0000000000000000     \r\n";
  expect_run({{{"list", list},
               {"p", "1\nh\nt 1999 12 31 23 54 0 0.125 0 -7 1234567.25\n"},
               {"q", "2\nh\nt 2000/\n,,,,,,,,,,/\n"}},
              "list\n"},
             {PROMPT + " Processing station ID:            1 P\r\n" +
                  " Processing station ID:            2 Q\r\n",
              "", 0,
              HS_HEADER + p + "  1999    12    31    23    54     0        0.1250\r\n" + q +
                  "  2000    12    31    23    54     0        0.1250\r\n"
                  "  2000    12    31    23    54     0        0.1250\r\n",
              TP_HEADER + p + "  1999    12    31    23    54     0       -7.0000\r\n" + q +
                  "  2000    12    31    23    54     0       -7.0000\r\n"
                  "  2000    12    31    23    54     0       -7.0000\r\n",
              WATLEV_HEADER + p + "  1999    12    31    23    54     0  1234567.2500\r\n" + q +
                  "  2000    12    31    23    54     0  1234567.2500\r\n"
                  "  2000    12    31    23    54     0  1234567.2500\r\n"});
}

// Records read value by value among records taken whole, in a short
// station (written on the reading thread) and in a long one (written by the
// second thread, in batches): a record cut short by a slash keeps every
// later value of the record before it, whichever way that one was read and
// wherever it sits in a batch; one with an exponent is read whole too.
TEST(Conversion, ARecordCutShortKeepsTheValuesOfTheRecordTakenWholeBeforeIt) {
  for (const int count : {60, 3000}) {
    SCOPED_TRACE(std::to_string(count) + " records");
    // Record k: the minute, hs and water level follow k; every 7th has an
    // exponent, and every 11th from the first a minute and an hs too long to
    // queue as they stand (the record queued as its values); some are cut
    // after their year (two in a row, and the first of the second and third
    // batches, two of them right after such long texts).
    const auto cut = [count](int k) {
      return k == 2 || k == 3 || k == 1025 || k == 1026 || k == 2049 || k == count;
    };
    std::string data = std::to_string(count) + "\nheading\n";
    std::string hs, tp, watlev;
    int kept_minute = 0;
    double kept_hs = 0, kept_watlev = 0;
    char line[64];
    for (int k = 1; k <= count; ++k) {
      const int year = cut(k) ? 2001 : 2000;
      if (cut(k)) {
        data += "'t' 2001/\n";
      } else {
        // hs is k % 1000 and a half, the water level below zero.
        kept_minute = k % 60;
        kept_hs = k % 1000 + 0.5;
        kept_watlev = -(k % 500) - 1.75;
        const bool long_texts = k % 11 == 1;
        data += "'t' 2000 1 2 3 " + std::string(long_texts ? "000000000" : "") +
                std::to_string(kept_minute) + " 0 " + std::to_string(k % 1000) +
                (k % 7 == 0   ? ".5e0"
                 : long_texts ? ".500000000000000"
                              : ".5") +
                " 9 4.25 -" + std::to_string(k % 500 + 1) + ".75\n";
      }
      std::snprintf(line, sizeof line, "%6d%6d%6d%6d%6d%6d", year, 1, 2, 3, kept_minute, 0);
      const std::string prefix = line;
      std::snprintf(line, sizeof line, "%14.4f\r\n", kept_hs);
      hs += prefix + line;
      tp += prefix + "        4.2500\r\n";
      std::snprintf(line, sizeof line, "%14.4f\r\n", kept_watlev);
      watlev += prefix + line;
    }
    const std::string p = " P   0.0000000000000000        0.0000000000000000     \r\n";
    expect_run({{{"list", "1\nh\nP 0 0 p\n"}, {"p", data}}, "list\n"},
               {PROMPT + " Processing station ID:            1 P\r\n", "", 0, HS_HEADER + p + hs,
                TP_HEADER + p + tp, WATLEV_HEADER + p + watlev});
  }
}

// Record k of the kept-count runs: hour, hs, tp and water level are all k.
std::string kept_record(int k) {
  return "r 2000 1 1 " + std::to_string(k) + " 0 0 " + std::to_string(k) + " 0 " +
         std::to_string(k) + " " + std::to_string(k) + "\n";
}
std::string kept_line(int k) {
  return "  2000     1     1     " + std::to_string(k) + "     0     0        " +
         std::to_string(k) + ".0000\r\n";
}

// A station whose count is a null value (a comma) or a slash reads as many
// records as the station before it, as the count is one target for the run:
// A counts 2, so B reads 2 of its 3 records, or meets the end of its data
// after its only one. Before the first station the count is zero.
TEST(Conversion, ANullCountKeepsThePreviousStationsCount) {
  const std::string a = STATION_A;
  const std::string b = " B   1.0000000000000000        1.0000000000000000     \r\n";
  const std::string progress = PROMPT + " Processing station ID:            1 A\r\n" +
                               " Processing station ID:            2 B\r\n";
  const std::string a_data = "2\nh\n" + kept_record(1) + kept_record(2);
  const std::string a_lines = a + kept_line(1) + kept_line(2) + b;
  for (const char* count : {",", "/", " , 9", "2*"}) {
    SCOPED_TRACE(count);
    const std::string list = "2\nh\nA 1 1 a\nB 1 1 b\n";
    const std::string more =
        std::string(count) + "\nh\n" + kept_record(3) + kept_record(4) + kept_record(5);
    const std::string b_lines = kept_line(3) + kept_line(4);
    expect_run({{{"list", list}, {"a", a_data}, {"b", more}}, "list\n"},
               {progress, "", 0, HS_HEADER + a_lines + b_lines, TP_HEADER + a_lines + b_lines,
                WATLEV_HEADER + a_lines + b_lines});

    const std::string fewer = std::string(count) + "\nh\n" + kept_record(3);
    expect_run(
        {{{"list", list}, {"a", a_data}, {"b", fewer}}, "list\n"},
        {progress, failure(55, 11, "b", "End of file"), 2, HS_HEADER + a_lines + kept_line(3),
         TP_HEADER + a_lines + kept_line(3), WATLEV_HEADER + a_lines + kept_line(3)});

    const std::string first = std::string(count) + "\nh\n" + kept_record(1);
    expect_run({{{"list", "1\nh\nA 1 1 a\n"}, {"a", first}}, "list\n"},
               {PROMPT + " Processing station ID:            1 A\r\n", "", 0, HS_HEADER + a,
                TP_HEADER + a, WATLEV_HEADER + a});
  }
}

TEST(Conversion, IdentifiersOfEveryLengthAndFieldsThatDoNotFit) {
  const std::string id120(120, 'X');
  const std::string list = "2\nh\n" + id120 + "Y 0.1 1e17 d\n'' 0 -0.5 d2\n";
  const std::string long_line =
      " " + id120 + "  0.10000000000000001       1.00000000000000000E+017\r\n";
  ASSERT_EQ(long_line.size(), 173u + 2u);
  const std::string blank_line = "    0.0000000000000000      -0.50000000000000000     \r\n";
  expect_run(
      {{{"list", list},
        {"d", "1\nh\nt 1234567 -100000 -99999 999999 0 -5 999999999.9999 0 -99999999.9999 1e9\n"},
        {"d2", "0\n\n"}},
       "list\n"},
      {PROMPT + " Processing station ID:            1 " + id120 + "\r\n" +
           " Processing station ID:            2 \r\n",
       "", 0,
       HS_HEADER + long_line + "************-99999999999     0    -5999999999.9999\r\n" +
           blank_line,
       TP_HEADER + long_line + "************-99999999999     0    -5-99999999.9999\r\n" +
           blank_line,
       WATLEV_HEADER + long_line + "************-99999999999     0    -5**************\r\n" +
           blank_line});
}

TEST(Conversion, EarlierOutputIsReplaced) {
  std::map<std::string, std::string> files = THREE_STATIONS;
  files[HS] = "old hs\r\n";
  files[TP] = "old tp\r\n";
  files[WATLEV] = std::string(100000, 'o');
  expect_run(
      {files, "stations.txt\n"},
      {PROMPT + PROGRESS_1 + PROGRESS_2 + PROGRESS_3, "", 0, HS_HEADER + S1 + HS_1 + S2 + S3 + HS_3,
       TP_HEADER + S1 + TP_1 + S2 + S3 + TP_3, WATLEV_HEADER + S1 + WATLEV_1 + S2 + S3 + WATLEV_3});
}

}  // namespace
}  // namespace tolvane_e2e
