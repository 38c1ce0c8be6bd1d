// tolvane-tides as its users run it: the JSON document against the
// reference's, fill values, the predicted tide and the residual as IMEDS
// files, constants read back, and what bad files and options give.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "tides/reference_series.h"
#include "tides/tides.h"

namespace tolvane::tides {
namespace {

using nlohmann::json;
using tolvane_test::RunOptions;
using tolvane_test::RunResult;
using tolvane_test::TempDir;

// These are the three header lines that open an IMEDS file; a test appends a station line (name,
// latitude, longitude) and then its records. The "watlev (m)" in the second line comes back as the
// label in the reports, and the second word of the third line is the time zone.
const std::string HEADER =
    "% IMEDS generic format - Water Level\n% year month day hour min sec watlev (m)\n"
    "NOAA UTC MSL\n";

// A reference series as an IMEDS file, its values as written there and
// missing ones as `missing`.
std::string imeds_of(const char* series, const std::string& missing) {
  // The reference file mixes "#" lines that carry the station's identity with lines of a time and
  // a value, so the loop collects the two apart and the result is put together at the end.
  std::ifstream in(testing::reference_path(series));
  std::string line, body, identifier, latitude, longitude;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    // A "#" line whose second word is none of the three names below is skipped as a plain remark.
    if (first == "#") {
      if (second == "identifier") identifier = third;
      if (second == "latitude") latitude = third;
      if (second == "longitude") longitude = third;
      continue;
    }
    int y, mo, d, h, mi, s;
    // The time is split into integers and written again with spaces, so leading zeros go:
    // "2010-01-01T06:00:00" becomes "2010 1 1 6 0 0".
    std::sscanf(first.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    // The value is copied as text, never through a double, so the program under test reads the
    // digits the reference was computed from. The word NaN alone is swapped for `missing`.
    body += std::to_string(y) + " " + std::to_string(mo) + " " + std::to_string(d) + " " +
            std::to_string(h) + " " + std::to_string(mi) + " " + std::to_string(s) + " " +
            (second == "NaN" ? missing : second) + "\n";
  }
  // Four lines come before the first record: three of HEADER and the station line. imeds_in_zone
  // and write_fort61_and_imeds count on that number when they skip or copy the head.
  return HEADER + identifier + " " + latitude + " " + longitude + "\n" + body;
}

// The program runs with the temporary directory as its base, so the tests pass bare file names and
// expect those same bare names in messages and in the document's "path".
RunResult run(const TempDir& dir, std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  return tolvane_test::run_program(TOLVANE_TIDES_BINARY, dir.path.string(), "", options);
}

// The difference may be as large as the greater of the two tolerances, so the absolute one takes
// over for small figures. With 1e-6 and 1e-9, an expected 0.5 allows 5e-7, while an expected 1e-4
// allows 1e-9 and not 1e-10. A tolerance of 0 leaves the other one to decide. Where the reference
// has null, null is required.
void expect_within(const json& got, const json& expected, double relative, double absolute,
                   const std::string& what) {
  if (expected.is_null()) {
    EXPECT_TRUE(got.is_null()) << what;
    return;
  }
  // A failed ASSERT leaves this helper alone, so the caller still goes on to compare its next
  // figure.
  ASSERT_TRUE(got.is_number()) << what;
  const double e = expected.get<double>();
  EXPECT_LE(std::fabs(got.get<double>() - e), std::max(absolute, relative * std::fabs(e)))
      << what << ": " << got << " against " << e;
}

// The document's shape key by key, and its numbers at the reference's
// tolerances.
void expect_reference_document(const json& got, const json& expected) {
  // The top level must hold "analyses" and nothing else, with a single entry.
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got["analyses"].size(), 1u);
  const json& a = got["analyses"][0];
  EXPECT_EQ(a["path"], expected["analyses"][0]["path"]);
  EXPECT_EQ(a["label"], expected["analyses"][0]["label"]);
  // The first station is the one compared, so a caller with more stations checks the others itself
  // and removes them first, as the fort.61 test does.
  const json& s = a["stations"][0];
  const json& e = expected["analyses"][0]["stations"][0];
  // nlohmann::json keeps object keys sorted by name, so these lists show a key added, dropped or
  // renamed, but not the order in which the program printed them.
  std::vector<std::string> keys, expected_keys;
  for (const auto& item : s.items()) keys.push_back(item.key());
  for (const auto& item : e.items()) expected_keys.push_back(item.key());
  EXPECT_EQ(keys, expected_keys);
  // These come straight from the input, without fitting, so they must be equal and get no
  // tolerance.
  for (const char* exact : {"identifier", "latitude", "longitude", "n", "first", "last"}) {
    EXPECT_EQ(s[exact], e[exact]) << exact;
  }
  // The trend and the residual's deviation may be close to zero, where a relative tolerance alone
  // would shrink to nothing; the absolute 1e-12 keeps those comparisons possible. Explained
  // variance is held to an absolute 1e-7 whatever its size.
  expect_within(s["mean"], e["mean"], 1e-9, 0, "mean");
  expect_within(s["trend"], e["trend"], 1e-9, 1e-12, "trend");
  expect_within(s["residual_std"], e["residual_std"], 1e-6, 1e-12, "residual_std");
  expect_within(s["explained_variance"], e["explained_variance"], 0, 1e-7, "explained_variance");
  ASSERT_EQ(s["constituents"].size(), e["constituents"].size());
  // Constituents are matched by name because the two lists need not be in the same order; the
  // sizes were compared just before.
  std::map<std::string, json> by_name;
  for (const json& c : e["constituents"]) by_name[c["name"].get<std::string>()] = c;
  for (const json& c : s["constituents"]) {
    const std::string name = c["name"].get<std::string>();
    ASSERT_EQ(by_name.count(name), 1u) << name;
    const json& r = by_name[name];
    const double amplitude = r["amplitude"].get<double>();
    expect_within(c["frequency"], r["frequency"], 1e-12, 0, name + " frequency");
    expect_within(c["amplitude"], r["amplitude"], 1e-6, 1e-9, name + " amplitude");
    // Phases are angles, so the difference is wrapped into -180 to 180: 359.99995 against 0.00001
    // counts as 0.00006 degrees, not 359.99994. The limit widens for small constituents, because
    // an error of 1e-9 in amplitude turns the phase by up to about 1e-9 / amplitude radians. At
    // amplitude 1e-5 that allows 0.0057 degrees; above about 5.7e-4 the fixed 1e-4 applies.
    EXPECT_LE(std::fabs(std::remainder(c["phase"].get<double>() - r["phase"].get<double>(), 360)),
              std::max(1e-4, 1e-9 / amplitude * 180 / M_PI))
        << name;
    expect_within(c["amplitude_ci"], r["amplitude_ci"], 1e-3, 1e-9, name + " amplitude_ci");
    // The interval of the phase and the signal-to-noise ratio also grow uncertain as the amplitude
    // falls. Below an amplitude of 2e-6 the second term exceeds 1e-3 and becomes the relative
    // tolerance; at 1e-6 it is 2e-3.
    expect_within(c["phase_ci"], r["phase_ci"], std::max(1e-3, 2e-9 / amplitude), 0, name);
    expect_within(c["snr"], r["snr"], std::max(1e-3, 2e-9 / amplitude), 0, name + " snr");
  }
}

TEST(TidesProgram, JsonIsTheReferenceDocument) {
  struct Case {
    const char* series;
    const char* result;
    std::vector<std::string> options;
  };
  // gaps_fill's missing records as the usual fill value: their times count.
  const Case cases[] = {
      {"HNL2010.txt", "HNL2010_list5.json", {"--constituents", "M2,S2,N2,K1,O1"}},
      {"gaps_fill.txt", "gaps_fill.json", {}},
      {"HNL2010.txt", "HNL2010_nonodal_notrend.json", {"--no-nodal", "--no-trend"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    TempDir dir;
    // The file keeps the reference series' name although its text is now IMEDS, because the
    // document's "path" is compared with the reference's.
    tolvane_test::write_file((dir.path / c.series).string(), imeds_of(c.series, "-99999"));
    std::vector<std::string> args = c.options;
    args.push_back("--json");
    args.push_back(c.series);
    const RunResult r = run(dir, args);
    // Standard error is checked first and without stopping the test, so a failed run shows its
    // message before the status ends the case.
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.status, 0);
    expect_reference_document(json::parse(r.out), testing::read_reference_json(c.result));
  }
}

// A reference series as an IMEDS file whose third line is `third`, its
// times written `offset` seconds from UTC (local = UTC + offset).
std::string imeds_in_zone(const char* series, const std::string& third, std::int64_t offset) {
  std::istringstream lines(imeds_of(series, "-99999"));
  std::string line, text;
  // The first four lines are the head; index 2 is the third header line, the one that names the
  // zone, and it is replaced whole. The station line at index 3 is kept.
  for (int k = 0; k < 4 && std::getline(lines, line); ++k) text += (k == 2 ? third : line) + "\n";
  while (std::getline(lines, line)) {
    std::tm t{};
    double value = 0;
    std::sscanf(line.c_str(), "%d %d %d %d %d %d %lf", &t.tm_year, &t.tm_mon, &t.tm_mday,
                &t.tm_hour, &t.tm_min, &t.tm_sec, &value);
    // std::tm counts years from 1900 and months from 0, so the numbers read from the text are
    // shifted before timegm and shifted back when printed.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // timegm reads the fields as UTC, so the result does not depend on the zone of the machine
    // running the test. Going through seconds also carries over days and years: 2010 1 1 0 0 0
    // with an offset of -21600 becomes 2009 12 31 18 0 0.
    const std::time_t local = timegm(&t) + offset;
    std::tm l{};
    gmtime_r(&local, &l);
    char date[64];
    std::snprintf(date, sizeof date, "%d %d %d %d %d %d ", l.tm_year + 1900, l.tm_mon + 1,
                  l.tm_mday, l.tm_hour, l.tm_min, l.tm_sec);
    // The value is the text after the last blank, taken over unchanged, so the files differ in
    // their times and third line but not in their data.
    text += date + line.substr(line.rfind(' ') + 1) + "\n";
  }
  return text;
}

// The header's zone as every reader takes it: a known zone's times are
// converted to UTC, so the constants (phases at Greenwich) are those of the
// same series written in UTC; a file in no known zone is refused.
TEST(TidesProgram, TimesAreReadInTheHeadersZone) {
  // An empty `err` marks a zone that must be accepted; any other text is the whole of standard
  // error for a refused file.
  struct Case {
    std::string third;
    std::int64_t offset;
    std::string err;
  };
  const std::string refused = "tolvane-tides: z.IMEDS: line 3: ";
  // Offsets are local time minus UTC, in seconds: CST is -21600 and UTC+05:30 is 19800. The
  // lower-case "cdt" shows that a zone's name is matched without regard to case, and the bare
  // "NOAA" has no second word to be a zone.
  const Case cases[] = {
      {"NOAA UTC MSL", 0, ""},
      {"NOAA GMT+00:00 MSL", 0, ""},
      {"NOAA CST MSL", -6 * 3600, ""},
      {"NOAA cdt MSL", -5 * 3600, ""},
      {"NOAA UTC+05:30 MSL", 5 * 3600 + 1800, ""},
      {"NOAA XYZ MSL", 0,
       refused + "time zone 'XYZ' has no known offset from UTC; times can be analysed only in a "
                 "known zone\n"},
      {"NOAA", 0,
       refused + "no time zone is given; times can be analysed only in a known zone\n"},
  };
  const std::vector<std::string> options = {"--json", "--constituents", "M2,S2,N2,K1,O1"};
  TempDir dir;
  tolvane_test::write_file((dir.path / "utc.IMEDS").string(), imeds_of("HNL2010.txt", "-99999"));
  std::vector<std::string> args = options;
  args.push_back("utc.IMEDS");
  const RunResult in_utc = run(dir, args);
  ASSERT_EQ(in_utc.status, 0) << in_utc.err;
  const json utc_stations = json::parse(in_utc.out)["analyses"][0]["stations"];
  // This guards the comparisons below: with no constituents in the UTC run, equal station lists
  // would prove nothing.
  ASSERT_EQ(utc_stations[0]["constituents"].size(), 5u);
  // The file name is the last argument, so replacing it keeps the options the same for the UTC run
  // and each zone.
  args.back() = "z.IMEDS";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third);
    tolvane_test::write_file((dir.path / "z.IMEDS").string(),
                             imeds_in_zone("HNL2010.txt", c.third, c.offset));
    const RunResult r = run(dir, args);
    EXPECT_EQ(r.err, c.err);
    if (!c.err.empty()) {
      EXPECT_EQ(r.status, 2);
      // A refused file still yields a complete JSON document, with an empty list, so a reader of
      // standard output can parse it whatever the status.
      EXPECT_EQ(r.out, "{\n \"analyses\": []\n}\n");
      continue;
    }
    ASSERT_EQ(r.status, 0);
    // Equality is exact, "first" and "last" included. Times are whole seconds, so the conversion
    // to UTC loses nothing and the analysis starts from identical numbers.
    EXPECT_EQ(json::parse(r.out)["analyses"][0]["stations"], utc_stations);
  }
}

// The ASSERT returns from this function, not from its caller; a failed call is recorded with the
// library's text and the caller carries on.
void check_nc(int status) { ASSERT_EQ(status, NC_NOERR) << nc_strerror(status); }

// A reference series as a model's station NetCDF file: one station, zeta in
// metres by (time, station), seconds since the first record, missing values
// as the variable's _FillValue.
void write_netcdf_of(const std::string& path, const char* series, int format) {
  const testing::ReferenceSeries s = testing::read_reference_series(series);
  int id = 0, time_dim = 0, station_dim = 0, name_dim = 0;
  check_nc(nc_create(path.c_str(), format, &id));
  // Time is the unlimited dimension, with length 0 until records are written; the two writes at
  // the end of this function depend on that.
  check_nc(nc_def_dim(id, "time", NC_UNLIMITED, &time_dim));
  check_nc(nc_def_dim(id, "station", 1, &station_dim));
  check_nc(nc_def_dim(id, "namelen", 10, &name_dim));
  int time = 0, name = 0, x = 0, y = 0, zeta = 0;
  check_nc(nc_def_var(id, "time", NC_DOUBLE, 1, &time_dim, &time));
  // time_text gives "YYYY-MM-DDTHH:MM:SS". Taking ten characters and then those from 11 on drops
  // the T, which gives "seconds since YYYY-MM-DD HH:MM:SS".
  const std::string base = imeds::time_text(s.times.front());
  const std::string units = "seconds since " + base.substr(0, 10) + " " + base.substr(11);
  check_nc(nc_put_att_text(id, time, "units", units.size(), units.c_str()));
  // A station's name is a row of ten characters, not a string, hence the second dimension.
  const int name_dims[2] = {station_dim, name_dim};
  check_nc(nc_def_var(id, "station_name", NC_CHAR, 2, name_dims, &name));
  check_nc(nc_def_var(id, "x", NC_DOUBLE, 1, &station_dim, &x));
  check_nc(nc_def_var(id, "y", NC_DOUBLE, 1, &station_dim, &y));
  const int zeta_dims[2] = {time_dim, station_dim};
  check_nc(nc_def_var(id, "zeta", NC_DOUBLE, 2, zeta_dims, &zeta));
  const double fill = -12345;  // none of the usual fill values: the file's own
  // _FillValue must have the variable's own type and be set before data are written, so it is
  // defined here along with the other attributes.
  check_nc(nc_put_att_double(id, zeta, "_FillValue", NC_DOUBLE, 1, &fill));
  check_nc(nc_put_att_text(id, zeta, "units", 1, "m"));
  // A classic file takes no data while it is in define mode, so all dimensions, variables and
  // attributes must be defined before this call.
  check_nc(nc_enddef(id));
  // nc_put_var_text reads the full ten bytes of the 1 by 10 array, so the buffer is that long from
  // the start. A short identifier overwrites its front: "HNL" leaves seven NUL bytes behind it. An
  // identifier longer than ten characters would be cut.
  std::string station(10, '\0');
  station.replace(0, s.identifier.size(), s.identifier);
  check_nc(nc_put_var_text(id, name, station.data()));
  check_nc(nc_put_var_double(id, x, &s.longitude));
  check_nc(nc_put_var_double(id, y, &s.latitude));
  std::vector<double> seconds, values;
  for (std::size_t k = 0; k < s.times.size(); ++k) {
    seconds.push_back(static_cast<double>(s.times[k] - s.times.front()));
    // read_reference_series marks a missing value as NaN; here it becomes the file's own fill
    // value, so the program has to find that value in the attribute.
    values.push_back(std::isnan(s.values[k]) ? fill : s.values[k]);
  }
  const std::size_t start[2] = {0, 0};
  // The counts are given explicitly because they are what makes the unlimited dimension grow; a
  // write of the whole variable would take the current length, 0, and store nothing. The time
  // variable has one dimension and uses the first element of each array.
  const std::size_t counts[2] = {seconds.size(), 1};
  check_nc(nc_put_vara_double(id, time, start, counts, seconds.data()));
  check_nc(nc_put_vara_double(id, zeta, start, counts, values.data()));
  check_nc(nc_close(id));
}

// A model's station NetCDF file gives the constants the same series gives
// as IMEDS, the reference's, its own fill value left out; classic and
// NetCDF-4 files alike.
TEST(TidesProgram, NetcdfStationsGiveTheConstantsOfTheSameSeriesInIMEDS) {
  struct Case {
    const char* series;
    const char* result;
    std::vector<std::string> options;
    int format;
  };
  // NC_CLOBBER on its own creates a classic file; adding NC_NETCDF4 creates one stored as HDF5.
  const Case cases[] = {
      {"HNL2010.txt", "HNL2010_list5.json", {"--constituents", "M2,S2,N2,K1,O1"}, NC_CLOBBER},
      {"gaps_fill.txt", "gaps_fill.json", {}, NC_CLOBBER | NC_NETCDF4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    TempDir dir;
    // The NetCDF file bears the name of a .txt series, which other tests fill with IMEDS text, so
    // the format has to be recognised from the content. The name is also what the reference
    // document has as its "path".
    write_netcdf_of((dir.path / c.series).string(), c.series, c.format);
    tolvane_test::write_file((dir.path / "s.IMEDS").string(), imeds_of(c.series, "-99999"));
    std::vector<std::string> args = c.options;
    args.push_back("--json");
    // The copy is made before a file name is added, so both runs get the same options and differ
    // in the input alone.
    std::vector<std::string> imeds_args = args;
    args.push_back(c.series);
    imeds_args.push_back("s.IMEDS");
    const RunResult from_netcdf = run(dir, args);
    const RunResult from_imeds = run(dir, imeds_args);
    EXPECT_EQ(from_netcdf.err, "");
    ASSERT_EQ(from_netcdf.status, 0);
    ASSERT_EQ(from_imeds.status, 0) << from_imeds.err;
    json got = json::parse(from_netcdf.out);
    // The two station lists must be equal to the last bit. Comparing with the reference
    // afterwards, at its tolerances, catches an error that both readers share.
    EXPECT_EQ(got["analyses"][0]["stations"],
              json::parse(from_imeds.out)["analyses"][0]["stations"]);
    // The label is made from the variable's name and units. It is checked here and then
    // overwritten with the IMEDS one, since the reference document has that.
    EXPECT_EQ(got["analyses"][0]["label"], "zeta (m)");
    got["analyses"][0]["label"] = "watlev (m)";
    expect_reference_document(got, testing::read_reference_json(c.result));
  }
}

// ADCIRC station text (fort.61) of two stations, time-major, each the
// reference series HNL2010 (the second's values negated), its times counted
// from 2010-01-01 00:00:00; and the same two stations as one IMEDS file.
void write_fort61_and_imeds(const TempDir& dir) {
  const std::string imeds = imeds_of("HNL2010.txt", "-99999");
  std::istringstream lines(imeds);
  std::string line, first, second;
  // The three header lines and the station line are skipped, so the loop below sees records alone.
  for (int k = 0; k < 4; ++k) std::getline(lines, line);
  std::vector<std::pair<std::int64_t, std::string>> records;
  while (std::getline(lines, line)) {
    std::tm t{};
    std::sscanf(line.c_str(), "%d %d %d %d %d %d", &t.tm_year, &t.tm_mon, &t.tm_mday,
                &t.tm_hour, &t.tm_min, &t.tm_sec);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // 1262304000 is 2010-01-01 00:00:00 UTC in Unix seconds, so a record at 01:00:00 that day gets
    // the time 3600. This must stay the same moment as the --base-date the test passes.
    records.emplace_back(timegm(&t) - 1262304000, line.substr(line.rfind(' ') + 1));
    first += line + "\n";
    // The second station's value is negated by putting "-" before its text, which keeps its digits
    // exact. It works for values written without a sign of their own.
    second += line.substr(0, line.rfind(' ') + 1) + "-" + records.back().second + "\n";
  }
  std::string fort61 = "  HNL2010 ! two stations\n";
  // The counts of records and of stations in this line must match the blocks written below.
  fort61 += "  " + std::to_string(records.size()) + "  2  0.3600000E+04  1\n";
  for (const auto& [time, value] : records) {
    // Each record is a line with its time, followed by one line per station with the station's
    // number and value. The time is whole seconds with a zero exponent, as in 3600.0000000E+00.
    fort61 += "  " + std::to_string(time) + ".0000000E+00  1\n";
    fort61 += "     1  " + value + "\n     2  -" + value + "\n";
  }
  tolvane_test::write_file((dir.path / "fort.61").string(), fort61);
  // The rows stand in the order of the station numbers in fort.61: HNL is station 1 and HNL2
  // station 2. The coordinates have to agree with the IMEDS file, because the test compares whole
  // stations and the latitude enters the nodal corrections.
  tolvane_test::write_file((dir.path / "stations.csv").string(),
                           "identifier,latitude,longitude\nHNL,21.0,-157.867\nHNL2,21.0,-157.867\n");
  // The second station follows in the same file with its own station line and no second header.
  tolvane_test::write_file((dir.path / "s.IMEDS").string(),
                           imeds + "HNL2 21.0 -157.867\n" + second);
}

// A fort.61 through the model reader tolvane-compare uses, its stations and
// cold start from --station-table and --base-date: the constants of the same
// series in IMEDS, and the reference's.
TEST(TidesProgram, AdcircStationTextGivesTheConstantsOfTheSameSeriesInIMEDS) {
  TempDir dir;
  write_fort61_and_imeds(dir);
  const std::vector<std::string> options = {"--json", "--constituents", "M2,S2,N2,K1,O1"};
  std::vector<std::string> args = options;
  for (const char* more : {"--station-table", "stations.csv", "--base-date",
                           "2010-01-01 00:00:00", "fort.61"}) {
    args.push_back(more);
  }
  std::vector<std::string> imeds_args = options;
  imeds_args.push_back("s.IMEDS");
  const RunResult from_fort61 = run(dir, args);
  const RunResult from_imeds = run(dir, imeds_args);
  EXPECT_EQ(from_fort61.err, "");
  ASSERT_EQ(from_fort61.status, 0);
  ASSERT_EQ(from_imeds.status, 0) << from_imeds.err;
  json got = json::parse(from_fort61.out);
  // This is a reference into `got`, so erasing a station below changes the document that is later
  // compared with the reference.
  json& stations = got["analyses"][0]["stations"];
  ASSERT_EQ(stations.size(), 2u);
  EXPECT_EQ(stations, json::parse(from_imeds.out)["analyses"][0]["stations"]);
  EXPECT_EQ(stations[1]["identifier"], "HNL2");
  // The reference knows one station. The negated one has been compared with its IMEDS twin above
  // and is taken out.
  stations.erase(1);
  // fort.61 does not name its variable, so the label is empty. Label and path are then set to the
  // reference's, which leaves the figures to be compared.
  EXPECT_EQ(got["analyses"][0]["label"], "");
  got["analyses"][0]["label"] = "watlev (m)";
  got["analyses"][0]["path"] = "HNL2010.txt";
  expect_reference_document(got, testing::read_reference_json("HNL2010_list5.json"));
}

// A station's name reaches the terminal safe: a control byte as \xHH, UTF-8
// as it is, in the text report and in the note on standard error alike.
TEST(TidesProgram, NamesFromTheFileAreTerminalSafe) {
  TempDir dir;
  // The literal is split after \x1b because B is a hexadecimal digit and would otherwise be read
  // as part of the escape. The bytes c3 a9 are one UTF-8 letter.
  tolvane_test::write_file((dir.path / "esc.IMEDS").string(),
                           HEADER + "A\x1b" "B\xc3\xa9 30 -80\n");
  const RunResult r = run(dir, {"esc.IMEDS"});
  // A station with no records is worth a note, not a failure.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "esc.IMEDS: 1 station, watlev (m)\n\nA\\x1bB\xc3\xa9 (30.0000, -80.0000): 0 records\n"
            "  note: no usable record\n\n");
  EXPECT_EQ(r.err, "tolvane-tides: esc.IMEDS: station A\\x1bB\xc3\xa9: no usable record\n");
}

// The data lines of an IMEDS file: time text and value text.
std::vector<std::pair<std::string, std::string>> data_lines(const std::string& file) {
  std::vector<std::pair<std::string, std::string>> lines;
  std::istringstream in(file);
  std::string line;
  for (int k = 0; std::getline(in, line); ++k) {
    // getline removes the LF and leaves the CR, so a data line has 51 characters here. The length
    // also drops the station line: the one for HNL has 57 with its CR.
    if (k < 3 || line.size() != 51) continue;  // 50 columns and CR
    // The first 36 columns are six numbers of six columns each; the value takes the next 14.
    lines.emplace_back(line.substr(0, 36), line.substr(36, 14));
  }
  return lines;
}

// This formats a value as the last 14 columns of a data line, so the result can be compared as
// text with the second part from data_lines: 0.5 gives eight blanks and "0.5000".
std::string field(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%14.4f", value);
  return text;
}

// The reference's predicted tide from the reference's constants, as the
// converter's data lines: each value to four decimals (none of these lies
// within 1e-7 of a rounding boundary).
TEST(TidesProgram, PredictsFromConstantsInTheConvertersLayout) {
  TempDir dir;
  const json document = testing::read_reference_json("predict_HNL2010.json");
  tolvane_test::write_file((dir.path / "constants.json").string(), document["constants"].dump());
  const std::vector<std::string> times = document["times"].get<std::vector<std::string>>();
  const std::vector<double> tide = document["tide"].get<std::vector<double>>();
  // The range runs from the reference's first time to its last with both ends included, and the
  // step has to equal the spacing of those times, or the line count below would not match.
  const RunResult r = run(dir, {"--constants", "constants.json", "--predict", "tide.IMEDS",
                                "--from", times.front(), "--to", times.back(), "--step", "1800",
                                "--json"});
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);
  const std::string file = tolvane_test::read_file((dir.path / "tide.IMEDS").string());
  // The head is compared byte for byte: CR LF ends, a leading blank on each line, and coordinates
  // with 17 significant digits, which is why -157.867 appears as -157.86699999999999.
  const std::string header =
      " % IMEDS generic format - Water Level\r\n % year month day hour min sec watlev (m)\r\n"
      " ND_Tolvane UTC NAVD88\r\n HNL   21.000000000000000       -157.86699999999999     \r\n";
  EXPECT_EQ(file.substr(0, header.size()), header);
  const auto lines = data_lines(file);
  ASSERT_EQ(lines.size(), times.size());
  for (std::size_t k = 0; k < times.size(); ++k) {
    std::int64_t t = 0;
    ASSERT_TRUE(testing::parse_time(times[k]) == testing::parse_time(times[k]));
    t = testing::parse_time(times[k]);
    const std::string text = imeds::time_text(t);
    char expected_time[40];
    // std::stoi drops the leading zeros and %6d pads with blanks, so month "01" becomes five
    // blanks and a 1. Six such fields and the terminator need 37 bytes.
    std::snprintf(expected_time, sizeof expected_time, "%6d%6d%6d%6d%6d%6d",
                  std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                  std::stoi(text.substr(8, 2)), std::stoi(text.substr(11, 2)),
                  std::stoi(text.substr(14, 2)), std::stoi(text.substr(17, 2)));
    EXPECT_EQ(lines[k].first, expected_time) << k;
    EXPECT_EQ(lines[k].second, field(tide[k])) << times[k];
    // This checks the test's own data. In units of the fourth decimal, a fraction close to 0.5
    // could round either way after a tiny difference: 0.12345 scales to 1234.5 and would fail
    // here. A distance of 1e-3 in those units is 1e-7 in the value.
    const double scaled = tide[k] * 1e4;
    ASSERT_GT(std::fabs(scaled - std::floor(scaled) - 0.5), 1e-3) << "a boundary case at " << k;
  }
}

// The residual file holds, for each usable record in turn, its value minus
// the tide of the station's analysis at its time; a fill value gives no line.
TEST(TidesProgram, ResidualIsEachValueMinusTheTide) {
  TempDir dir;
  // About an M2 of 1 m hourly for 40 days at 40 N, one record 0.5 m high
  // and one a fill value.
  std::string body;
  std::vector<std::int64_t> times;
  std::vector<double> values;
  const std::int64_t start = testing::parse_time("2030-01-01T00:00:00");
  for (int k = 0; k < 24 * 40; ++k) {
    const std::string t = imeds::time_text(start + 3600 * k);
    char value[32];
    std::snprintf(value, sizeof value, "%.4f",
                  std::cos(2 * M_PI * k / 12.4206012) + (k == 100 ? 0.5 : 0.0));
    const std::string text = k == 200 ? "-99999" : value;
    body += t.substr(0, 4) + " " + t.substr(5, 2) + " " + t.substr(8, 2) + " " +
            t.substr(11, 2) + " " + t.substr(14, 2) + " " + t.substr(17, 2) + " " + text + "\n";
    times.push_back(start + 3600 * k);
    // The value is read back from the four-decimal text, not taken from the cosine, so the
    // analysis made in this test gets the numbers the program reads from the file.
    values.push_back(k == 200 ? std::nan("") : std::stod(text));
  }
  tolvane_test::write_file((dir.path / "m2.IMEDS").string(),
                           HEADER + "M2ONLY 40.0 -70.0\n" + body);
  const RunResult r =
      run(dir, {"--constituents", "M2", "--residual", "residual.IMEDS", "m2.IMEDS"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = data_lines(tolvane_test::read_file((dir.path / "residual.IMEDS").string()));

  // The same analysis is made in-process, with the constituent from the command line and the
  // latitude from the file's station line. Any option that differed would shift the tide and with
  // it the residuals.
  AnalysisOptions options;
  options.choice = CHOICE_LIST;
  options.names = {"M2"};
  options.latitude = 40;
  const TidalAnalysis analysis = analyse_series(times, values, options);
  const std::vector<double> tide = predict_series(analysis, times);
  // There are 960 records and one is a fill value, so 959 lines are expected.
  ASSERT_EQ(lines.size(), times.size() - 1);
  for (std::size_t k = 0, line = 0; k < times.size(); ++k) {
    if (k == 200) continue;
    EXPECT_EQ(lines[line].second, field(values[k] - tide[k])) << k;
    ++line;
  }
  EXPECT_GT(std::stod(lines[100].second), 0.49);
}

TEST(TidesProgram, BadOptionsAndFilesEndWithStatus2) {
  TempDir dir;
  // This file is valid, so a case that names it fails because of its options.
  tolvane_test::write_file((dir.path / "ok.IMEDS").string(),
                           HEADER + "A 30 -80\n2030 1 1 0 0 0 1.0\n2030 1 1 1 0 0 1.5\n");
  // The third header line is present but blank, which is reported differently from a line that
  // names no zone.
  tolvane_test::write_file((dir.path / "bad.IMEDS").string(), "% title\n% columns\n\n");
  tolvane_test::write_file((dir.path / "fort.61").string(),
                           "  run\n  1  1  0.36E+04  1\n  3600.0  1\n     1  0.5\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // Errors in the options end with this hint; errors about a file's content or its opening do not.
  const std::string try_help = "\nTry 'tolvane-tides --help'.\n";
  // The whole of standard error is compared. Each case has one thing wrong: the --step 1.5 case
  // gives equal --from and --to, which is allowed, so the step is what gets refused.
  const Case cases[] = {
      {{}, "tolvane-tides: give FILE... or --constants FILE" + try_help},
      {{"--constituents", "M2,X1", "ok.IMEDS"},
       "tolvane-tides: --constituents: no constituent is called 'X1'" + try_help},
      {{"--latitude", "91", "ok.IMEDS"},
       "tolvane-tides: --latitude: must be a number of degrees from -90 to 90" + try_help},
      {{"--start", "2030-01-01", "ok.IMEDS"},
       "tolvane-tides: --start: '2030-01-01' is not a time YYYY-MM-DDTHH:MM:SS" + try_help},
      {{"--predict", "p.IMEDS", "ok.IMEDS"},
       "tolvane-tides: --predict: give --from, --to and --step" + try_help},
      {{"--predict", "p.IMEDS", "--from", "2030-01-02T00:00:00", "--to", "2030-01-01T00:00:00",
        "--step", "60", "ok.IMEDS"},
       "tolvane-tides: --from: after --to" + try_help},
      {{"--predict", "p.IMEDS", "--from", "2030-01-01T00:00:00", "--to", "2030-01-01T00:00:00",
        "--step", "1.5", "ok.IMEDS"},
       "tolvane-tides: --step: must be a whole number of seconds, 1 or more" + try_help},
      {{"--step", "60", "ok.IMEDS"},
       "tolvane-tides: --from, --to and --step go with --predict" + try_help},
      {{"--constants", "c.json", "ok.IMEDS"},
       "tolvane-tides: --constants: predicts from the constants alone; give no FILE" + try_help},
      {{"--base-date", "2010-01-01", "ok.IMEDS"},
       "tolvane-tides: --base-date: '2010-01-01' is not a time YYYY-MM-DD HH:MM:SS" + try_help},
      {{"--variable", "tp=", "ok.IMEDS"},
       "tolvane-tides: --variable: expected NAME, 1/NAME or VARIABLE=NAME" + try_help},
      {{"fort.61"},
       "tolvane-tides: fort.61: ADCIRC station output names neither its stations nor its start: "
       "give --station-table CSV and --base-date 'YYYY-MM-DD HH:MM:SS'\n"},
      {{"--base-date", "2010-01-01 00:00:00", "fort.61"},
       "tolvane-tides: fort.61: ADCIRC station output names neither its stations nor its start: "
       "give --station-table CSV and --base-date 'YYYY-MM-DD HH:MM:SS'\n"},
      {{"missing.IMEDS"}, "tolvane-tides: missing.IMEDS: cannot open: No such file or directory\n"},
      {{"bad.IMEDS"}, "tolvane-tides: bad.IMEDS: line 3: the third header line is blank; it names the site, time zone and datum\n"},
      {{"--constants", "ok.IMEDS"},
       "tolvane-tides: ok.IMEDS: line 1: not station,name,amplitude,phase\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = run(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

// A report that cannot be written names the file and the system's reason,
// whichever of the reports it is, standard output included.
TEST(TidesProgram, ReportsThatCannotBeWrittenNameTheReason) {
  TempDir dir;
  tolvane_test::write_file((dir.path / "ok.IMEDS").string(),
                           HEADER + "A 30 -80\n2030 1 1 0 0 0 1.0\n2030 1 1 1 0 0 1.5\n");
  const std::vector<std::string> predict = {"--from", "2030-01-01T00:00:00", "--to",
                                            "2030-01-01T01:00:00", "--step", "60"};
  struct Case {
    std::vector<std::string> args;
    tolvane_test::StdoutMode stdout_mode;
    std::string err;
  };
  // This builds a complete and valid prediction, so the path given to --predict is the one thing
  // that can fail.
  const auto with_predict = [&](const std::string& path) {
    std::vector<std::string> args = {"--predict", path};
    args.insert(args.end(), predict.begin(), predict.end());
    args.push_back("ok.IMEDS");
    return args;
  };
  // The cases fail at different moments. "missing/" and "ok.IMEDS/", a plain file used as a
  // directory, fail when the file is opened. /dev/full can be opened and then fails when data are
  // written, so the program has to check its writes as well as the opening.
  const Case cases[] = {
      {{"--csv", "missing/t.csv", "ok.IMEDS"}, tolvane_test::STDOUT_PIPE,
       "tolvane-tides: missing/t.csv: cannot write the table: No such file or directory\n"},
      {{"--csv", "/dev/full", "ok.IMEDS"}, tolvane_test::STDOUT_PIPE,
       "tolvane-tides: /dev/full: cannot write the table: No space left on device\n"},
      {with_predict("ok.IMEDS/p.IMEDS"), tolvane_test::STDOUT_PIPE,
       "tolvane-tides: ok.IMEDS/p.IMEDS: cannot write the predicted tide: Not a directory\n"},
      {{"--residual", "/dev/full", "ok.IMEDS"}, tolvane_test::STDOUT_PIPE,
       "tolvane-tides: /dev/full: cannot write the residual: No space left on device\n"},
      {{"ok.IMEDS"}, tolvane_test::STDOUT_DEV_FULL,
       "tolvane-tides: cannot write the report on standard output: No space left on device\n"},
      {{"--json", "ok.IMEDS"}, tolvane_test::STDOUT_DEV_FULL,
       "tolvane-tides: cannot write the report on standard output: No space left on device\n"},
  };
  for (const Case& c : cases) {
    // run() has no way to set where standard output goes, so the options are filled in here.
    RunOptions options;
    options.args = c.args;
    options.stdout_mode = c.stdout_mode;
    const RunResult r =
        tolvane_test::run_program(TOLVANE_TIDES_BINARY, dir.path.string(), "", options);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

// Stations without constants are reported with their note, on standard
// error too, and the run still succeeds; a latitude of 0 is refused.
TEST(TidesProgram, StationsWithoutConstantsHaveANote) {
  TempDir dir;
  std::string body;
  for (int k = 0; k < 48; ++k) {
    // The hours are spread over two days: k = 30 is day 2, hour 6.
    body += "2030 1 " + std::to_string(1 + k / 24) + " " + std::to_string(k % 24) + " 0 0 " +
            std::to_string(std::cos(k * 0.5)) + "\n";
  }
  // The three stations lack constants for different reasons: a latitude of 0, no records, and
  // records that hold nothing but fill values. Both -99999 and -9999 count as fill.
  tolvane_test::write_file((dir.path / "s.IMEDS").string(),
                           HEADER + "EQUATOR 0 -80\n" + body + "EMPTY 30 -80\n" +
                               "FILLED 30 -80\n2030 1 1 0 0 0 -99999\n2030 1 1 1 0 0 -9999\n");
  const RunResult r = run(dir, {"--json", "s.IMEDS"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "tolvane-tides: s.IMEDS: station EQUATOR: the nodal corrections of K1 need a latitude "
            "other than 0\n"
            "tolvane-tides: s.IMEDS: station EMPTY: no usable record\n"
            "tolvane-tides: s.IMEDS: station FILLED: no usable record\n");
  const json report = json::parse(r.out);
  const json& stations = report["analyses"][0]["stations"];
  ASSERT_EQ(stations.size(), 3u);
  for (const json& s : stations) {
    EXPECT_TRUE(s["mean"].is_null());
    EXPECT_TRUE(s["constituents"].empty());
  }
  // "n" counts usable records whether or not they could be analysed, so the equatorial station
  // keeps its 48 while the station of fill values has 0.
  EXPECT_EQ(stations[0]["n"], 48);
  EXPECT_EQ(stations[2]["n"], 0);
  EXPECT_TRUE(stations[2]["first"].is_null());
  // With the latitude given, the equatorial station is analysed.
  const RunResult given = run(dir, {"--json", "--latitude", "1", "s.IMEDS"});
  EXPECT_FALSE(json::parse(given.out)["analyses"][0]["stations"][0]["constituents"].empty());
}

}  // namespace
}  // namespace tolvane::tides

namespace tolvane::tides {
namespace {

// Every option --help lists is described in the manual page.
TEST(TidesProgram, TheManualPageDescribesEveryOption) {
  TempDir dir;
  const RunResult help = run(dir, {"--help"});
  ASSERT_EQ(help.status, 0);
  const std::string page = tolvane_test::read_file(TOLVANE_TIDES_MAN_PAGE);
  std::istringstream lines(help.out);
  std::string line;
  std::size_t options = 0;
  while (std::getline(lines, line)) {
    const std::size_t at = line.find("--");
    // A line counts when "--" is the first thing on it after blanks; an option mentioned in the
    // middle of a description is passed over.
    if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
    // The name ends at the first blank or comma. If there is neither, find_first_of gives npos and
    // substr takes the rest of the line, so a bare "--json" works too.
    std::string option = line.substr(at, line.find_first_of(" ,", at) - at);
    if (option == "--help" || option == "--version") continue;
    ++options;
    std::string escaped;
    // Manual pages write a hyphen as \-, so "--base-date" is looked up as "\-\-base\-date".
    for (const char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(escaped), std::string::npos) << option;
  }
  // The count keeps the loop from passing when it recognises no option at all, for example after a
  // change in the help's layout. It has to be raised or lowered along with the options in --help.
  EXPECT_EQ(options, 19u);
}

}  // namespace
}  // namespace tolvane::tides

namespace tolvane::tides {
namespace {

// The text report of stations without constants, whole; and the CSV's rows
// carry the same figures as the JSON, one per station and constituent.
TEST(TidesProgram, TextAndCsvReports) {
  TempDir dir;
  tolvane_test::write_file((dir.path / "none.IMEDS").string(),
                           HEADER + "EMPTY 30 -80\nONE 30.5 -80.25\n2030 1 1 0 0 0 1.5\n");
  const RunResult text = run(dir, {"none.IMEDS"});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.out,
            "none.IMEDS: 2 stations, watlev (m)\n"
            "\n"
            "EMPTY (30.0000, -80.0000): 0 records\n"
            "  note: no usable record\n"
            "\n"
            "ONE (30.5000, -80.2500): 1 records, 2030-01-01T00:00:00 to 2030-01-01T00:00:00\n"
            "  note: one usable record: no length to analyse\n"
            "\n");

  std::string body;
  for (int k = 0; k < 24 * 3; ++k) {
    body += "2030 1 " + std::to_string(1 + k / 24) + " " + std::to_string(k % 24) + " 0 0 " +
            std::to_string(std::cos(2 * M_PI * k / 12.42) + 0.2 * std::cos(2 * M_PI * k / 23.93)) +
            "\n";
  }
  // The first name contains quotes and a comma to test the CSV's quoting; the second station has
  // no records, to test its row.
  tolvane_test::write_file((dir.path / "tide.IMEDS").string(),
                           HEADER + "\"A,1\" 30 -80\n" + body + "EMPTY 30 -80\n");
  // Both reports come from one run, so their figures can be compared exactly.
  const RunResult r = run(dir, {"--json", "--csv", "tide.csv", "tide.IMEDS"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json report = json::parse(r.out);
  const json& station = report["analyses"][0]["stations"][0];
  std::istringstream csv(tolvane_test::read_file((dir.path / "tide.csv").string()));
  std::string line;
  std::getline(csv, line);
  // getline leaves the CR, so the expected lines end in \r: the table uses CR LF.
  EXPECT_EQ(line,
            "path,identifier,latitude,longitude,n,first,last,mean,trend,residual_std,"
            "explained_variance,name,frequency,amplitude,phase,amplitude_ci,phase_ci,snr\r");
  // std::to_chars gives the shortest text that reads back as the same double, so equal text means
  // equal numbers. It writes no terminator, hence the string built from the two pointers.
  const auto text_of = [](const json& number) {
    char out[32];
    const auto end = std::to_chars(out, out + sizeof out, number.get<double>()).ptr;
    return std::string(out, end);
  };
  // These columns are repeated on each constituent's row. The quotes belong to the station's name,
  // so in CSV they are doubled and the field gets quotes of its own: "A,1" with its quotes becomes
  // """A,1""".
  const std::string prefix = "tide.IMEDS,\"\"\"A,1\"\"\",30,-80,72,2030-01-01T00:00:00,"
                             "2030-01-03T23:00:00," +
                             text_of(station["mean"]) + "," + text_of(station["trend"]) + "," +
                             text_of(station["residual_std"]) + "," +
                             text_of(station["explained_variance"]) + ",";
  ASSERT_EQ(station["constituents"].size(), 8u);  // 71 hours separate 8 constituents
  for (const json& c : station["constituents"]) {
    // The rows must come in the order of the JSON's constituents, since the lines are read in step
    // with them.
    std::getline(csv, line);
    EXPECT_EQ(line, prefix + c["name"].get<std::string>() + "," + text_of(c["frequency"]) + "," +
                        text_of(c["amplitude"]) + "," + text_of(c["phase"]) + "," +
                        text_of(c["amplitude_ci"]) + "," + text_of(c["phase_ci"]) + "," +
                        text_of(c["snr"]) + "\r");
  }
  std::getline(csv, line);
  // A station without constants still gets one row: its first five columns are filled, with n as
  // 0, and the other 13 are empty.
  EXPECT_EQ(line, "tide.IMEDS,EMPTY,30,-80,0,,,,,,,,,,,,,\r");
  EXPECT_FALSE(std::getline(csv, line));
}

}  // namespace
}  // namespace tolvane::tides

namespace tolvane::tides {
namespace {

// A CSV of constants: mean 0, no trend, every constituent, at the latitude
// given; without one, K1's corrections cannot be made and the station
// predicts nothing, with a note.
TEST(TidesProgram, PredictsFromACsvOfConstants) {
  TempDir dir;
  tolvane_test::write_file((dir.path / "c.csv").string(),
                           "station,name,amplitude,phase\nHNL,M2,0.5,30\nHNL,K1,0.25,200.5\n");
  // Hourly from 00:00 to 05:00 with both ends included makes six lines.
  const std::vector<std::string> predict = {"--predict", "p.IMEDS", "--from", "2030-01-01T00:00:00",
                                            "--to", "2030-01-01T05:00:00", "--step", "3600"};
  std::vector<std::string> args = {"--constants", "c.csv", "--latitude", "21"};
  args.insert(args.end(), predict.begin(), predict.end());
  const RunResult r = run(dir, args);
  ASSERT_EQ(r.status, 0) << r.err;
  // The expected tide comes from an analysis built by hand out of the CSV's figures, with the
  // latitude from the command line; fields left alone keep their defaults. The status and each
  // fit's `predicts` are set so that predict_tide uses them.
  TidalAnalysis constants;
  constants.status = ANALYSIS_DONE;
  constants.latitude = 21;
  for (const auto& [name, amplitude, phase] :
       {std::tuple{"M2", 0.5, 30.0}, std::tuple{"K1", 0.25, 200.5}}) {
    ConstituentFit fit;
    fit.name = name;
    // find_constituent may find nothing, so a name added to this list has to be one it knows
    // before the result is dereferenced.
    fit.table_index = *find_constituent(name);
    fit.amplitude = amplitude;
    fit.phase = phase;
    fit.predicts = true;
    constants.constituents.push_back(fit);
  }
  const std::int64_t start = testing::parse_time("2030-01-01T00:00:00");
  const auto lines = data_lines(tolvane_test::read_file((dir.path / "p.IMEDS").string()));
  ASSERT_EQ(lines.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(lines[k].second, field(predict_tide(constants, start + 3600 * static_cast<std::int64_t>(k))));
  }

  args = {"--constants", "c.csv"};
  args.insert(args.end(), predict.begin(), predict.end());
  const RunResult no_latitude = run(dir, args);
  EXPECT_EQ(no_latitude.status, 0);
  EXPECT_EQ(no_latitude.err,
            "tolvane-tides: c.csv: station HNL: the nodal corrections of K1 need a latitude other "
            "than 0 (give --latitude)\n");
  // The second run writes to the same file name, so finding no data lines also shows that the six
  // from the first run are gone.
  EXPECT_TRUE(data_lines(tolvane_test::read_file((dir.path / "p.IMEDS").string())).empty());
}

}  // namespace
}  // namespace tolvane::tides

namespace tolvane::tides {
namespace {

// --start and --end keep the records between them, both ends included; the
// analysis is that of those records alone.
TEST(TidesProgram, StartAndEndLimitTheRecords) {
  TempDir dir;
  std::string body;
  std::vector<std::int64_t> times;
  std::vector<double> values;
  const std::int64_t start = testing::parse_time("2030-01-01T00:00:00");
  for (int k = 0; k < 24 * 10; ++k) {
    const std::string t = imeds::time_text(start + 3600 * k);
    char value[32];
    std::snprintf(value, sizeof value, "%.4f", std::cos(2 * M_PI * k / 12.42) + 0.01 * k);
    body += t.substr(0, 4) + " " + t.substr(5, 2) + " " + t.substr(8, 2) + " " + t.substr(11, 2) +
            " 0 0 " + value + "\n";
    // Record k is k hours after the start, so --start is k = 24 and --end is k = 144. Both are
    // kept here, to match what the program should select.
    if (k >= 24 && k <= 24 * 6) {
      times.push_back(start + 3600 * k);
      values.push_back(std::stod(value));
    }
  }
  tolvane_test::write_file((dir.path / "s.IMEDS").string(), HEADER + "S 40 -70\n" + body);
  const RunResult r = run(dir, {"--json", "--start", "2030-01-02T00:00:00", "--end",
                                "2030-01-07T00:00:00", "s.IMEDS"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json report = json::parse(r.out);
  const json& s = report["analyses"][0]["stations"][0];
  // That makes 121 records; leaving out either end would give 120.
  EXPECT_EQ(s["n"], 24 * 5 + 1);
  EXPECT_EQ(s["first"], "2030-01-02T00:00:00");
  EXPECT_EQ(s["last"], "2030-01-07T00:00:00");
  // The latitude comes from the station line, and the rest stays at its defaults because the
  // command gives no other analysis option.
  AnalysisOptions options;
  options.latitude = 40;
  const TidalAnalysis expected = analyse_series(times, values, options);
  // The comparison is exact: both analyses start from the same parsed values, and the JSON must
  // carry enough digits to give back the same double.
  EXPECT_EQ(s["mean"].get<double>(), expected.mean);
  ASSERT_EQ(s["constituents"].size(), expected.constituents.size());
  EXPECT_EQ(s["constituents"][0]["amplitude"].get<double>(), expected.constituents[0].amplitude);
}

}  // namespace
}  // namespace tolvane::tides
