// Files that are not IMEDS, refused by both programs with what they look
// like, and IMEDS files of other writers, read by both.
#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

// Runs the checking program as run_compare runs the comparing one: in the scratch directory, so
// file names in messages are bare and the messages can be compared whole.
tolvane_test::RunResult run_check(const TempDir& dir, std::vector<std::string> args) {
  tolvane_test::RunOptions options;
  options.args = std::move(args);
  return tolvane_test::run_program(TOLVANE_CHECK_BINARY_BESIDE, dir.path.string(), "", options);
}

const std::string GOOD = HEADER + station_line("A") + record(0, "1.0") + record(6, "1.1");

// A station text output of a model: a title, the numbers of times and
// stations with the step, then each time and a line per station.
const std::string STATION_TEXT =
    " Hurricane run, water levels at stations                          \n"
    "        577       575  0.6000000E+03        60         1\n"
    "  0.6000000E+03        600\n"
    "          1  -0.1234567E+00\n"
    "          2   0.2345678E+00\n";

// Many lines of which most cannot be read, after a good start.
std::string mostly_unreadable() {
  std::string out = GOOD;
  for (int i = 0; i < 600; ++i) out += "  2024  9  26  0  6  0  1.0  quality  good\n";
  for (int i = 0; i < 400; ++i) out += record(12 + i, "1.0");
  return out;
}

TEST(NotImeds, RefusedByBothProgramsNamingTheLookAlike) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {STATION_TEXT,
       "line 2: not an IMEDS file: it looks like a model's station text output (a title line, "
       "then the numbers of times and stations)"},
      {"Date,Time (GMT),Predicted (m),Preliminary (m),Verified (m)\n"
       "2019/08/15,00:00,0.691,-,0.751\n2019/08/15,00:06,0.708,-,0.777\n"
       "2019/08/15,00:12,0.723,-,0.771\n",
       "line 4: not an IMEDS file: it looks like a CSV file (values parted by commas)"},
      {"time,latitude,longitude,sea_surface_height\nUTC,degrees_north,degrees_east,m\n"
       "2019-08-15T00:00:00Z,30.1,-81.2,0.75\n2019-08-15T00:06:00Z,30.1,-81.2,0.77\n",
       "line 4: not an IMEDS file: it looks like a CSV file (values parted by commas)"},
      {"#YY  MM DD hh mm WDIR WSPD GST  WVHT   DPD   APD MWD   PRES  ATMP  WTMP  DEWP  VIS  PTDY  "
       "TIDE\n#yr  mo dy hr mn degT m/s  m/s     m   sec   sec degT   hPa  degC  degC  degC  nmi  "
       "hPa    ft\n2024 09 26 00 50 316  4.8  6.0  0.92  5.56  4.88 999 1008.1   6.8   8.1   6.8 "
       "99.0 +0.3 99.00\n2024 09 26 01 50 296  5.5  6.3  0.89  5.56  4.60 999 1007.8   6.1   8.1"
       "   6.1 99.0 -0.1 99.00\n",
       "line 4: not an IMEDS file: it looks like an NDBC standard meteorological file (columns YY "
       "MM DD hh mm)"},
      {"YY  MM DD hh mm WDIR WSPD GST  WVHT   DPD   APD MWD   PRES  ATMP  WTMP  DEWP  VIS  TIDE\n"
       "2011 12 31 23 50 316  4.8  6.0  0.92  5.56  4.88 999 1008.1   6.8   8.1   6.8 99.0 99.00\n"
       "2012 01 01 00 50 296  5.5  6.3  0.89  5.56  4.60 999 1007.8   6.1   8.1   6.1 99.0 99.00\n"
       "2012 01 01 01 50 311  8.4 10.0  0.87  8.33  4.09 999 1008.2   5.5   8.1   5.5 99.0 99.00\n",
       "line 4: not an IMEDS file: it looks like an NDBC standard meteorological file (columns YY "
       "MM DD hh mm)"},
      {"Dear reader,\nthis is a letter\nof a few lines\n\nand some more words here\n",
       "line 5: not an IMEDS file: its first line after the header is neither a station line nor a "
       "data line"},
      {HEADER + "2024 9 26 0 6 0 1.0 0.5\n" + station_line("A"),
       "line 4: not an IMEDS file: its first line after the header is neither a station line nor a "
       "data line (8 fields, a data line needs 7)"},
      {mostly_unreadable(),
       "line 1003: not an IMEDS file: 600 of its first 1000 lines after the header cannot be "
       "read"},
      {HEADER + station_line("A") + "x y z\n" + "x y z\n",
       "line 6: not an IMEDS file: 2 of its 3 lines after the header cannot be read"},
  };
  for (const auto& [bytes, problem] : cases) {
    TempDir dir;
    write_file(dir / "f.txt", bytes);
    write_file(dir / "good.IMEDS", GOOD);
    const tolvane_test::RunResult check = run_check(dir, {"f.txt"});
    EXPECT_EQ(check.status, 2) << problem;
    // The whole of the error output is compared, so a second message would fail.
    EXPECT_EQ(check.err, "tolvane-check: f.txt: " + problem + "\n");
    // The bad file is given as the observed one and then as the model; the message must name it in
    // both places, and not the good file beside it.
    for (const auto& files : {std::vector<std::string>{"f.txt", "good.IMEDS"},
                              std::vector<std::string>{"good.IMEDS", "f.txt"}}) {
      const tolvane_test::RunResult compare = run_compare(dir, files);
      EXPECT_EQ(compare.status, 2) << problem;
      // As a MODEL, station text is read, given its stations and start.
      const bool model_text = bytes == STATION_TEXT && files[1] == "f.txt";
      EXPECT_EQ(compare.err,
                "tolvane-compare: f.txt: " +
                    (model_text ? std::string("ADCIRC station output names neither its stations "
                                              "nor its start: give --station-table CSV and "
                                              "--base-date 'YYYY-MM-DD HH:MM:SS'")
                                : problem) +
                    "\n");
    }
  }
}

TEST(NotImeds, OtherWritersFilesAreRead) {
  struct Case {
    const char* name;
    std::string bytes;
    int records;
  };
  // records counts the data lines of the whole file: GOOD's two and B's one make 3, and a station
  // without records adds none.
  const std::vector<Case> cases = {
      {"a viewer's file: zero-padded fields, words apart by several blanks",
       "% IMEDS generic format - Water Level\n% year month day hour min sec watlev(m)\n"
       "NOAA    UTC    MLLW\nNOAA_8413320   44.3917   -68.205\n"
       "2015    07    01    00    00    00    2.605\n2015    07    01    00    06    00    2.675\n",
       2},
      {"a four-word third line, tabs, a numeric identifier",
       "% IMEDS generic format - Water Level\n% year month day hour min sec watlev\n"
       "NOAA UTC MLLW m\n8413320\t44.3917\t-68.205\n2015\t7\t1\t0\t0\t0\t2.605\n", 1},
      {"CR LF line ends and a blank line", GOOD + "\r\n" + station_line("B") + record(0, "2.0"),
       3},
      {"a station without records among others",
       HEADER + station_line("E") + station_line("A") + record(0, "1.0"), 1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "f.IMEDS", c.bytes);
    const tolvane_test::RunResult check = run_check(dir, {"--json", "f.IMEDS"});
    // Status 2 is what the refused files above get; another status is accepted here as a file that
    // was read.
    EXPECT_NE(check.status, 2) << c.name << ": " << check.err;
    // A file set against itself pairs each record with its equal, so n is the number of records
    // and the error is exactly zero.
    const tolvane_test::RunResult compare = run_compare(dir, {"--json", "f.IMEDS", "f.IMEDS"});
    EXPECT_EQ(compare.status, 0) << c.name << ": " << compare.err;
    // After a failed run there may be no JSON, and parse throws on empty text; skipping lets the
    // other cases still run.
    if (compare.status != 0) continue;
    const nlohmann::json doc = nlohmann::json::parse(compare.out);
    EXPECT_EQ(doc["comparisons"][0]["all"]["n"], c.records) << c.name;
    EXPECT_EQ(doc["comparisons"][0]["all"]["rmse"], 0.0) << c.name;
  }
  // Header lines alone, or stations without records, as the converter
  // writes them for an empty list or empty stations: read, nothing to pair.
  for (const std::string& bytes : {HEADER, HEADER + station_line("A") + station_line("B")}) {
    TempDir dir;
    write_file(dir / "f.IMEDS", bytes);
    const tolvane_test::RunResult check = run_check(dir, {"f.IMEDS"});
    EXPECT_NE(check.status, 2) << check.err;
    EXPECT_EQ(check.err, "");
    write_file(dir / "good.IMEDS", GOOD);
    const tolvane_test::RunResult compare = run_compare(dir, {"good.IMEDS", "f.IMEDS"});
    // Status 2 again, but for want of pairs and not because the file was refused. With the header
    // alone there is no station to pair; in the other text A pairs with GOOD's A but has no
    // records to give.
    EXPECT_EQ(compare.status, 2);
    EXPECT_EQ(compare.err, bytes == HEADER
                               ? "tolvane-compare: good.IMEDS, f.IMEDS: no station paired "
                                 "(identifiers differ)\n"
                               : "tolvane-compare: good.IMEDS, f.IMEDS: no observation paired: "
                                 "the model holds no records\n");
  }
}

}  // namespace
}  // namespace tolvane::compare_test
