// Runs that fail: the one diagnostic, the status, and exactly what the three
// output files hold afterwards.
#include "run_fixture.h"

namespace tolvane_e2e {
namespace {

// Expected for both oversized counts below. The lists in those cases hold no station lines, yet
// the error is this one and not an end of file, so the count is refused before any station is
// read.
const std::string SIZE_OVERFLOW =
    "tolvane runtime error: Attempt to allocate negative amount of memory. Possible integer "
    "overflow\n";

// The number is the station's place in the list, from 1, so two stations named A still differ. The
// line is expected even when the data file cannot be opened, because it is printed before the
// open.
const std::string PROGRESS_A1 = " Processing station ID:            1 A\r\n";
const std::string PROGRESS_A2 = " Processing station ID:            2 A\r\n";

struct ListFailure {
  const char* what;
  std::string input;
  // An empty string alone cannot say whether the file is missing or has no bytes, and the two fail
  // differently: a missing list at the open, an empty one at the read of its count.
  std::string list;  // the file "list"; absent when empty and `no_list`
  bool no_list;
  std::string err;
};

// The first number given to failure follows the step that stops: 16 the console answer, 19 opening
// the list, 20 its count, 21 its heading, 25 a station line. The prompt is expected in every case,
// even when the console input is empty.
TEST(Failures, BeforeTheOutputSetNoOutputFileIsTouched) {
  const ListFailure cases[] = {
      {"missing list", "nolist.txt\n", "", true,
       failure(19, 20, "", "File 'nolist.txt' does not exist")},
      {"empty console input", "", "", true, failure(16, 5, "stdin", "End of file")},
      {"console input of blank lines", "\n  \n\n", "", true,
       failure(16, 5, "stdin", "End of file")},
      {"empty list", "list\n", "", false, failure(20, 20, "list", "End of file")},
      {"list of the count alone", "list\n", "2\n", false, failure(21, 20, "list", "End of file")},
      {"count without line end", "list\n", "2", false, failure(21, 20, "list", "End of file")},
      {"fewer stations than counted", "list\n", "2\nh\nA 1 2 a\n", false,
       failure(25, 20, "list", "End of file")},
      {"count not an integer", "list\n", "two\nh\n", false,
       failure(20, 20, "list", "Bad integer for item 1 in list input")},
      {"latitude not a real", "list\n", "1\nh\nA north 2 a\n", false,
       failure(25, 20, "list", "Bad real number in item 2 of list input")},
      {"name typed with a blank after quotes", "'list'x\n", "", true,
       failure(16, 5, "stdin", "Invalid string input in item 1")},
      {"count beyond the table's size", "list\n", "17895698\nh\n", false, SIZE_OVERFLOW},
      {"largest count", "list\n", "2147483647\nh\n", false, SIZE_OVERFLOW},
  };
  for (const ListFailure& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the first output file exists beforehand, so one run checks both that old content
    // survives and that the other two files are not created.
    Scenario scenario{{{HS, "earlier hs\r\n"}}, c.input};
    if (!c.no_list) scenario.files["list"] = c.list;
    expect_run(scenario, {PROMPT, c.err, 2, "earlier hs\r\n", std::nullopt, std::nullopt});
  }
}

struct DataFailure {
  const char* what;
  std::string data;  // the file "a" of station A
  std::string err;
  // Counts whole records only: a record that breaks off or holds a bad value adds no line to any
  // of the three files.
  int records_written;  // data lines of station A before the failure
};

// Here 52 goes with the count, 53 with the heading and 55 with a record. Items count from the
// leading text as 1, so the six date and time integers are items 2 to 7 and hs is item 8. That is
// why 7*0 fails at item 8: its first six zeros fill the integers and the seventh meets a real.
TEST(Failures, InAStationEachFileKeepsTheLinesCompletedBeforeIt) {
  const DataFailure cases[] = {
      {"empty data file", "", failure(52, 11, "a", "End of file"), 0},
      {"count alone", "5\n", failure(53, 11, "a", "End of file"), 0},
      {"count not an integer", "5.0\nh\n",
       failure(52, 11, "a", "Bad integer for item 1 in list input"), 0},
      {"fewer records than counted", "3\nh\n" + RECORD_A, failure(55, 11, "a", "End of file"), 1},
      {"record short of values at the end", "2\nh\n" + RECORD_A + "r 2000 1 1",
       failure(55, 11, "a", "End of file"), 1},
      {"real where an integer belongs", "2\nh\n" + RECORD_A + "r 2000 1.5 1 0 0 0 1 0 2 3\n",
       failure(55, 11, "a", "Bad integer for item 3 in list input"), 1},
      {"unquoted text with a blank", "1\nh\nr s 2000 1 1 0 0 0 1 0 2 3\n",
       failure(55, 11, "a", "Bad integer for item 2 in list input"), 0},
      {"integer out of range", "1\nh\nr 2147483648 1 1 0 0 0 1 0 2 3\n",
       failure(55, 11, "a", "Integer overflow while reading item 2"), 0},
      {"repeated integer meeting a real", "1\nh\nr 7*0 1 0 3\n",
       failure(55, 11, "a", "Read type INTEGER where REAL was expected for item 8"), 0},
  };
  for (const DataFailure& c : cases) {
    SCOPED_TRACE(c.what);
    // The station line goes out before the data file is read, so it is expected even when the
    // count itself is bad.
    std::string hs = HS_HEADER + STATION_A, tp = TP_HEADER + STATION_A,
                watlev = WATLEV_HEADER + STATION_A;
    for (int i = 0; i < c.records_written; ++i) hs += HS_A, tp += TP_A, watlev += WATLEV_A;
    expect_run({{{"list", "1\nh\nA 1 1 a\n"}, {"a", c.data}}, "list\n"},
               {PROMPT + PROGRESS_A1, c.err, 2, hs, tp, watlev});
  }
}

// The second A stays on the open file instead of starting it again, so it looks for another count
// after the only block and fails there, not at the open. Its station line is already in all three
// files.
TEST(Failures, ASecondStationOnAnExhaustedFileMeetsItsEnd) {
  expect_run({{{"list", "2\nh\nA 1 1 a\nA 1 1 a\n"}, {"a", "1\nh\n" + RECORD_A}}, "list\n"},
             {PROMPT + PROGRESS_A1 + PROGRESS_A2, failure(52, 11, "a", "End of file"), 2,
              HS_HEADER + STATION_A + HS_A + STATION_A, TP_HEADER + STATION_A + TP_A + STATION_A,
              WATLEV_HEADER + STATION_A + WATLEV_A + STATION_A});
}

TEST(Failures, AMissingDataFileShowsAnEmptyNameThoughTheUnitHadOne) {
  expect_run({{{"list", "2\nh\nA 1 1 a\nA 1 1 'b c'\n"}, {"a", "1\nh\n" + RECORD_A}}, "list\n"},
             {PROMPT + PROGRESS_A1 + PROGRESS_A2, failure(51, 11, "", "File 'b c' does not exist"),
              2, HS_HEADER + STATION_A + HS_A + STATION_A, TP_HEADER + STATION_A + TP_A + STATION_A,
              WATLEV_HEADER + STATION_A + WATLEV_A + STATION_A});
}

TEST(Failures, ANameHoldingANulByteIsNeverTheOpenFile) {
  // Cut at the NUL the name would be "a", the file unit 11 is reading; it
  // names no file, so the unit is reconnected and the open refused.
  const std::string name = std::string("a") + '\0' + "x";
  // The file has a second full block on purpose: if the name were cut to "a", the second station
  // would read that block and the run would succeed, so the mistake could not go unnoticed.
  expect_run({{{"list", "2\nh\nA 1 1 a\nA 1 1 '" + name + "'\n"},
               {"a", "1\nh\n" + RECORD_A + "1\nh\n" + RECORD_A}},
              "list\n"},
             {PROMPT + PROGRESS_A1 + PROGRESS_A2, failure(51, 11, "", "Invalid argument"), 2,
              HS_HEADER + STATION_A + HS_A + STATION_A, TP_HEADER + STATION_A + TP_A + STATION_A,
              WATLEV_HEADER + STATION_A + WATLEV_A + STATION_A});
}

// All three outputs are open by the time station data is opened. The spellings with a leading "./"
// and with trailing blanks must be recognised as the same files as the plain name.
TEST(Failures, AnOutputFileCannotBeReadAsStationData) {
  for (const std::string& name : {HS, "./" + TP, WATLEV + "   "}) {
    SCOPED_TRACE(name);
    expect_run({{{"list", "1\nh\nA 1 1 '" + name + "'\n"}}, "list\n"},
               {PROMPT + PROGRESS_A1, failure(51, 11, "", "File already opened in another unit"), 2,
                HS_HEADER + STATION_A, TP_HEADER + STATION_A, WATLEV_HEADER + STATION_A});
  }
}

// A file placed inside the name makes it a directory. The three runs meet one at each kind of
// open: the list, the station data, an output file.
TEST(Failures, ADirectoryIsNeitherAListNorDataNorAnOutputFile) {
  expect_run({{{"folder/x", ""}}, "folder\n"},
             {PROMPT, failure(19, 20, "", "'folder' is a directory"), 2, std::nullopt, std::nullopt,
              std::nullopt});
  expect_run({{{"folder/x", ""}, {"list", "1\nh\nA 1 1 folder\n"}}, "list\n"},
             {PROMPT + PROGRESS_A1, failure(51, 11, "", "'folder' is a directory"), 2,
              HS_HEADER + STATION_A, TP_HEADER + STATION_A, WATLEV_HEADER + STATION_A});
  // The count of zero keeps station data out of the run. The first output already has its header
  // when the second is refused, and the third is never reached.
  expect_run({{{TP + "/x", ""}, {"list", "0\nh\n"}}, "list\n"},
             {PROMPT, failure(36, 22, "", "'" + TP + "' is a directory"), 2, HS_HEADER,
              std::nullopt, std::nullopt});
}

TEST(Failures, OnOneConsoleTheDiagnosticComesBeforeTheBufferedLines) {
  // The second A reads the block with a count of 0 and adds no records, so three progress lines
  // have gathered before the third station fails.
  Scenario scenario{
      {{"list", "3\nh\nA 1 1 a\nA 1 1 a\nB 1 1 missing\n"}, {"a", "1\nh\n" + RECORD_A + "0\nh\n"}},
      "list\n"};
  scenario.options.stdout_mode = tolvane_test::STDOUT_WITH_STDERR;
  const std::string err = failure(51, 11, "", "File 'missing' does not exist");
  const std::string out =
      PROMPT + PROGRESS_A1 + PROGRESS_A2 + " Processing station ID:            3 B\r\n";
  const std::string station_b = " B   1.0000000000000000        1.0000000000000000     \r\n";
  // Both streams share one destination, so the same joined text is expected for each, with even
  // the prompt after the diagnostic.
  expect_run(scenario,
             {err + out, err + out, 2, HS_HEADER + STATION_A + HS_A + STATION_A + station_b,
              TP_HEADER + STATION_A + TP_A + STATION_A + station_b,
              WATLEV_HEADER + STATION_A + WATLEV_A + STATION_A + station_b});
}

}  // namespace
}  // namespace tolvane_e2e
