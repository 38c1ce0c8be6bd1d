// Files as other writers make them: headers in other time zones, units and
// datums, fill values for dry or missing values, records newest first or
// repeated, lines that cannot be read, and comparisons in which nothing
// pairs.
#include <algorithm>

#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

using nlohmann::json;

std::string header(const std::string& label, const std::string& third_line) {
  return "% IMEDS generic format - Water Level\n% year month day hour min sec " + label + "\n" +
         third_line + "\n";
}

// What one run left behind. `comparison` stays a null value when the run printed nothing on
// standard output, so a test has to be sure that JSON was written before it looks up a key in it.
struct Outcome {
  tolvane_test::RunResult run;
  json comparison;  // when the program wrote its JSON
};

// Runs the program once in a directory of its own and returns the first comparison of its JSON.
// The file names are fixed because the expected messages and notes quote them. `offsets` is the
// content of offsets.csv and only creates that file: the caller must also name it in `options`,
// after --datum-offsets, for the program to use it.
Outcome compare_with(const std::string& observed, const std::string& model,
                     std::vector<std::string> options = {},
                     const std::string& offsets = std::string()) {
  TempDir dir;
  write_file(dir / "observed.IMEDS", observed);
  write_file(dir / "model.IMEDS", model);
  if (!offsets.empty()) write_file(dir / "offsets.csv", offsets);
  std::vector<std::string> args = {"--json", "observed.IMEDS", "model.IMEDS"};
  args.insert(args.end(), options.begin(), options.end());
  Outcome outcome{run_compare(dir, args), json()};
  // Parsing an empty text would throw, so a run without output skips this. The exit status cannot
  // decide it: a run in which nothing pairs ends with 2 and still prints its JSON.
  if (!outcome.run.out.empty()) outcome.comparison = json::parse(outcome.run.out)["comparisons"][0];
  return outcome;
}

// One station "A", one record at each minute given.
std::string series(const std::string& head, const std::vector<std::pair<int, const char*>>& at) {
  // Records are written in the order given, unsorted and with repeats kept, so the caller decides
  // the order within the file. Minutes count from 2024-09-26T00:00:00 and may be negative: -60 is
  // an hour before it.
  std::string out = head + station_line("A");
  for (const auto& [minute, value] : at) out += record(minute, value);
  return out;
}

// Each row is one run. A row with status 0 yields a single pair, so its bias is one model value
// minus one observed value and shows directly what was converted. A row with status 2 is refused
// and is judged by its status and message alone.
TEST(CompareRealFiles, TimeZonesUnitsAndDatums) {
  const std::string utc_m = header("watlev (m)", "NOAA UTC MSL");
  struct Case {
    const char* name;
    std::string observed;
    std::string model;
    std::vector<std::string> options;
    // Content of offsets.csv. Empty means that no file is written, and the checks at the end also
    // take it to mean that no offset was applied.
    std::string offsets;
    int status;
    std::string err;             // the whole of standard error
    double bias;                 // of the one pair, with status 0
    std::vector<std::string> notes;
    json observed_header;        // with status 0
    json unit;
  };
  const json utc_m_says = {{"site", "NOAA"}, {"time_zone", "UTC"}, {"datum", "MSL"}, {"unit", "m"}};
  // The value 9.0 in the zone rows is a decoy at the time that would match if the zone were
  // ignored. With the model in UTC-05:00, its minute 0 becomes minute 300 UTC and pairs with the
  // observed 1.0, bias 0.25; read as UTC, the 9.0 at minute 300 would pair instead, bias 8.
  const std::vector<Case> cases = {
      {"a file in CST: 00:00 there is 06:00 UTC",
       series(header("watlev (m)", "NOAA CST MSL"), {{0, "1.0"}}),
       series(utc_m, {{0, "9.0"}, {360, "1.5"}}),
       {}, "", 0, "", 0.5,
       {"times of observed.IMEDS converted to UTC from CST (-06:00)"},
       {{"site", "NOAA"}, {"time_zone", "CST"}, {"datum", "MSL"}, {"unit", "m"}}, "m"},
      {"a model in UTC-05:00",
       series(utc_m, {{300, "1.0"}}),
       series(header("watlev (m)", "NOAA UTC-05:00 MSL"), {{0, "1.25"}, {300, "9.0"}}),
       {}, "", 0, "", 0.25,
       {"times of model.IMEDS converted to UTC from UTC-05:00 (-05:00)"}, utc_m_says, "m"},
      {"a zone of no known offset",
       series(header("watlev (m)", "NOAA LST MSL"), {{0, "1.0"}}), series(utc_m, {{0, "1.0"}}),
       {}, "", 2,
       "tolvane-compare: observed.IMEDS: line 3: time zone 'LST' has no known offset from UTC; "
       "times can be compared only in a known zone\n", 0, {}, nullptr, nullptr},
      {"no zone at all",
       series(utc_m, {{0, "1.0"}}), series(header("watlev (m)", "NOAA"), {{0, "1.0"}}),
       {}, "", 2,
       "tolvane-compare: model.IMEDS: line 3: no time zone is given; times can be compared only "
       "in a known zone\n", 0, {}, nullptr, nullptr},
      // 10 ft is 3.048 m exactly, to the nearest double.
      {"a model in feet", series(utc_m, {{0, "3.0"}}),
       series(header("watlev(ft)", "NOAA UTC MSL"), {{0, "10.0000"}}), {}, "", 0, "",
       3.048 - 3.0, {"model values converted from ft to m"}, utc_m_says, "m"},
      // 0.3048 m is 1 ft exactly: the figures are in the observed file's unit.
      {"observations in feet", series(header("watlev(ft)", "NOAA UTC MSL"), {{0, "1.0"}}),
       series(utc_m, {{0, "0.3048"}}), {}, "", 0, "", 0.0,
       {"model values converted from m to ft"},
       {{"site", "NOAA"}, {"time_zone", "UTC"}, {"datum", "MSL"}, {"unit", "ft"}}, "ft"},
      {"the unit as a fourth word of the third line",
       series(header("watlev", "NOAA UTC MSL cm"), {{0, "100"}}),
       series(utc_m, {{0, "1.5"}}), {}, "", 0, "", 50.0,
       {"model values converted from m to cm"},
       {{"site", "NOAA"}, {"time_zone", "UTC"}, {"datum", "MSL"}, {"unit", "cm"}}, "cm"},
      {"units that do not convert", series(utc_m, {{0, "1.0"}}),
       series(header("watlev (knots)", "NOAA UTC MSL"), {{0, "1.0"}}), {}, "", 2,
       "tolvane-compare: observed.IMEDS is in 'm', model.IMEDS in 'knots': values in these units "
       "cannot be converted to one another\n", 0, {}, nullptr, nullptr},
      {"no unit named: taken as it is", series(header("watlev", "NOAA UTC MSL"), {{0, "1.0"}}),
       series(utc_m, {{0, "1.5"}}), {}, "", 0, "", 0.5, {},
       {{"site", "NOAA"}, {"time_zone", "UTC"}, {"datum", "MSL"}, {"unit", nullptr}}, nullptr},
      {"datums alike without regard to case", series(header("watlev (m)", "NOAA UTC msl"), {{0, "1.0"}}),
       series(utc_m, {{0, "1.5"}}), {}, "", 0, "", 0.5, {},
       {{"site", "NOAA"}, {"time_zone", "UTC"}, {"datum", "msl"}, {"unit", "m"}}, "m"},
      {"different datums", series(header("watlev (m)", "NOAA UTC MLLW"), {{0, "2.605"}}),
       series(utc_m, {{0, "0.878"}}), {}, "", 2,
       "tolvane-compare: observed.IMEDS is on datum 'MLLW', model.IMEDS on 'MSL': give the "
       "offsets between them (--datum-offsets FILE) or compare them as they are "
       "(--allow-datum-mismatch)\n", 0, {}, nullptr, nullptr},
      {"different datums allowed", series(header("watlev (m)", "NOAA UTC MLLW"), {{0, "2.5"}}),
       series(utc_m, {{0, "0.75"}}), {"--allow-datum-mismatch"}, "", 0, "", -1.75,
       {"datums differ (observed MLLW, model MSL): compared as they are"},
       {{"site", "NOAA"}, {"time_zone", "UTC"}, {"datum", "MLLW"}, {"unit", "m"}}, "m"},
      {"different datums with offsets", series(header("watlev (m)", "NOAA UTC MLLW"), {{0, "2.5"}}),
       series(utc_m, {{0, "0.75"}}), {"--datum-offsets", "offsets.csv"},
       "identifier,offset\nB,9\nA,1.5\n*,-3\n", 0, "", -0.25,
       {"datums differ (observed MLLW, model MSL): the offsets given added to the model's values"},
       {{"site", "NOAA"}, {"time_zone", "UTC"}, {"datum", "MLLW"}, {"unit", "m"}}, "m"},
  };
  for (const Case& c : cases) {
    const Outcome got = compare_with(c.observed, c.model, c.options, c.offsets);
    EXPECT_EQ(got.run.status, c.status) << c.name << ": " << got.run.err;
    EXPECT_EQ(got.run.err, c.err) << c.name;
    // The refused rows hold null for the header and unit, as placeholders that are not compared.
    if (c.status != 0) continue;
    const json& station = got.comparison["stations"][0];
    EXPECT_EQ(station["n"], 1) << c.name;
    EXPECT_DOUBLE_EQ(station["bias"].get<double>(), c.bias) << c.name;
    // The list must match as a whole, so a row without notes also asserts that none were added,
    // for example when the unit is not named.
    EXPECT_EQ(got.comparison["notes"], json(c.notes)) << c.name;
    EXPECT_EQ(got.comparison["observed_header"], c.observed_header) << c.name;
    // The unit is that of the observed file, and the bias is in it too: 100 cm observed against
    // 1.5 m gives 150 - 100 = 50.
    EXPECT_EQ(got.comparison["unit"], c.unit) << c.name;
    EXPECT_EQ(got.comparison["datum_offsets_applied"], !c.offsets.empty()) << c.name;
    // The offsets file lists B, A and '*'. Station A must take its own 1.5 and not the -3 of '*':
    // 0.75 + 1.5 - 2.5 = -0.25, the bias of that row.
    EXPECT_EQ(station["datum_offset"], c.offsets.empty() ? json(nullptr) : json(1.5)) << c.name;
  }
}

// Both sides are the same file, so the offsets file is the one thing that can be refused. It is
// checked even though the datums agree and no offset is needed.
TEST(CompareRealFiles, DatumOffsetsFileProblems) {
  const std::string file = series(HEADER, {{0, "1.0"}});
  // Lines count from 1, and the first may already be data: the heading "identifier,offset" used in
  // the test above is optional. '*' follows the same rule against repeats as a station's
  // identifier.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A;1\n", "line 1: not 'identifier,offset'"},
      {"A,1\nB,x\n", "line 2: 'x' is not a number"},
      {"A,1\n,2\n", "line 2: no identifier"},
      {"*,1\nA,1\n*,2\n", "line 3: '*' is given twice"},
      {"A,1\nA,2\n", "line 2: 'A' is given twice"},
  };
  for (const auto& [offsets, problem] : cases) {
    const Outcome got = compare_with(file, file, {"--datum-offsets", "offsets.csv"}, offsets);
    EXPECT_EQ(got.run.status, 2) << offsets;
    // These problems end with the pointer to --help, which the refusals over zones, units and
    // datums do not have.
    EXPECT_EQ(got.run.err, "tolvane-compare: --datum-offsets offsets.csv: " + problem +
                               "\nTry 'tolvane-compare --help'.\n");
  }
}

// A dry station written as -99999 on both sides, and values the user names.
TEST(CompareRealFiles, FillValuesNeverPair) {
  // Read the two series as columns by minute. At 6 only the observed value is -99999, at 12 only
  // the model's, and the 1e30 at 24 is a fill value by default as well.
  const std::string observed =
      series(HEADER, {{0, "1.0"}, {6, "-99999.0"}, {12, "1.25"}, {18, "0"}, {24, "1e30"}});
  const std::string model =
      series(HEADER, {{0, "1.5"}, {6, "1.5"}, {12, "-99999"}, {18, "0.5"}, {24, "1.5"}});
  struct Case {
    std::vector<std::string> options;
    int n;
    int n_observed;
    int fill_observed;
    int fill_model;
    double bias;
  };
  // --fill-values adds to the default values: with 0 named, -99999 and 1e30 still count, which
  // makes 3 observed fills and leaves only minute 0 to pair. --fill-values-only replaces them, so
  // -99999 enters the errors: 0.5, 100000.5, -100000.25 and 0.5 add up to 1.25, a bias of 0.3125.
  const std::vector<Case> cases = {
      // 0 and 18 min pair; 12 min finds the model's fill value, not a line through it.
      {{}, 2, 3, 2, 1, (0.5 + 0.5) / 2},
      {{"--fill-values", "0"}, 1, 2, 3, 1, 0.5},
      // Only 1e30: -99999 is a value again on both sides.
      {{"--fill-values-only", "1e30"}, 4, 4, 1, 0, (0.5 + 100000.5 - 100000.25 + 0.5) / 4},
  };
  for (const Case& c : cases) {
    const Outcome got = compare_with(observed, model, c.options);
    ASSERT_EQ(got.run.status, 0) << got.run.err;
    const json& s = got.comparison["stations"][0];
    EXPECT_EQ(s["n"], c.n) << c.options.size();
    // Counts the observed values that are not fill values, paired or not: by default 1.0, 1.25 and
    // 0, though the 1.25 finds no partner.
    EXPECT_EQ(s["n_observed"], c.n_observed) << c.options.size();
    EXPECT_EQ(s["fill_observed"], c.fill_observed) << c.options.size();
    EXPECT_EQ(s["fill_model"], c.fill_model) << c.options.size();
    EXPECT_DOUBLE_EQ(s["bias"].get<double>(), c.bias) << c.options.size();
  }
  const Outcome both = compare_with(observed, model, {"--fill-values", "1", "--fill-values-only", "2"});
  EXPECT_EQ(both.run.status, 2);
  EXPECT_EQ(both.run.err,
            "tolvane-compare: --fill-values and --fill-values-only cannot be given together\n"
            "Try 'tolvane-compare --help'.\n");
}

// The same records in any order give the same figures; of records at one
// time the first in the file is used.
TEST(CompareRealFiles, NoResultDependsOnRecordOrder) {
  // Errors -1 at 30 to 60 min: a negative outlier run of 30 min plus a step.
  std::vector<std::pair<int, const char*>> observed_records, model_records;
  // This gives 21 records, index i at minute 6 * i. The six from 30 to 60 are the outliers, and
  // six steps of 6 min make the 36 min expected below, in seconds.
  for (int m = 0; m <= 120; m += 6) {
    observed_records.emplace_back(m, "1.0");
    model_records.emplace_back(m, m >= 30 && m <= 60 ? "0.0" : "1.0");
  }
  const std::vector<std::string> options = {"--tolerance", "0.4", "--max-duration", "0.5"};
  const Outcome in_order = compare_with(series(HEADER, observed_records), series(HEADER, model_records), options);
  ASSERT_EQ(in_order.run.status, 0) << in_order.run.err;
  const json& expected = in_order.comparison["stations"][0];
  EXPECT_EQ(expected["mdno"], 36 * 60);
  EXPECT_EQ(expected["pass"], false);

  auto newest_first = observed_records;
  std::reverse(newest_first.begin(), newest_first.end());
  auto shuffled = model_records;
  // Each record moves together with its time, so the data stay the same. Index 2 is minute 12, a
  // good value, and index 9 is minute 54, an outlier: a run counted in file order would be broken
  // up. The second swap exchanges the first and last records.
  std::swap(shuffled[2], shuffled[9]);
  std::swap(shuffled[0], shuffled[20]);
  for (const auto& [o, m] : {std::pair{newest_first, model_records},
                             std::pair{observed_records, shuffled},
                             std::pair{newest_first, shuffled}}) {
    const Outcome got = compare_with(series(HEADER, o), series(HEADER, m), options);
    ASSERT_EQ(got.run.status, 0) << got.run.err;
    // Compares the whole station object, so a new field that depends on record order would fail
    // here too.
    EXPECT_EQ(got.comparison["stations"][0], expected);
    EXPECT_EQ(got.comparison["all"], in_order.comparison["all"]);
  }

  // Repeated times: the observed 2.0 and the model's 5.0 come later in their files.
  const Outcome repeated = compare_with(
      series(HEADER, {{6, "1.0"}, {0, "1.0"}, {6, "2.0"}, {0, "2.0"}}),
      series(HEADER, {{0, "1.5"}, {6, "1.5"}, {6, "5.0"}}));
  // The observed file also has minute 6 before minute 0, so the first record at a time must still
  // win once times are put in order. The errors are then 1.5 - 1.0 twice, bias 0.5; with the last
  // records it would be (-0.5 + 3.0) / 2 = 1.25.
  ASSERT_EQ(repeated.run.status, 0) << repeated.run.err;
  const json& s = repeated.comparison["stations"][0];
  EXPECT_EQ(s["n"], 2);
  EXPECT_DOUBLE_EQ(s["bias"].get<double>(), 0.5);
  EXPECT_EQ(s["duplicate_times"], json({{"observed", 2}, {"model", 1}}));
}

TEST(CompareRealFiles, LinesNotReadAreCounted) {
  // Fractional seconds and an hour of 24: lines no reader takes.
  const std::string observed = HEADER + station_line("A") + record(0, "1.0") +
                               "  2024     9    26     0     6   0.5        1.0000\r\n" +
                               "  2024     9    26    24     0     0        1.0000\r\n" +
                               record(12, "1.0");
  const std::string model = series(HEADER, {{0, "1.5"}, {12, "1.5"}});
  const Outcome got = compare_with(observed, model);
  ASSERT_EQ(got.run.status, 0) << got.run.err;
  EXPECT_EQ(got.comparison["unreadable_lines"],
            json({{"observed", {{"count", 2}, {"first_line", 6}}},
                  {"model", {{"count", 0}, {"first_line", nullptr}}}}));
  TempDir dir;
  write_file(dir / "observed.IMEDS", observed);
  write_file(dir / "model.IMEDS", model);
  const tolvane_test::RunResult text = run_compare(dir, {"observed.IMEDS", "model.IMEDS"});
  const std::string note = "observed.IMEDS: 2 lines not read, the first line 6\n";
  // Without this check a shorter output would make the subtraction below wrap around, and substr
  // would throw.
  ASSERT_GE(text.out.size(), note.size());
  EXPECT_EQ(text.out.substr(text.out.size() - note.size()), note);
}

TEST(CompareRealFiles, NothingPairedIsStatusTwoWithTheReason) {
  const std::string observed = series(HEADER, {{0, "1.0"}, {6, "1.0"}});
  const std::string prefix = "tolvane-compare: observed.IMEDS, model.IMEDS: ";
  // Each row holds a name, the observed file, the model file and the reason. In the row on records
  // too far apart, the observations at 0 and 6 min lie between model records at -60 and 60, a gap
  // of 120 min; the close pair at 60 and 61 surrounds no observation.
  const std::vector<std::tuple<const char*, std::string, std::string, std::string>> cases = {
      {"a model of stations without records", observed, HEADER + station_line("A"),
       "no observation paired: the model holds no records"},
      {"times that do not overlap", observed, series(HEADER, {{600, "1.0"}, {606, "1.0"}}),
       "no observation paired: the times do not overlap: observed 2024-09-26T00:00:00 to "
       "2024-09-26T00:06:00, model 2024-09-26T10:00:00 to 2024-09-26T10:06:00"},
      {"every observed value a fill value", series(HEADER, {{0, "-99999"}, {6, "-99999"}}),
       series(HEADER, {{0, "1.0"}}), "no observation paired: every observed value is a fill value"},
      {"every model value a fill value", observed, series(HEADER, {{0, "-9999"}, {6, "NaN"}}),
       "no observation paired: every model value is a fill value or not a number"},
      {"model records too far apart", observed, series(HEADER, {{-60, "1.0"}, {60, "1.0"}, {61, "1.0"}}),
       "no observation paired: no observation has a model value at its time or between two "
       "model records close enough to interpolate (--max-gap)"},
      {"no identifier in common", observed, HEADER + station_line("B") + record(0, "1.0"),
       "no station paired (identifiers differ)"},
  };
  for (const auto& [name, obs, mod, reason] : cases) {
    const Outcome got = compare_with(obs, mod);
    EXPECT_EQ(got.run.status, 2) << name;
    EXPECT_EQ(got.run.err, prefix + reason + "\n") << name;
    EXPECT_EQ(got.comparison["all"]["n"], 0) << name;  // the reports are still written
  }
}

}  // namespace
}  // namespace tolvane::compare_test
