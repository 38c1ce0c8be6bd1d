// A model's station output in each layout models write, read by
// tolvane-compare as its MODEL: the same figures as the same series given
// as IMEDS. And read by tolvane-import as a FILE: the same IMEDS lines.
#include <netcdf.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "import_fixture.h"

namespace tolvane::import_test {
namespace {

// Two stations, hourly from 2024-09-26 00:00 for 13 hours; one dry value.
constexpr int TIMES = 13;
// Sizes the three tables below and is the range of the station index s throughout; the literal
// counts line in fort61_text has to be changed along with it.
constexpr int STATIONS = 2;
// Each name has to stay two characters long: put_names overwrites exactly two bytes per station,
// so another length would shift every name after it.
const char* const NAMES[STATIONS] = {"A1", "B2"};
// Positions are exact in binary and within two decimals, so the double, the float and the "%.2f"
// text of one position are the same number.
constexpr double LATITUDES[STATIONS] = {30.25, 29.5};
constexpr double LONGITUDES[STATIONS] = {-81.5, -80.75};

// Eighths, so that every value is the same in binary, as a float, and as the
// 4-decimal text of an IMEDS line.
double model_value(int t, int s) {
  // The dry value is station B2 at 05:00. It is NaN here, and each writer below turns it into the
  // missing mark of its own layout.
  if (t == 5 && s == 1) return std::nan("");
  // The remainder runs from 0 to 10, so values lie between -0.5 and 0.75. For t = 1, s = 0 it is
  // 7, giving 0.875 - 0.5 = 0.375.
  return ((t * 7 + s * 3) % 11) / 8.0 - 0.5;
}
// A different remainder from the model's keeps the two series apart, so the compared figures are
// not trivially zero. Values lie between -0.375 and 0.625, and none is NaN: for t = 2, s = 1 the
// remainder of 12 by 9 is 3, which gives 0.
double observed_value(int t, int s) { return ((t * 5 + s * 2) % 9) / 8.0 - 0.375; }

// Four decimals hold an eighth exactly: -0.375 becomes "-0.3750", with nothing lost to rounding.
std::string value_text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

// An IMEDS file of one of the two series.
std::string imeds_file(const std::function<double(int, int)>& value, const char* label,
                       const char* fill) {
  // Three header lines ended by CR LF: two starting with %, the second naming the value's column,
  // then the site, time zone and datum.
  std::string out = std::string(" % IMEDS generic format\r\n % year month day hour min sec ") +
                    label + "\r\n model UTC MSL\r\n";
  // All the times of one station come before the next station, whereas the NetCDF and fort.61
  // writers go time by time.
  for (int s = 0; s < STATIONS; ++s) {
    char line[96];
    std::snprintf(line, sizeof line, " %s %.2f %.2f\r\n", NAMES[s], LATITUDES[s], LONGITUDES[s]);
    out += line;
    for (int t = 0; t < TIMES; ++t) {
      const double v = value(t, s);
      // A NaN is written as a line holding `fill`, so the time stays in the file. The temporary
      // string behind c_str() lives until the end of this statement, by which time data() has
      // copied its text.
      out += data(2024, 9, 26, t, 0, 0, std::isnan(v) ? fill : value_text(v).c_str());
    }
  }
  return out;
}

// ASSERT_EQ can only be used in a function returning void, hence this wrapper. A failure ends
// check alone, not its caller, and is reported with the NetCDF library's own text.
void check(int status) { ASSERT_EQ(status, NC_NOERR) << nc_strerror(status); }

void put_text(int id, int variable, const char* name, const std::string& text) {
  // A text attribute carries its length, so size() is passed and no terminating NUL is stored.
  check(nc_put_att_text(id, variable, name, text.size(), text.c_str()));
}

// Station names of `width` bytes each, padded with `pad`.
void put_names(int id, int variable, std::size_t width, char pad) {
  // One block holds all the names, as the library expects for a (station, width) variable: with a
  // width of 50, A1 starts at byte 0 and B2 at byte 50.
  std::string names(STATIONS * width, pad);
  for (std::size_t s = 0; s < STATIONS; ++s) names.replace(s * width, 2, NAMES[s]);
  check(nc_put_var_text(id, variable, names.data()));
}

// ADCIRC's fort.61.nc: zeta(time, station) with _FillValue -99999,
// station_name NUL-padded, x and y, seconds since its base date.
void write_adcirc(const std::string& path) {
  int id, time_dim, station_dim, name_dim, time, name, x, y, zeta;
  // Without NC_NETCDF4 this makes a classic-format file, unlike the two writers below. Dimensions,
  // variables and attributes are all defined before nc_enddef.
  check(nc_create(path.c_str(), NC_CLOBBER, &id));
  // The unlimited dimension starts with no records and grows as the loop below writes at index t.
  check(nc_def_dim(id, "time", NC_UNLIMITED, &time_dim));
  check(nc_def_dim(id, "station", STATIONS, &station_dim));
  check(nc_def_dim(id, "namelen", 50, &name_dim));
  check(nc_def_var(id, "time", NC_DOUBLE, 1, &time_dim, &time));
  // The base date is a day before the first value, so the reader has to apply the offset; ignoring
  // it would put each time on the wrong day.
  put_text(id, time, "units", "seconds since 2024-09-25 00:00:00");
  put_text(id, time, "base_date", "2024-09-25 00:00:00");
  const int name_dims[2] = {station_dim, name_dim};
  check(nc_def_var(id, "station_name", NC_CHAR, 2, name_dims, &name));
  check(nc_def_var(id, "x", NC_DOUBLE, 1, &station_dim, &x));
  check(nc_def_var(id, "y", NC_DOUBLE, 1, &station_dim, &y));
  const int dims[2] = {time_dim, station_dim};
  check(nc_def_var(id, "zeta", NC_DOUBLE, 2, dims, &zeta));
  const double fill = -99999;
  // The attribute has to have the type of its variable, double here and float in write_wavewatch.
  check(nc_put_att_double(id, zeta, "_FillValue", NC_DOUBLE, 1, &fill));
  put_text(id, zeta, "units", "m");
  // A classic file takes no data while it is in define mode, so this has to come before put_names
  // and the writes after it.
  check(nc_enddef(id));
  put_names(id, name, 50, '\0');
  check(nc_put_var_double(id, x, LONGITUDES));
  check(nc_put_var_double(id, y, LATITUDES));
  for (int t = 0; t < TIMES; ++t) {
    const std::size_t at[2] = {static_cast<std::size_t>(t), 0};
    const std::size_t count[2] = {1, STATIONS};
    // 86400 s is the day between the base date and the series: t = 0 falls on 2024-09-26 00:00 and
    // t = 12, at 129600 s, on 12:00.
    const double seconds = 86400.0 + t * 3600.0;
    // The same `at` and `count` serve both variables: time has one dimension, so only their first
    // elements are used for it, while zeta uses both.
    check(nc_put_vara_double(id, time, at, count, &seconds));
    double values[STATIONS];
    for (int s = 0; s < STATIONS; ++s) {
      values[s] = std::isnan(model_value(t, s)) ? fill : model_value(t, s);
    }
    check(nc_put_vara_double(id, zeta, at, count, values));
  }
  // Closing writes out what the library still buffers; the programs under test open the file only
  // after this.
  check(nc_close(id));
}

// Delft3D-FM's history file (NetCDF-4): waterlevel(time, stations),
// blank-padded station_name, station_x/y_coordinate, minutes with a zone.
void write_delft3d(const std::string& path) {
  int id, time_dim, station_dim, name_dim, time, name, x, y, level;
  check(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &id));
  check(nc_def_dim(id, "time", NC_UNLIMITED, &time_dim));
  check(nc_def_dim(id, "stations", STATIONS, &station_dim));
  check(nc_def_dim(id, "name_len", 256, &name_dim));
  check(nc_def_var(id, "time", NC_DOUBLE, 1, &time_dim, &time));
  // The units differ from the ADCIRC file's in step, in base date and in the zone at the end, yet
  // have to lead to the same times.
  put_text(id, time, "units", "minutes since 2024-09-26 00:00:00 +00:00");
  const int name_dims[2] = {station_dim, name_dim};
  check(nc_def_var(id, "station_name", NC_CHAR, 2, name_dims, &name));
  check(nc_def_var(id, "station_x_coordinate", NC_DOUBLE, 1, &station_dim, &x));
  check(nc_def_var(id, "station_y_coordinate", NC_DOUBLE, 1, &station_dim, &y));
  const int dims[2] = {time_dim, station_dim};
  check(nc_def_var(id, "waterlevel", NC_DOUBLE, 2, dims, &level));
  // Another fill value than ADCIRC's -99999, so the reader has to take it from the attribute to
  // leave the dry value out.
  const double fill = -999;
  check(nc_put_att_double(id, level, "_FillValue", NC_DOUBLE, 1, &fill));
  put_text(id, level, "units", "m");
  check(nc_enddef(id));
  // Blanks, not NULs, follow the name here; they have to be trimmed for "A1" to match the station
  // of the observed file.
  put_names(id, name, 256, ' ');
  check(nc_put_var_double(id, x, LONGITUDES));
  check(nc_put_var_double(id, y, LATITUDES));
  for (int t = 0; t < TIMES; ++t) {
    const std::size_t at[2] = {static_cast<std::size_t>(t), 0};
    const std::size_t count[2] = {1, STATIONS};
    // t = 12 is 720 minutes, which is 12:00 on the base date itself.
    const double minutes = t * 60.0;
    check(nc_put_vara_double(id, time, at, count, &minutes));
    double values[STATIONS];
    for (int s = 0; s < STATIONS; ++s) {
      values[s] = std::isnan(model_value(t, s)) ? fill : model_value(t, s);
    }
    check(nc_put_vara_double(id, level, at, count, values));
  }
  check(nc_close(id));
}

// WAVEWATCH III's point output (NetCDF-4): hs and fp (time, station) as
// floats, days since 1990, longitude and latitude per time and station.
// fp a quarter, an eighth or a sixteenth: tp 4, 8 or 16 s exactly.
constexpr float FREQUENCIES[3] = {0.25f, 0.125f, 0.0625f};
float frequency(int t, int s) {
  // The dry point is the same as model_value's, and its fill has to equal the one write_wavewatch
  // declares. Elsewhere the index comes down to t % 3, since 7 leaves 1 and 3 leaves 0: the
  // periods run 4, 8, 16 s and round again, alike at both stations.
  return std::isnan(model_value(t, s)) ? 9.96921e36f : FREQUENCIES[(t * 7 + s * 3) % 3];
}
void write_wavewatch(const std::string& path) {
  int id, time_dim, station_dim, name_dim, time, name, lon, lat, hs, fp;
  check(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &id));
  check(nc_def_dim(id, "time", NC_UNLIMITED, &time_dim));
  check(nc_def_dim(id, "station", STATIONS, &station_dim));
  check(nc_def_dim(id, "string40", 40, &name_dim));
  check(nc_def_var(id, "time", NC_DOUBLE, 1, &time_dim, &time));
  put_text(id, time, "units", "days since 1990-01-01 00:00:00");
  const int name_dims[2] = {station_dim, name_dim};
  check(nc_def_var(id, "station_name", NC_CHAR, 2, name_dims, &name));
  const int dims[2] = {time_dim, station_dim};
  // Positions have a value per time as well as per station, so the reader cannot expect a plain
  // list of stations as in the other two layouts.
  check(nc_def_var(id, "longitude", NC_FLOAT, 2, dims, &lon));
  check(nc_def_var(id, "latitude", NC_FLOAT, 2, dims, &lat));
  check(nc_def_var(id, "hs", NC_FLOAT, 2, dims, &hs));
  check(nc_def_var(id, "fp", NC_FLOAT, 2, dims, &fp));
  const float fill = 9.96921e36f;
  check(nc_put_att_float(id, hs, "_FillValue", NC_FLOAT, 1, &fill));
  check(nc_put_att_float(id, fp, "_FillValue", NC_FLOAT, 1, &fill));
  put_text(id, hs, "units", "m");
  // The unit is that of a frequency; asking for tp=1/fp turns it into seconds.
  put_text(id, fp, "units", "s-1");
  check(nc_enddef(id));
  put_names(id, name, 40, '\0');
  const double day_1990 = 7305;  // days from 1970-01-01 to 1990-01-01
  // 19992 - 7305 = 12687 days from the base date to the first value.
  const double first = 19992 - day_1990;  // 2024-09-26
  for (int t = 0; t < TIMES; ++t) {
    const std::size_t at[2] = {static_cast<std::size_t>(t), 0};
    const std::size_t count[2] = {1, STATIONS};
    // A time such as 12687 + 1/24 has no exact binary form, so it has to be rounded to come out as
    // 01:00:00 in the expected lines.
    const double days = first + t / 24.0;
    check(nc_put_vara_double(id, time, at, count, &days));
    float longitudes[STATIONS], latitudes[STATIONS], heights[STATIONS], frequencies[STATIONS];
    for (int s = 0; s < STATIONS; ++s) {
      longitudes[s] = static_cast<float>(LONGITUDES[s]);
      latitudes[s] = static_cast<float>(LATITUDES[s]);
      // Adding 1 keeps the heights positive, from 0.5 to 1.75, and still in eighths, which a float
      // holds exactly.
      heights[s] = std::isnan(model_value(t, s)) ? fill : static_cast<float>(model_value(t, s) + 1);
      frequencies[s] = frequency(t, s);
    }
    check(nc_put_vara_float(id, lon, at, count, longitudes));
    check(nc_put_vara_float(id, lat, at, count, latitudes));
    check(nc_put_vara_float(id, hs, at, count, heights));
    check(nc_put_vara_float(id, fp, at, count, frequencies));
  }
  check(nc_close(id));
}

// ADCIRC's station text: times in seconds since the cold start, -99999 dry.
std::string fort61_text() {
  std::string out = "  tolvane test run ! grid\n";
  // 13 times and 2 stations, written out by hand: they have to agree with TIMES and STATIONS.
  out += "      13       2  0.3600000E+04     1     1\n";
  for (int t = 0; t < TIMES; ++t) {
    char line[96];
    // Times start at 3600 s, not 0, so the tests pass a base date of 2024-09-25 23:00:00 to bring
    // the first to midnight. BadModelFiles looks for the step number at the end of this line, with
    // its five blanks, to cut the file.
    std::snprintf(line, sizeof line, "  %.7E     %d\n", 3600.0 * (t + 1), t + 1);
    out += line;
    for (int s = 0; s < STATIONS; ++s) {
      const double v = model_value(t, s);
      // Stations are numbered from 1 and carry no name or position; those come from the station
      // table, in the same order.
      std::snprintf(line, sizeof line, "%8d  %.7E\n", s + 1, std::isnan(v) ? -99999.0 : v);
      out += line;
    }
  }
  return out;
}

nlohmann::json comparison(const TempDir& dir, const std::vector<std::string>& args) {
  tolvane_test::RunOptions options;
  options.args = args;
  // The flag goes first, ahead of the caller's options and file names.
  options.args.insert(options.args.begin(), "--json");
  const tolvane_test::RunResult run =
      tolvane_test::run_program(TOLVANE_COMPARE_BINARY, dir.path.string(), "", options);
  EXPECT_EQ(run.status, 0) << run.err;
  // A failed run gives an empty object, so its output is not parsed as JSON and the caller's
  // comparison still goes on.
  if (run.status != 0) return nlohmann::json::object();
  nlohmann::json document = nlohmann::json::parse(run.out);
  // The figures; not the file's name, nor what its header says of site and
  // datum (a NetCDF or fort.61 file has no such header).
  nlohmann::json c = document["comparisons"][0];
  // What is left has to be equal whichever layout the model came in.
  c.erase("model");
  c.erase("model_header");
  c.erase("notes");
  return c;
}

TEST(ModelFiles, EachLayoutComparesAsTheSameSeriesInImeds) {
  TempDir dir;
  const auto observed = [](int t, int s) { return observed_value(t, s); };
  const auto model = [](int t, int s) { return model_value(t, s); };
  write_file(dir / "observed.IMEDS", imeds_file(observed, "watlev (m)", ""));
  // The dry value is written as -99999 here, and the check of n below shows that it is not counted
  // as a reading.
  write_file(dir / "model.IMEDS", imeds_file(model, "watlev (m)", "-99999"));
  write_adcirc(dir / "fort.61.nc");
  write_delft3d(dir / "FlowFM_his.nc");
  write_file(dir / "fort.61", fort61_text());
  write_file(dir / "stations.csv", "name,lat,lon\nA1,30.25,-81.5\nB2,29.5,-80.75\n");
  // The IMEDS model gives the figures the other layouts are held to.
  const nlohmann::json expected = comparison(dir, {"observed.IMEDS", "model.IMEDS"});
  // Stops the test before the second station is indexed if there are not two.
  ASSERT_EQ(expected["stations"].size(), 2u);
  EXPECT_EQ(expected["stations"][1]["n"], TIMES - 1);  // the dry value left out
  EXPECT_EQ(comparison(dir, {"observed.IMEDS", "fort.61.nc"}), expected);
  EXPECT_EQ(comparison(dir, {"observed.IMEDS", "FlowFM_his.nc"}), expected);
  EXPECT_EQ(comparison(dir, {"--station-table", "stations.csv", "--base-date",
                             "2024-09-25 23:00:00", "observed.IMEDS", "fort.61"}),
            expected);
}

TEST(ModelFiles, WaveHeightAndPeriodFromFrequency) {
  TempDir dir;
  const auto observed = [](int t, int s) { return observed_value(t, s) + 1; };
  const auto heights = [](int t, int s) { return model_value(t, s) + 1; };
  // The dry point needs its own branch: one over the fill value would be a tiny period, not NaN.
  const auto periods = [](int t, int s) {
    return std::isnan(model_value(t, s)) ? std::nan("") : 1 / static_cast<double>(frequency(t, s));
  };
  write_file(dir / "hs.IMEDS", imeds_file(observed, "hs (m)", ""));
  write_file(dir / "hs_model.IMEDS", imeds_file(heights, "hs (m)", "-99999"));
  // Observed periods lie between 7.625 and 8.625 s, around the middle one of the model's three.
  write_file(dir / "tp.IMEDS", imeds_file([](int t, int s) { return 8 + observed_value(t, s); },
                                          "tp (s)", ""));
  write_file(dir / "tp_model.IMEDS",
             imeds_file(periods, "tp (s)", "-99999"));
  write_wavewatch(dir / "ww3.nc");
  EXPECT_EQ(comparison(dir, {"--variable", "hs", "hs.IMEDS", "ww3.nc"}),
            comparison(dir, {"hs.IMEDS", "hs_model.IMEDS"}));
  EXPECT_EQ(comparison(dir, {"--variable", "tp=1/fp", "tp.IMEDS", "ww3.nc"}),
            comparison(dir, {"tp.IMEDS", "tp_model.IMEDS"}));
}

}  // namespace
}  // namespace tolvane::import_test

namespace tolvane::import_test {
namespace {

// The body of the IMEDS file a model series should give: each station's
// line, then a line per time with a value (the dry one left out).
std::string model_body(const std::function<double(int, int)>& value) {
  std::string out;
  for (int s = 0; s < STATIONS; ++s) {
    // The station lines are written out rather than formatted, so the 15 decimals and the padding
    // are checked against fixed text.
    out += s == 0 ? " A1   30.250000000000000       -81.500000000000000     \r\n"
                  : " B2   29.500000000000000       -80.750000000000000     \r\n";
    for (int t = 0; t < TIMES; ++t) {
      if (!std::isnan(value(t, s))) out += data(2024, 9, 26, t, 0, 0, value_text(value(t, s)).c_str());
    }
  }
  return out;
}

TEST(ModelFiles, ImportedAsImedsFiles) {
  TempDir dir;
  write_adcirc(dir / "fort.61.nc");
  write_wavewatch(dir / "ww3.nc");
  write_file(dir / "fort.61", fort61_text());
  // This table has no header line, while the one in the comparison test has; both have to be read.
  write_file(dir / "stations.csv", "A1,30.25,-81.5\nB2,29.5,-80.75\n");
  const auto model = [](int t, int s) { return model_value(t, s); };
  const std::string watlev_header =
      " % IMEDS generic format - Water Level\r\n % year month day hour min sec watlev (m)\r\n";

  // Without --site the header and the file's name say "model" for a NetCDF file, and "ADCIRC" for
  // the station text below.
  ASSERT_EQ(run_import(dir, {"--datum", "MSL", "fort.61.nc"}).status, 0);
  EXPECT_EQ(read_file(dir / "watlev_model_MSL.IMEDS"),
            watlev_header + " model UTC MSL\r\n" + model_body(model));

  const tolvane_test::RunResult text =
      run_import(dir, {"--datum", "MSL", "--station-table", "stations.csv", "--base-date",
                       "2024-09-25 23:00:00", "fort.61"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(read_file(dir / "watlev_ADCIRC_MSL.IMEDS"),
            watlev_header + " ADCIRC UTC MSL\r\n" + model_body(model));

  // Two variables from one file make two output files. Neither is a water level, so no --datum is
  // given and "none" stands in its place.
  ASSERT_EQ(run_import(dir, {"--variable", "hs=hs", "--variable", "tp=1/fp", "ww3.nc"}).status, 0);
  EXPECT_EQ(read_file(dir / "hs_model_none.IMEDS"),
            " % IMEDS generic format - Significant Wave Height\r\n"
            " % year month day hour min sec hs (m)\r\n model UTC none\r\n" +
                model_body([](int t, int s) { return model_value(t, s) + 1; }));
  EXPECT_EQ(read_file(dir / "tp_model_none.IMEDS"),
            " % IMEDS generic format - Peak Wave Period\r\n"
            " % year month day hour min sec tp (s)\r\n model UTC none\r\n" +
                model_body([](int t, int s) {
                  return std::isnan(model_value(t, s)) ? std::nan("")
                                                       : 1 / static_cast<double>(frequency(t, s));
                }));
}

TEST(ModelFiles, BadModelFiles) {
  TempDir dir;
  write_adcirc(dir / "fort.61.nc");
  std::string cut = fort61_text();
  // Title, counts, four times of three lines, the fifth time line (15) and
  // its first station (16).
  cut.resize(cut.find("     5\n") + 7);
  write_file(dir / "fort.61", cut + "       1  0.1250000E+00\n");
  write_file(dir / "stations.csv", "A1,30.25,-81.5\nB2,29.5,-80.75\n");
  write_file(dir / "one.csv", "A1,30.25,-81.5\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // `err` is the whole of stderr, so a second message would fail the case too. In the fifth case
  // one over metres gives 1/m, which is not a length, though the variable exists.
  const Case cases[] = {
      {{"--datum", "MSL", "--station-table", "stations.csv", "--base-date", "2024-09-25 23:00:00",
        "fort.61"},
       "tolvane-import: fort.61: line 16: the file ends within a time: expected station 2\n"},
      {{"--datum", "MSL", "--station-table", "one.csv", "--base-date", "2024-09-25 23:00:00",
        "fort.61"},
       "tolvane-import: fort.61: line 2: the file has 2 stations, the station table 1\n"},
      {{"--datum", "MSL", "fort.61"},
       "tolvane-import: fort.61: ADCIRC station output names neither its stations nor its start: "
       "give --station-table CSV and --base-date 'YYYY-MM-DD HH:MM:SS'\n"},
      {{"--variable", "hs=hs", "fort.61.nc"},
       "tolvane-import: fort.61.nc: a NetCDF file without the variable 'hs'\n"},
      {{"--variable", "watlev=1/zeta", "--datum", "MSL", "fort.61.nc"},
       "tolvane-import: fort.61.nc: expected zeta in a unit of length, found '1/m'\n"},
      {{"fort.61.nc"},
       "tolvane-import: fort.61.nc: water levels without a datum: give --datum NAME\n"},
  };
  for (const Case& c : cases) {
    const tolvane_test::RunResult run = run_import(dir, c.args);
    EXPECT_EQ(run.status, 2) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
  // The cases share one directory, so this one check after them shows that no refused run left an
  // output.
  EXPECT_EQ(files_in(dir),
            (std::vector<std::string>{"fort.61", "fort.61.nc", "one.csv", "stations.csv"}));
}

}  // namespace
}  // namespace tolvane::import_test
