// A model's station time-series NetCDF file as the model input: written here
// with the netCDF C library, read as the IMEDS file of the same series is.
#include <netcdf.h>

#include <filesystem>

#include "import/model_netcdf.h"
#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

using nlohmann::json;

// What write_netcdf puts in a file. names, x and y run in step, one entry a station; zeta holds
// times.size() * names.size() values, with station st at time t standing at t * names.size() + st.
struct NetcdfSeries {
  std::vector<std::string> names;
  std::vector<double> x, y;
  std::vector<double> times;  // seconds since the base date
  std::vector<double> zeta;   // time-major
  std::string units = "seconds since 2024-09-26 00:00:00";
  bool with_zeta = true;
  int format = NC_CLOBBER;  // or NC_NETCDF4
};

// ASSERT_EQ returns from this function alone, so write_netcdf goes on to its next call after a
// failure, which is recorded with the library's text for the status.
void check(int status) { ASSERT_EQ(status, NC_NOERR) << nc_strerror(status); }

// Defines dimensions, variables and attributes first, leaves define mode, then writes the values
// and closes. Names must fit in the 10 characters of namelen.
void write_netcdf(const std::string& path, const NetcdfSeries& s) {
  int id = 0, time_dim = 0, station_dim = 0, name_dim = 0;
  check(nc_create(path.c_str(), s.format, &id));
  // Time is the unlimited dimension, so in a classic file time and zeta are stored record by
  // record after the fixed-size variables; the test that cuts within the last record relies on
  // this.
  check(nc_def_dim(id, "time", NC_UNLIMITED, &time_dim));
  check(nc_def_dim(id, "station", s.names.size(), &station_dim));
  check(nc_def_dim(id, "namelen", 10, &name_dim));
  int time = 0, name = 0, x = 0, y = 0, zeta = 0;
  check(nc_def_var(id, "time", NC_DOUBLE, 1, &time_dim, &time));
  check(nc_put_att_text(id, time, "units", s.units.size(), s.units.c_str()));
  check(nc_put_att_text(id, time, "base_date", 19, "2024-09-26 00:00:00"));
  const int name_dims[2] = {station_dim, name_dim};
  check(nc_def_var(id, "station_name", NC_CHAR, 2, name_dims, &name));
  check(nc_def_var(id, "x", NC_DOUBLE, 1, &station_dim, &x));
  check(nc_def_var(id, "y", NC_DOUBLE, 1, &station_dim, &y));
  const int zeta_dims[2] = {time_dim, station_dim};
  if (s.with_zeta) {
    check(nc_def_var(id, "zeta", NC_DOUBLE, 2, zeta_dims, &zeta));
    const double fill = -99999;
    check(nc_put_att_double(id, zeta, "_FillValue", NC_DOUBLE, 1, &fill));
  }
  check(nc_enddef(id));
  // One block of 10 bytes per station, filled with NUL after the name: "S2  " keeps its two blanks
  // and gets six NULs.
  std::string names(s.names.size() * 10, '\0');
  for (std::size_t i = 0; i < s.names.size(); ++i)
    names.replace(i * 10, s.names[i].size(), s.names[i]);
  if (!s.names.empty()) {
    check(nc_put_var_text(id, name, names.data()));
    check(nc_put_var_double(id, x, s.x.data()));
    check(nc_put_var_double(id, y, s.y.data()));
  }
  const std::size_t start[2] = {0, 0};
  // The written counts set the length of the unlimited dimension. time has one dimension, so for
  // it the library reads just the first elements of start and counts.
  const std::size_t counts[2] = {s.times.size(), s.names.size()};
  check(nc_put_vara_double(id, time, start, counts, s.times.data()));
  if (s.with_zeta) check(nc_put_vara_double(id, zeta, start, counts, s.zeta.data()));
  check(nc_close(id));
}

// Two stations every 10 minutes for an hour; a fill value at S2's 20 min.
NetcdfSeries two_stations() {
  NetcdfSeries s;
  // S2's trailing blanks must not count when it is paired with the observed S2.
  s.names = {"S1", "S2  "};
  s.x = {-81, -80};
  s.y = {30, 31};
  for (int i = 0; i <= 6; ++i) {
    s.times.push_back(600.0 * i);
    // Quarters, written alike in IMEDS's four decimals.
    s.zeta.push_back(0.25 * i);
    s.zeta.push_back(i == 2 ? -99999 : 1 + 0.25 * i);
  }
  return s;
}

// The same series as IMEDS text.
std::string as_imeds(const NetcdfSeries& s) {
  // Takes the first two characters of a name, which drops the blanks of "S2  ", and gives y before
  // x. Times go from seconds to minutes: 1200 becomes 20. The fill value is written as an ordinary
  // record of -99999.0000.
  std::string out = HEADER;
  for (std::size_t st = 0; st < s.names.size(); ++st) {
    out += station_line(s.names[st].substr(0, 2), s.y[st], s.x[st]);
    for (std::size_t t = 0; t < s.times.size(); ++t) {
      const double v = s.zeta[t * s.names.size() + st];
      char value[32];
      std::snprintf(value, sizeof value, "%.4f", v);
      out += record(static_cast<long long>(s.times[t]) / 60, value);
    }
  }
  return out;
}

std::string observed_every_five_minutes() {
  // S2 comes first here and second in the model, so pairing by position would give wrong results.
  // Each station has 13 records, of which those at 5, 15 and so on to 55 minutes fall between two
  // model times.
  std::string out = HEADER;
  for (const char* name : {"S2", "S1"}) {
    out += station_line(name);
    for (long long m = 0; m <= 60; m += 5) out += record(m, "0.5");
  }
  return out;
}

TEST(CompareNetcdf, ReadsAsTheSameSeriesInIMEDSWould) {
  for (const int format : {NC_CLOBBER, NC_CLOBBER | NC_NETCDF4}) {
    TempDir dir;
    NetcdfSeries series = two_stations();
    series.format = format;
    write_netcdf(dir / "fort.61.nc", series);
    write_file(dir / "model.IMEDS", as_imeds(series));
    write_file(dir / "observed.IMEDS", observed_every_five_minutes());
    const auto from_netcdf = run_compare(dir, {"--json", "observed.IMEDS", "fort.61.nc"});
    const auto from_imeds = run_compare(dir, {"--json", "observed.IMEDS", "model.IMEDS"});
    ASSERT_EQ(from_netcdf.status, 0) << from_netcdf.err;
    ASSERT_EQ(from_imeds.status, 0) << from_imeds.err;
    json a = json::parse(from_netcdf.out)["comparisons"][0];
    json b = json::parse(from_imeds.out)["comparisons"][0];
    // The two runs name different model files, so the results are compared and not the whole
    // documents.
    EXPECT_EQ(a["stations"], b["stations"]);
    EXPECT_EQ(a["all"], b["all"]);
    // S2's fill value at 20 min leaves out 15, 20 and 25 min.
    EXPECT_EQ(a["stations"][0]["identifier"], "S2");
    // 13 observed times less the three left out.
    EXPECT_EQ(a["stations"][0]["n"], 10);
    EXPECT_EQ(a["stations"][0]["fill_model"], 1);
    EXPECT_EQ(a["stations"][1]["n"], 13);
    // S1 rises evenly from 0 to 1.5 over the hour, so its values at 13 even steps average 0.75.
    EXPECT_DOUBLE_EQ(a["stations"][1]["mean_model"].get<double>(), 0.75);
  }
}

TEST(CompareNetcdf, AModelFromAPipeIsReadOnceFromItsFirstByte) {
  // The bytes that tell the format are the reader's first ones too: an
  // IMEDS model whose first line is shorter than them loses no station, and
  // a NetCDF file needs no seeking back.
  NetcdfSeries series = two_stations();
  const std::string imeds = as_imeds(series);
  // Puts a 5-byte line in place of the header's first one, so the bytes read to tell the format
  // reach into the next line.
  const std::string short_first = "% m\r\n" + imeds.substr(imeds.find('\n') + 1);
  struct Case {
    const char* name;
    int format;  // -1: IMEDS
  };
  const Case cases[] = {{"IMEDS", -1}, {"classic", NC_CLOBBER}, {"NetCDF-4", NC_CLOBBER | NC_NETCDF4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "observed.IMEDS", observed_every_five_minutes());
    // The file is called model in all three cases, so its name gives no hint of the format.
    if (c.format < 0) {
      write_file(dir / "model", short_first);
    } else {
      series.format = c.format;
      write_netcdf(dir / "model", series);
    }
    const auto from_file = run_compare(dir, {"--json", "observed.IMEDS", "model"});
    tolvane_test::RunOptions options;
    // The shell's cat makes standard input a real pipe, which cannot be sought in, and /dev/stdin
    // names it as the model. The pipeline's status is that of its last command, the comparison.
    options.args = {"-c", std::string("cat model | ") + TOLVANE_COMPARE_BINARY +
                              " --json observed.IMEDS /dev/stdin"};
    const auto from_pipe = tolvane_test::run_program("/bin/sh", dir.path.string(), "", options);
    ASSERT_EQ(from_file.status, 0) << from_file.err;
    ASSERT_EQ(from_pipe.status, 0) << from_pipe.err;
    const json a = json::parse(from_file.out)["comparisons"][0];
    const json b = json::parse(from_pipe.out)["comparisons"][0];
    // Guards against both runs losing the same station, which the equalities below would let pass.
    ASSERT_EQ(a["stations"].size(), 2u);
    EXPECT_EQ(a["stations"], b["stations"]);
    EXPECT_EQ(a["all"], b["all"]);
  }
}

TEST(CompareNetcdf, StationsPairedByDistance) {
  TempDir dir;
  NetcdfSeries series = two_stations();
  // Names that match no observed identifier, so a pairing has to come from the positions.
  series.names = {"node 1", "node 2"};
  write_netcdf(dir / "fort.61.nc", series);
  write_file(dir / "observed.IMEDS", observed_every_five_minutes());
  const auto run =
      run_compare(dir, {"--json", "--match-within", "1", "observed.IMEDS", "fort.61.nc"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json c = json::parse(run.out)["comparisons"][0];
  ASSERT_EQ(c["stations"].size(), 1u);  // only S1 (30, -81) sits on a node
  EXPECT_EQ(c["stations"][0]["model_identifier"], "node 1");
  EXPECT_EQ(c["stations"][0]["distance_km"], 0.0);
  EXPECT_EQ(c["unpaired_model"], json::array({"node 2"}));
}

TEST(CompareNetcdf, BadFilesGiveStatusTwo) {
  struct Case {
    const char* name;
    NetcdfSeries series;
    std::uintmax_t cut;  // bytes taken off the end (at most half)
    const char* message;
  };
  NetcdfSeries without_zeta = two_stations();
  without_zeta.with_zeta = false;
  NetcdfSeries bad_units = two_stations();
  bad_units.units = "weeks since 2024-09-26";  // seconds to days are read
  const Case cases[] = {
      {"no zeta", without_zeta, 0, "fort.61.nc: a NetCDF file without the variable 'zeta'"},
      {"half the file cut", two_stations(), 0x10000, "fort.61.nc: "},
      {"units not a time unit", bad_units, 0, "units 'weeks since 2024-09-26'"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_netcdf(dir / "fort.61.nc", c.series);
    const std::uintmax_t size = std::filesystem::file_size(dir / "fort.61.nc");
    // Takes half of a file smaller than 128 KiB and 64 KiB of a larger one, so at least half is
    // left to open.
    if (c.cut > 0)
      std::filesystem::resize_file(dir / "fort.61.nc", size - std::min(c.cut, size / 2));
    write_file(dir / "observed.IMEDS", observed_every_five_minutes());
    const auto run = run_compare(dir, {"observed.IMEDS", "fort.61.nc"});
    EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
    // A part of the message is enough: for the cut file just the start with the file's name is
    // expected.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
}

TEST(CompareNetcdf, ClassicFilesCutWithinTheirValues) {
  // The library reads values missing from a classic file as zeros: a cut
  // anywhere in the last record (here its last value or a byte of it) is
  // told from the header, in every classic format.
  struct Format {
    const char* name;
    int flags;
  };
  const Format formats[] = {{"classic", NC_CLOBBER},
                            {"64-bit offset", NC_CLOBBER | NC_64BIT_OFFSET},
                            {"CDF-5", NC_CLOBBER | NC_64BIT_DATA}};
  for (const Format& format : formats) {
    // The last record is 24 bytes: 8 of time and 8 of zeta for each of the two stations. The cuts
    // take nothing, one byte, S2's last value and the whole record; the last of them leaves a file
    // that ends neatly between records.
    for (const std::uintmax_t cut : {0u, 1u, 8u, 24u}) {
      NetcdfSeries series = two_stations();
      series.format = format.flags;
      TempDir dir;
      write_netcdf(dir / "fort.61.nc", series);
      const std::uintmax_t size = std::filesystem::file_size(dir / "fort.61.nc");
      std::filesystem::resize_file(dir / "fort.61.nc", size - cut);
      write_file(dir / "observed.IMEDS", observed_every_five_minutes());
      const auto run = run_compare(dir, {"observed.IMEDS", "fort.61.nc"});
      if (cut == 0) {
        EXPECT_EQ(run.status, 0) << format.name << ": " << run.err;
        EXPECT_EQ(run.err, "") << format.name;
      } else {
        EXPECT_EQ(run.status, 2) << format.name << ", " << cut << " bytes cut";
        // The values end where the uncut file did, so its size is the byte named in the message.
        EXPECT_EQ(run.err,
                  "tolvane-compare: fort.61.nc: the file is cut short: its values run to byte " +
                      std::to_string(size) + ", the file has " + std::to_string(size - cut) +
                      " bytes\n")
            << format.name;
      }
    }
  }
}

TEST(CompareNetcdf, TimeUnits) {
  struct Case {
    const char* units;
    bool read;
    imeds::Seconds base;
  };
  // 2008-01-01 is day 13879, so day is 1199145600.
  const imeds::Seconds day = imeds::days_since_1970(2008, 1, 1) * 86400;
  const Case cases[] = {
      {"seconds since 2008-01-01 00:00:00", true, day},
      {"seconds since 2008-01-01T06:30:00", true, day + 6 * 3600 + 1800},
      {"seconds since 2008-01-01 00:00:10 UTC", true, day + 10},
      {"seconds since 2008-01-01", true, day},
      {"seconds since 2008-1-1 0:0:0", true, day},
      {"seconds since 2008-01-01 00:00:00 EST", false, 0},
      {"seconds since 2008-02-30 00:00:00", false, 0},
      {"days since 2008-01-01", false, 0},
      {"seconds", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, so a reader that returned true without setting base
    // would fail.
    imeds::Seconds base = -1;
    EXPECT_EQ(import::detail::read_time_units(c.units, base), c.read) << c.units;
    // What base holds after a refusal is left open.
    if (c.read) {
      EXPECT_EQ(base, c.base) << c.units;
    }
  }
}

}  // namespace
}  // namespace tolvane::compare_test
