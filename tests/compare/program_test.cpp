// The program as its users run it: stations paired by identifier and by
// distance, the default interpolation limit, the reports, and what bad input
// and bad options give.
#include <cstdlib>

#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

using nlohmann::json;

// Collects one text field from each station, in report order. `key` must be present and hold a
// string: a null there makes `get` throw.
std::vector<std::string> identifiers(const json& stations, const char* key) {
  std::vector<std::string> out;
  for (const json& station : stations) out.push_back(station[key].get<std::string>());
  return out;
}

TEST(CompareProgram, StationsPairByIdentifierWhateverTheirOrder) {
  const std::string observed = HEADER + station_line("A") + record(0, "1.0") + station_line("B B") +
                               record(0, "2.0") + station_line("A") + record(0, "3.0") +
                               station_line("C") + record(0, "4.0");
  // Trailing blanks after an identifier do not count; a repeated identifier
  // pairs in turn; D has no partner.
  const std::string model = HEADER + " D   30.0   -81.0\r\n" + record(0, "9.0") +
                            " A   30.0   -81.0   \r\n" + record(0, "1.5") +
                            " B B     30.0   -81.0\r\n" + record(0, "2.5") + station_line("A") +
                            record(0, "3.5");
  const json report = compare_json(observed, model);
  const json& c = report["comparisons"][0];
  // The stations come in the observed file's order, although the model file begins with D.
  EXPECT_EQ(identifiers(c["stations"], "identifier"), (std::vector<std::string>{"A", "B B", "A"}));
  std::vector<double> biases;
  for (const json& s : c["stations"]) biases.push_back(s["bias"].get<double>());
  // Equal biases show that the two A stations paired in turn: 1.5 - 1.0 and 3.5 - 3.0. Crossed
  // over they would give 2.5 and -1.5.
  EXPECT_EQ(biases, (std::vector<double>{0.5, 0.5, 0.5}));
  EXPECT_EQ(c["unpaired_observed"], json::array({"C"}));
  EXPECT_EQ(c["unpaired_model"], json::array({"D"}));
  // A pair made by identifier reports no distance, even though both stations have coordinates.
  EXPECT_TRUE(c["stations"][0]["distance_km"].is_null());
  // One pair from each paired station; the records of C and D do not enter the pooled figures.
  EXPECT_EQ(c["all"]["n"], 3);
}

TEST(CompareProgram, MatchWithinPairsTheRestByDistance) {
  const std::string observed = HEADER + station_line("OBS1", 30.0, -81.0) + record(0, "1.0") +
                               station_line("SAME", 31.0, -81.0) + record(0, "1.0") +
                               station_line("OBS2", 32.0, -81.0) + record(0, "1.0");
  // MOD1 lies 0.1° north of OBS1 (about 11.1 km); FAR lies 1° from OBS2.
  const std::string model = HEADER + station_line("FAR", 33.0, -81.0) + record(0, "1.0") +
                            station_line("SAME", 40.0, -70.0) + record(0, "1.25") +
                            station_line("MOD1", 30.1, -81.0) + record(0, "1.5");
  // 20 km lets in MOD1 but not FAR, which is about 111 km from OBS2. MOD1 is no partner for OBS2
  // either, being about 211 km away.
  const json report = compare_json(observed, model, {"--match-within", "20"});
  const json& c = report["comparisons"][0];
  // Pairs made by distance and by name are mixed in the observed file's order, not listed one kind
  // after the other.
  EXPECT_EQ(identifiers(c["stations"], "identifier"), (std::vector<std::string>{"OBS1", "SAME"}));
  EXPECT_EQ(identifiers(c["stations"], "model_identifier"),
            (std::vector<std::string>{"MOD1", "SAME"}));
  EXPECT_NEAR(c["stations"][0]["distance_km"].get<double>(), 6371 * 0.1 * M_PI / 180, 1e-9);
  EXPECT_TRUE(c["stations"][1]["distance_km"].is_null());  // by name, however far
  EXPECT_EQ(c["unpaired_observed"], json::array({"OBS2"}));
  EXPECT_EQ(c["unpaired_model"], json::array({"FAR"}));
}

TEST(CompareProgram, MatchWithinShowsTheModelStationAndItsDistance) {
  // M 1 lies 0.1 degree north of OBS1: 6371 km * 0.1 * pi / 180 = 11.1195 km.
  // SAME pairs by name and shows neither.
  TempDir dir;
  write_file(dir / "o", HEADER + station_line("OBS1", 30.0, -81.0) + record(0, "1.0") +
                            station_line("SAME", 31.0, -81.0) + record(0, "1.0"));
  write_file(dir / "m", HEADER + station_line("SAME", 40.0, -70.0) + record(0, "1.25") +
                            station_line("M 1", 30.1, -81.0) + record(0, "1.5"));
  // No tolerance is given, so the columns that depend on one show "-". So does r: one pair has no
  // correlation, and in the pooled line both observations are 1.0 and have no spread.
  const auto run = run_compare(dir, {"o", "m", "--match-within", "20"});
  EXPECT_EQ(run.status, 0) << run.err;
  // All: errors 0.5 and 0.25, bias 0.375, rmse sqrt(0.3125 / 2) = 0.3953,
  // their spread 0.125 over the mean observation 1.
  EXPECT_EQ(run.out,
            "m against o\n"
            "station         n  cover%      bias      rmse       r      si     cf   pof   nof  "
            "mdpo h  mdno h  pass\n"
            "OBS1            1  100.0    0.5000    0.5000       -  0.0000      -     -     -      "
            "-      -  -  model 'M 1', 11.12 km\n"
            "SAME            1  100.0    0.2500    0.2500       -  0.0000      -     -     -      "
            "-      -  -\n"
            "all             2  100.0    0.3750    0.3953       -  0.1250      -     -     -      "
            "-      -  -\n");
}

// The model's steps are mostly 10 minutes, so the limit is 20. Twice the mean step would not do:
// 101 / 8 = 12.6 minutes, doubled 25.25, would let the 21 minute hole through.
TEST(CompareProgram, DefaultMaxGapIsTwiceTheModelsUsualStep) {
  // Model every 10 min, then one hole of 20 min (interpolated) and one of
  // 21 min (not); observations every minute in between.
  std::string model = HEADER + station_line("S");
  // Each value is its own minute, and so is every value interpolated between two of them.
  for (long long m : {0, 10, 20, 30, 40, 60, 81, 91, 101}) model += record(m, std::to_string(m));
  std::string observed = HEADER + station_line("S");
  // 5 and 95 fall in ordinary steps, 50 in the hole from 40 to 60, which is exactly at the limit,
  // and 70 in the hole from 60 to 81, which is over it.
  for (long long m : {5, 50, 70, 95}) observed += record(m, "0.0");
  const json c = compare_json(observed, model)["comparisons"][0];
  const json& s = c["stations"][0];
  EXPECT_EQ(s["n"], 3);
  EXPECT_EQ(s["n_observed"], 4);
  // The mean of 50 shows which three were paired; the count alone would not.
  EXPECT_DOUBLE_EQ(s["mean_model"].get<double>(), (5.0 + 50.0 + 95.0) / 3);
  // The option is in seconds: 1260 is 21 minutes, just enough for the observation at 70.
  const json wider = compare_json(observed, model, {"--max-gap", "1260"})["comparisons"][0];
  EXPECT_EQ(wider["stations"][0]["n"], 4);
}

// The observed 2.0 occurs at minutes 60 and 180. The earlier one must be taken as the peak; from
// the later one the model's 3.0 would be in reach.
TEST(CompareProgram, PeakMonthlyAndWindow) {
  // Observed peak 2.0 at minute 60; the model's highest within 1 h of it is
  // 2.5 at minute 30 (3.0 at minute 180 lies outside).
  std::string observed = HEADER + station_line("S");
  std::string model = HEADER + station_line("S");
  const char* obs_values[] = {"1.0", "1.5", "2.0", "1.0", "2.0"};
  const char* model_values[] = {"1.0", "2.5", "1.5", "1.0", "3.0"};
  const long long minutes[] = {0, 30, 60, 90, 180};
  for (int i = 0; i < 5; ++i) {
    observed += record(minutes[i], obs_values[i]);
    model += record(minutes[i], model_values[i]);
  }
  const json s =
      compare_json(observed, model, {"--peak-window", "1"})["comparisons"][0]["stations"][0];
  const json& peak = s["peak"];
  EXPECT_EQ(peak["observed"], 2.0);
  EXPECT_EQ(peak["observed_time"], "2024-09-26T01:00:00");
  EXPECT_EQ(peak["model"], 2.5);
  EXPECT_EQ(peak["model_time"], "2024-09-26T00:30:00");
  EXPECT_EQ(peak["error"], 0.5);
  // Seconds, model minus observed: negative because the model peaks half an hour early.
  EXPECT_EQ(peak["time_error"], -1800);
  ASSERT_EQ(s["monthly"].size(), 1u);
  EXPECT_EQ(s["monthly"][0]["month"], "2024-09");
  // The peak window limits the search for the model's peak and nothing else, so all five pairs
  // remain in the month.
  EXPECT_EQ(s["monthly"][0]["n"], 5);

  // The window leaves out minutes 0 and 180.
  const json windowed = compare_json(
      observed, model, {"--start", "2024-09-26T00:01:00", "--end", "2024-09-26T02:59:59"});
  // Minutes 30, 60 and 90 are left.
  EXPECT_EQ(windowed["comparisons"][0]["stations"][0]["n_observed"], 3);
}

TEST(CompareProgram, MonthsSplitAtTheCalendar) {
  std::string observed = HEADER + station_line("S");
  std::string model = HEADER + station_line("S");
  // 2024-09-30T23:00 and 2024-10-01T00:00, 01:00.
  for (long long m : {5 * 1440 - 60, 5 * 1440, 5 * 1440 + 60}) {
    observed += record(m, "1.0");
    model += record(m, m < 5 * 1440 ? "1.5" : "0.0");
  }
  const json s = compare_json(observed, model)["comparisons"][0]["stations"][0];
  ASSERT_EQ(s["monthly"].size(), 2u);
  // Whole objects are compared, so a field added to the monthly figures has to be added here too.
  EXPECT_EQ(s["monthly"][0], (json{{"month", "2024-09"}, {"n", 1}, {"bias", 0.5}, {"rmse", 0.5}}));
  EXPECT_EQ(s["monthly"][1], (json{{"month", "2024-10"}, {"n", 2}, {"bias", -1.0}, {"rmse", 1.0}}));
}

TEST(CompareProgram, ExitStatusesAndMessages) {
  const std::string good = HEADER + station_line("S") + record(0, "1.0") + record(6, "1.0");
  // Differs from `good` in both identifier and place, so it pairs neither by name nor within 1 km.
  const std::string other = HEADER + station_line("T", 40, -70) + record(0, "1.0");
  struct Case {
    const char* name;
    std::string observed, model;
    // Added after the two file names, so a bare file name here makes a third file.
    std::vector<std::string> options;
    // 0 for a finished comparison, 1 when a required pass is not reached, 2 for unusable input or
    // options.
    int status;
    std::string message;  // the whole of standard error, after "tolvane-compare: "
  };
  const std::string usage = "\nTry 'tolvane-compare --help'.";
  // The binary case gives its length, 7, because a string built from the literal alone would stop
  // at the first zero byte. Without a tolerance no station can pass, so `--require-pass` alone
  // gives 1 even for identical files.
  const Case cases[] = {
      {"empty file",
       "",
       good,
       {},
       2,
       "observed.IMEDS: the file is empty; an IMEDS file begins with three header lines"},
      {"not IMEDS",
       good,
       "a\nb\n\n",
       {},
       2,
       "model.IMEDS: line 3: the third header line is blank; it names the site, time zone and "
       "datum"},
      {"within the header",
       good,
       " % a\n",
       {},
       2,
       "model.IMEDS: line 1: the file ends within the three header lines of an IMEDS file"},
      {"binary",
       std::string("\x01\x02\0\0abc", 7),
       good,
       {},
       2,
       "observed.IMEDS: line 1: byte 0x00 at column 3: not a text file, so not an IMEDS file"},
      {"no common station",
       good,
       other,
       {},
       2,
       "observed.IMEDS, model.IMEDS: no station paired (identifiers differ)"},
      {"no common station near",
       good,
       other,
       {"--match-within", "1"},
       2,
       "observed.IMEDS, model.IMEDS: no station paired (identifiers differ and none is near "
       "enough)"},
      {"no file",
       good,
       good,
       {"missing.IMEDS", "model.IMEDS"},
       2,
       "missing.IMEDS: cannot open: No such file or directory"},
      {"odd file count",
       good,
       good,
       {"observed.IMEDS"},
       2,
       "files come in pairs, OBSERVED MODEL; observed.IMEDS has no partner" + usage},
      {"unknown option",
       good,
       good,
       {"--tolerence", "1"},
       2,
       "The following argument was not expected: --tolerence" + usage},
      {"compared", good, good, {}, 0, ""},
      {"pass required, no tolerance", good, good, {"--require-pass"}, 1, ""},
      {"pass required and met", good, good, {"--require-pass", "--tolerance", "0.1"}, 0, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "observed.IMEDS", c.observed);
    write_file(dir / "model.IMEDS", c.model);
    std::vector<std::string> args = {"observed.IMEDS", "model.IMEDS"};
    // This case names its files in `options`; the usual two would otherwise come first and be
    // compared as a pair of their own.
    if (std::string(c.name) == "no file") args.clear();
    args.insert(args.end(), c.options.begin(), c.options.end());
    const tolvane_test::RunResult run = run_compare(dir, args);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    // An empty message demands a silent standard error, also for status 1: a required pass that is
    // not met is a result, not an error.
    EXPECT_EQ(run.err, c.message.empty() ? "" : "tolvane-compare: " + c.message + "\n") << c.name;
  }
}

// GOOD is off by 0.05 and BAD by 0.5 against a tolerance of 0.1: one failing station is enough for
// status 1.
TEST(CompareProgram, RequirePassFailsOnAFailingStation) {
  std::string observed =
      HEADER + station_line("GOOD") + record(0, "1.0") + station_line("BAD") + record(0, "1.0");
  std::string model =
      HEADER + station_line("GOOD") + record(0, "1.05") + station_line("BAD") + record(0, "1.5");
  TempDir dir;
  write_file(dir / "o", observed);
  write_file(dir / "m", model);
  const auto run = run_compare(dir, {"o", "m", "--tolerance", "0.1", "--require-pass"});
  EXPECT_EQ(run.status, 1) << run.err;
  // The text: one line per station and the pooled one, pass and FAIL as words
  // (no colour: not a terminal).
  EXPECT_NE(run.out.find("\nGOOD "), std::string::npos) << run.out;
  // Searching across the line break ties each verdict to its station: "pass" must end the line
  // just before BAD, and "FAIL" the line just before the pooled one.
  EXPECT_NE(run.out.find("  pass\nBAD "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  FAIL\nall "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

TEST(CompareProgram, CsvRowsPerStationAndForAll) {
  // The identifier holds a comma and quotes to test the quoting. E's single observation is NaN, so
  // E is paired as a station but has no pairs of values.
  const std::string observed = HEADER + station_line("A,\"x\"") + record(0, "1.0") +
                               record(6, "2.0") + station_line("E") + record(0, "NaN");
  const std::string model = HEADER + station_line("A,\"x\"") + record(0, "1.5") + record(6, "2.5") +
                            station_line("E") + record(0, "1.0");
  TempDir dir;
  write_file(dir / "o", observed);
  write_file(dir / "m", model);
  const auto run = run_compare(dir, {"o", "m", "--csv", "table.csv", "--tolerance", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string csv = tolvane_test::read_file(dir / "table.csv");
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < csv.size();) {
    const std::size_t end = csv.find("\r\n", at);
    // Must stop the test: with no line end found, `end + 2` would wrap round to 1 and the loop
    // would not finish.
    ASSERT_NE(end, std::string::npos);
    rows.push_back(csv.substr(at, end - at));
    at = end + 2;
  }
  // The header, A, E and the pooled row.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].substr(0, 40), "observed,model,row,identifier,model_iden");
  // The identifier is put in quotes and its own quotes are doubled. The empty field after the two
  // names is the distance, blank for a pair made by name.
  EXPECT_EQ(rows[1].substr(0, 46), "o,m,station,\"A,\"\"x\"\"\",\"A,\"\"x\"\"\",,30,-81,2,2,1,");
  EXPECT_NE(rows[1].find(",2024-09-26T00:06:00,2.5,2024-09-26T00:06:00,0.5,0,100,0,0,0,0,true"),
            std::string::npos)
      << rows[1];
  // A station without pairs: empty fields, never NaN.
  EXPECT_EQ(rows[2], "o,m,station,E,E,,30,-81,0,0,,,,,,,,,,,,,,,,,,,,,,,,,,,");
  // The pooled row leaves the five fields for names, distance and place empty, and its 2 pairs are
  // A's alone.
  EXPECT_EQ(rows[3].substr(0, 22), "o,m,all,,,,,,2,2,1,1.5");
  // Every row has the header's number of fields outside quotes.
  for (const std::string& row : rows) {
    int fields = 1;
    bool quoted = false;
    for (const char ch : row) {
      // A doubled quote switches the state twice and so leaves it as it was, which is why escaped
      // quotes need no special case.
      if (ch == '"') quoted = !quoted;
      if (ch == ',' && !quoted) ++fields;
    }
    // A new column changes this number, and also the run of commas expected for E.
    EXPECT_EQ(fields, 37) << row;
  }
}

}  // namespace
}  // namespace tolvane::compare_test

namespace tolvane::compare_test {
namespace {

TEST(CompareProgram, PooledPairsWithNowhereToGoStopTheComparison) {
  // More pairs than are held in memory, and a temporary directory that is
  // not there.
  std::string series = HEADER + station_line("S");
  // The count must stay above the number of pairs held in memory; below it nothing goes to a
  // temporary file and the run would succeed.
  for (long long minute = 0; minute < 140000; ++minute) series += record(minute, "1.0");
  // The directory is made and filled while TMPDIR still has its usual value.
  TempDir dir;
  write_file(dir / "observed.IMEDS", series);
  write_file(dir / "model.IMEDS", series);
  const char* was = std::getenv("TMPDIR");
  // Copied before `setenv`, which may invalidate the pointer that `getenv` returned. After that
  // `was` is compared with null but not read through.
  const std::string kept = was != nullptr ? was : "";
  setenv("TMPDIR", "/nonexistent-tolvane-tmp", 1);
  const tolvane_test::RunResult run = run_compare(dir, {"observed.IMEDS", "model.IMEDS"});
  // Put back before the checks, so that later tests in this process see the old environment
  // whatever the outcome. A variable that was unset is removed again, since an empty one is not
  // the same as none.
  if (was != nullptr) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "tolvane-compare: cannot keep the pooled pairs in a temporary file in "
            "/nonexistent-tolvane-tmp: No such file or directory\n");
}

}  // namespace
}  // namespace tolvane::compare_test

namespace tolvane::compare_test {
namespace {

// Standard output refused: on a full disk said with the reason, status 2;
// on a closed pipe quiet, with the run's status. The files asked for are
// whole either way.
TEST(CompareProgram, StandardOutputRefused) {
  // The file is compared with itself, so the two error-free pairs give the same figures in each
  // run.
  const std::string observed = HEADER + station_line("S") + record(0, "1.0") + record(6, "1.0");
  const struct {
    tolvane_test::StdoutMode mode;
    std::vector<std::string> options;
    int status;
    std::string err;
  } cases[] = {
      {tolvane_test::STDOUT_DEV_FULL,
       {},
       2,
       "tolvane-compare: cannot write the report on standard output: No space left on device\n"},
      {tolvane_test::STDOUT_DEV_FULL,
       {"--json"},
       2,
       "tolvane-compare: cannot write the report on standard output: No space left on device\n"},
      {tolvane_test::STDOUT_CLOSED_PIPE, {}, 0, ""},
      {tolvane_test::STDOUT_CLOSED_PIPE, {"--require-pass"}, 1, ""},
  };
  TempDir clean_dir;
  write_file(clean_dir / "o", observed);
  // The reference run, with standard output working as usual. It uses the same file names as the
  // cases below, because those names are written into the table and would make the files differ.
  const auto clean = run_compare(clean_dir, {"o", "o", "--csv", "t.csv", "--html", "p.html"});
  ASSERT_EQ(clean.status, 0) << clean.err;
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / "o", observed);
    tolvane_test::RunOptions options;
    options.stdout_mode = c.mode;
    options.args = {"o", "o", "--csv", "t.csv", "--html", "p.html"};
    options.args.insert(options.args.end(), c.options.begin(), c.options.end());
    // Calls the general runner directly, since the mode of standard output is passed through its
    // options.
    const tolvane_test::RunResult run =
        tolvane_test::run_program(TOLVANE_COMPARE_BINARY, dir.path.string(), "", options);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    // Checked for status 2 as well: losing the report on standard output must not cost the user
    // the table or the page.
    EXPECT_EQ(tolvane_test::read_file(dir / "t.csv"), tolvane_test::read_file(clean_dir / "t.csv"));
    EXPECT_EQ(tolvane_test::read_file(dir / "p.html"),
              tolvane_test::read_file(clean_dir / "p.html"));
  }
}

// A comparison that fails writes no table, no page and no JSON: only the
// message says what became of it.
TEST(CompareProgram, AFailedComparisonWritesOnlyItsError) {
  const std::string good = HEADER + station_line("S") + record(0, "1.0");
  TempDir dir;
  write_file(dir / "o", good);
  write_file(dir / "t.csv", "the table before");
  // The first pair, o with o, can be compared; the second fails on its missing model file. Results
  // of the first must therefore be held back until every pair has been read.
  const auto run =
      run_compare(dir, {"--json", "--csv", "t.csv", "--html", "p.html", "o", "o", "o", "missing"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tolvane-compare: missing: cannot open: No such file or directory\n");
  EXPECT_EQ(run.out, "");
  // The old table is still there, so the file is not opened for writing, which would empty it,
  // before the comparisons have succeeded.
  EXPECT_EQ(tolvane_test::read_file(dir / "t.csv"), "the table before");
  EXPECT_FALSE(tolvane_test::file_exists(dir / "p.html"));
}

}  // namespace
}  // namespace tolvane::compare_test

namespace tolvane::compare_test {
namespace {

// Unpaired stations one a line, quoted where a blank would make one read
// as two.
TEST(CompareProgram, UnpairedStationsOneALine) {
  TempDir dir;
  // SAV 02 has the same default place as S, yet stays unpaired: without `--match-within` nearness
  // does not count.
  write_file(dir / "o", HEADER + station_line("S") + record(0, "1.0") + station_line("SAV 02") +
                            record(0, "1.0") + station_line("OBS2", 35, -75) + record(0, "1.0"));
  write_file(dir / "m", HEADER + station_line("S") + record(0, "1.0") + station_line("M 1", 40) +
                            record(0, "1.0"));
  const auto run = run_compare(dir, {"o", "m"});
  // Unpaired stations are reported but are no error as long as some station is paired.
  EXPECT_EQ(run.status, 0) << run.err;
  // Takes everything from the first "unpaired" to the end, so the two lists must also be the last
  // thing printed. If the word is absent, `substr` throws and the test fails.
  EXPECT_EQ(run.out.substr(run.out.find("unpaired")),
            "unpaired observed stations (2):\n"
            "  'SAV 02'\n"
            "  OBS2\n"
            "unpaired model stations (1):\n"
            "  'M 1'\n");
}

}  // namespace
}  // namespace tolvane::compare_test
