// tolvane-compare --tides through the program: the high and low waters of
// each station and of all, from series worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "compare_fixture.h"
#include "tides/reference_series.h"

namespace tolvane::compare_test {
namespace {

using json = nlohmann::json;

// The day worked in the description of the method, hourly.
const std::vector<std::string> WORKED_OBSERVED = {
    "0.10",  "0.45", "0.80", "0.95", "0.90", "0.60", "0.20", "-0.25", "-0.60", "-0.75", "-0.70",
    "-0.40", "0.00", "0.40", "0.70", "0.70", "0.50", "0.10", "-0.30", "-0.55", "-0.50", "-0.20"};
const std::vector<std::string> WORKED_MODEL = {
    "0.05",  "0.30",  "0.70", "0.92", "1.00", "0.80", "0.40", "-0.05", "-0.45", "-0.70", "-0.80",
    "-0.65", "-0.30", "0.10", "0.50", "0.78", "0.72", "0.40", "0.00",  "-0.40", "-0.62", "-0.58"};

std::string hourly_station(const std::string& identifier, const std::vector<std::string>& values) {
  std::string text = station_line(identifier);
  for (std::size_t i = 0; i < values.size(); ++i) {
    text += record(60 * static_cast<long long>(i), values[i]);
  }
  return text;
}

// Every field of a high_water or low_water object: counts exactly, figures
// to 1e-12 (null where expected null).
struct Extrema {
  int observed, model, matched, unmatched_observed, unmatched_model;
  json amplitude_bias, amplitude_rmse, amplitude_cf, time_mean, time_rmse, time_cf, time_pass;
};

void expect_extrema(const json& got, const Extrema& want) {
  const json expected = {{"observed", want.observed},
                         {"model", want.model},
                         {"matched", want.matched},
                         {"unmatched_observed", want.unmatched_observed},
                         {"unmatched_model", want.unmatched_model},
                         {"amplitude_bias", want.amplitude_bias},
                         {"amplitude_rmse", want.amplitude_rmse},
                         {"amplitude_cf", want.amplitude_cf},
                         {"time_mean", want.time_mean},
                         {"time_rmse", want.time_rmse},
                         {"time_cf", want.time_cf},
                         {"time_pass", want.time_pass}};
  ASSERT_EQ(got.size(), expected.size()) << got.dump();
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    SCOPED_TRACE(it.key());
    ASSERT_TRUE(got.contains(it.key()));
    const json& value = got[it.key()];
    if (it->is_number_float()) {
      ASSERT_TRUE(value.is_number());
      EXPECT_NEAR(value.get<double>(), it->get<double>(), 1e-12);
    } else {
      EXPECT_EQ(value, *it);
    }
  }
}

// Station A: the worked day. Station B: the observed day against itself.
const std::string TWO_OBSERVED =
    HEADER + hourly_station("A", WORKED_OBSERVED) + hourly_station("B", WORKED_OBSERVED);
const std::string TWO_MODEL =
    HEADER + hourly_station("A", WORKED_MODEL) + hourly_station("B", WORKED_OBSERVED);

// Their high and low waters with X = 0.15: station A, station B, all.
// A: model 04:00 takes observed 03:00 (+1 h, +0.05); 15:00 has none within
// 3 h (the observed 14:00 and 15:00 are a flat top). Lows 10:00 with 09:00
// (-0.05) and 20:00 with 19:00 (-0.07). B: every extremum on time, no error.
// All: the matches of both, half of them an hour late.
struct Expected {
  Extrema high, low;
};
std::vector<Expected> two_stations_expected() {
  const double high = 1.00 - 0.95;
  const double low[] = {-0.80 - -0.75, -0.62 - -0.55};
  const double low_squares = low[0] * low[0] + low[1] * low[1];
  return {
      {{1, 2, 1, 0, 1, high, high, 100.0, 1.0, 1.0, 0.0, false},
       {2, 2, 2, 0, 0, (low[0] + low[1]) / 2, std::sqrt(low_squares / 2), 100.0, 1.0, 1.0, 0.0,
        false}},
      {{1, 1, 1, 0, 0, 0.0, 0.0, 100.0, 0.0, 0.0, 100.0, true},
       {2, 2, 2, 0, 0, 0.0, 0.0, 100.0, 0.0, 0.0, 100.0, true}},
      {{2, 3, 2, 0, 1, high / 2, std::sqrt(high * high / 2), 100.0, 0.5, std::sqrt(0.5), 50.0,
        false},
       {4, 4, 4, 0, 0, (low[0] + low[1]) / 4, std::sqrt(low_squares / 4), 100.0, 0.5,
        std::sqrt(0.5), 50.0, false}},
  };
}

TEST(CompareTides, HighAndLowWatersPerStationAndPooled) {
  const json c =
      compare_json(TWO_OBSERVED, TWO_MODEL, {"--tides", "--tolerance", "0.15"})["comparisons"][0];
  const std::vector<Expected> expected = two_stations_expected();
  const json* at[] = {&c["stations"][0], &c["stations"][1], &c["all"]};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    expect_extrema((*at[i])["high_water"], expected[i].high);
    expect_extrema((*at[i])["low_water"], expected[i].low);
  }
}

// A CSV file's rows, split at commas (no field here is quoted).
std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t at = 0; at < csv.size();) {
    std::size_t end = csv.find("\r\n", at);
    if (end == std::string::npos) end = csv.size();
    std::vector<std::string> fields(1);
    for (std::size_t i = at; i < end; ++i) {
      if (csv[i] == ',') {
        fields.emplace_back();
      } else {
        fields.back() += csv[i];
      }
    }
    rows.push_back(fields);
    at = end + 2;
  }
  return rows;
}

TEST(CompareTides, TextAndCsvCarryThem) {
  TempDir dir;
  write_file(dir / "o", TWO_OBSERVED);
  write_file(dir / "m", TWO_MODEL);
  const auto run = run_compare(dir, {"o", "m", "--tides", "--tolerance", "0.15", "--csv", "t.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t tides = run.out.find("high and low waters");
  ASSERT_NE(tides, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(tides),
            "high and low waters (amplitude errors model - observed; times in hours)\n"
            "station kind    obs  model  matched  unm obs  unm mod      bias      rmse     cf  "
            "t mean  t rmse   t cf  pass\n"
            "A       high      1      2        1        0        1    0.0500    0.0500  100.0  "
            "  1.00    1.00    0.0  FAIL\n"
            "A       low       2      2        2        0        0   -0.0600    0.0608  100.0  "
            "  1.00    1.00    0.0  FAIL\n"
            "B       high      1      1        1        0        0    0.0000    0.0000  100.0  "
            "  0.00    0.00  100.0  pass\n"
            "B       low       2      2        2        0        0    0.0000    0.0000  100.0  "
            "  0.00    0.00  100.0  pass\n"
            "all     high      2      3        2        0        1    0.0250    0.0354  100.0  "
            "  0.50    0.71   50.0  FAIL\n"
            "all     low       4      4        4        0        0   -0.0300    0.0430  100.0  "
            "  0.50    0.71   50.0  FAIL\n");

  // The CSV: the same 24 figures in the columns named for them; an empty
  // field for null. (The day's constituents have rows of their own.)
  std::vector<std::vector<std::string>> rows;
  for (auto& row : csv_rows(tolvane_test::read_file(dir / "t.csv"))) {
    if (row.size() < 3 || row[2] != "constituent") rows.push_back(std::move(row));
  }
  ASSERT_EQ(rows.size(), 4u);
  const std::size_t first = 37;  // the columns without --tides
  const std::vector<Expected> expected = two_stations_expected();
  for (std::size_t r = 1; r < 4; ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(rows[r].size(), rows[0].size());
    json high = json::object(), low = json::object();
    for (std::size_t i = first; i < rows[0].size(); ++i) {
      const std::string& name = rows[0][i];
      const std::string& field = rows[r][i];
      const bool is_high = name.rfind("high_water_", 0) == 0;
      if (!is_high && name.rfind("low_water_", 0) != 0) continue;
      const json value = field.empty()      ? json(nullptr)
                         : field == "true"  ? json(true)
                         : field == "false" ? json(false)
                                            : json::parse(field);
      (is_high ? high : low)[name.substr(is_high ? 11 : 10)] = value;
    }
    expect_extrema(high, expected[r - 1].high);
    expect_extrema(low, expected[r - 1].low);
  }

  // Without --tides neither has them.
  const auto plain = run_compare(dir, {"o", "m", "--tolerance", "0.15", "--csv", "t.csv"});
  EXPECT_EQ(plain.out.find("high and low waters"), std::string::npos);
  EXPECT_EQ(csv_rows(tolvane_test::read_file(dir / "t.csv"))[0].size(), first);
}

// The reference's hourly year at Honolulu (latitude 21) as an IMEDS station,
// each value's text as written or made from it.
std::string reference_station(const std::string& identifier,
                              std::string (*value)(const std::string&), double latitude = 21) {
  std::ifstream in(tides::testing::reference_path("HNL2010.txt"));
  std::string text = station_line(identifier, latitude, -157.867);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::string t = line.substr(0, 19);
    char data[128];
    std::snprintf(data, sizeof data, "%6s%6s%6s%6s%6s%6s%14s\r\n", t.substr(0, 4).c_str(),
                  t.substr(5, 2).c_str(), t.substr(8, 2).c_str(), t.substr(11, 2).c_str(),
                  t.substr(14, 2).c_str(), t.substr(17, 2).c_str(), value(line.substr(20)).c_str());
    text += data;
  }
  return text;
}

std::string as_written(const std::string& v) { return v; }

// Twice the value: its text doubled digit for digit, so that the number read
// is exactly twice the observed one.
std::string doubled(const std::string& v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", 2 * std::stod(v));
  return text;
}

std::string raised(const std::string& v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::stod(v) + 0.25);
  return text;
}

TEST(CompareTides, ConstantsOfBothSeriesOnOneList) {
  // Station TWICE: the model is twice the observations, so every constant is
  // twice the observed one at the same phase. Station RAISED: the model is
  // 0.25 m higher, which only the mean takes up.
  const std::string observed =
      HEADER + reference_station("TWICE", as_written) + reference_station("RAISED", as_written);
  const std::string model =
      HEADER + reference_station("TWICE", doubled) + reference_station("RAISED", raised);
  const json c =
      compare_json(observed, model, {"--tides", "--tolerance", "0.15"})["comparisons"][0];
  const json reference =
      tides::testing::read_reference_json("HNL2010.json")["analyses"][0]["stations"][0];
  std::map<std::string, json> expected;
  for (const json& k : reference["constituents"]) expected[k["name"]] = k;

  for (const json& station : c["stations"]) {
    const bool twice = station["identifier"] == "TWICE";
    SCOPED_TRACE(station["identifier"].get<std::string>());
    const json& list = station["tides"]["constituents"];
    ASSERT_EQ(list.size(), expected.size());
    double last = INFINITY;
    for (const json& k : list) {
      SCOPED_TRACE(k["name"].get<std::string>());
      ASSERT_EQ(expected.count(k["name"]), 1u);
      const json& ref = expected[k["name"]];
      const double a = ref["amplitude"], g = ref["phase"];
      // The observed analysis is the reference's, largest first.
      EXPECT_NEAR(k["observed_amplitude"].get<double>(), a, std::max(1e-6 * a, 1e-9));
      EXPECT_NEAR(k["observed_phase"].get<double>(), g, 1e-4);
      EXPECT_LE(k["observed_amplitude"].get<double>(), last);
      last = k["observed_amplitude"];
      const double ao = k["observed_amplitude"];
      const double am = twice ? 2 * ao : ao;
      EXPECT_NEAR(k["model_amplitude"].get<double>(), am, 1e-12);
      EXPECT_NEAR(k["model_phase"].get<double>(), k["observed_phase"].get<double>(), 1e-9);
      EXPECT_NEAR(k["amplitude_difference"].get<double>(), am - ao, 1e-12);
      EXPECT_NEAR(k["phase_difference"].get<double>(), 0, 1e-9);
      EXPECT_NEAR(k["vector_difference"].get<double>(), am - ao, 1e-9);
      // Flagged beyond 0.05 m only where the observed snr is 2 or more.
      const bool judged = !ref["snr"].is_null() && ref["snr"].get<double>() >= 2;
      const json flag = judged ? json(twice && ao > 0.05) : json(nullptr);
      EXPECT_EQ(k["amplitude_flag"], flag);
      EXPECT_EQ(k["phase_flag"], judged ? json(false) : json(nullptr));
      EXPECT_EQ(k["vector_flag"], flag);
    }
    EXPECT_EQ(station["tides"]["pass"], !twice);

    // The residuals: twice the observed one, and the same one.
    const json& r = station["residual"];
    EXPECT_EQ(r["n"], 8760);
    EXPECT_NEAR(r["slope"].get<double>(), twice ? 2 : 1, 1e-9);
    EXPECT_NEAR(r["r"].get<double>(), 1, 1e-12);
    EXPECT_NEAR(r["std_model"].get<double>(), (twice ? 2 : 1) * r["std_obs"].get<double>(), 1e-12);
    if (!twice) {
      EXPECT_NEAR(r["rmse"].get<double>(), 0, 1e-12);
      // Off by 0.25 everywhere, never beyond 2X = 0.3: no worst-case outlier.
      EXPECT_EQ(station["wof"], 0.0);
      EXPECT_EQ(station["wof_pass"], true);
    }
  }
  EXPECT_EQ(c["all"]["residual"]["n"], 2 * 8760);
  EXPECT_FALSE(c["all"].contains("tides"));  // no pooled constants

  // Thresholds of 1 m: nothing at Honolulu is that far off.
  const json loose = compare_json(observed, model, {"--tides", "--tide-thresholds", "1,10,1"});
  EXPECT_EQ(loose["comparisons"][0]["stations"][0]["tides"]["pass"], true);
  EXPECT_EQ(loose["comparisons"][0]["stations"][0]["wof"], nullptr);  // no tolerance
}

TEST(CompareTides, TextAndCsvCarryTheConstants) {
  TempDir dir;
  write_file(dir / "o", HEADER + reference_station("TWICE", as_written) +
                            reference_station("RAISED", as_written));
  write_file(dir / "m",
             HEADER + reference_station("TWICE", doubled) + reference_station("RAISED", raised));
  const auto run = run_compare(dir, {"o", "m", "--tides", "--tolerance", "0.15", "--csv", "t.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json_run = run_compare(dir, {"o", "m", "--tides", "--tolerance", "0.15", "--json"});
  const json c = json::parse(json_run.out)["comparisons"][0];

  // 51 of the 59 constituents have an observed snr of 2 or more; of those,
  // M2, K1, O1 and S2 are over 0.05 m, so doubled they are flagged.
  char twice_wof[16];
  std::snprintf(twice_wof, sizeof twice_wof, "%9.2f", c["stations"][0]["wof"].get<double>());
  char all_wof[16];
  std::snprintf(all_wof, sizeof all_wof, "%9.2f", c["all"]["wof"].get<double>());
  const std::string summary =
      "tides (observed and model analysed on the pairs; a constituent of observed snr >= 2 "
      "flagged beyond its thresholds)\n"
      "station constituents  judged flagged  pass    wof %  wof\n"
      "TWICE             59      51       4  FAIL" +
      std::string(twice_wof) +
      "  FAIL\n"
      "RAISED            59      51       0  pass     0.00  pass\n"
      "all                                   -   " +
      std::string(all_wof) + "  FAIL\n";
  EXPECT_NE(run.out.find(summary), std::string::npos) << run.out;
  // M2 at TWICE, from the reference's constants: twice the amplitude, the
  // same phase, flagged in amplitude and vector difference.
  EXPECT_NE(run.out.find("constituents at TWICE\n"
                         "name      frequency  obs amp obs phase  mod amp mod phase  amp diff "
                         "phase diff  vec diff       snr  flags\n"
                         "M2      0.0805114   0.1769     58.83   0.3538     58.83    0.1769"
                         "       0.00    0.1769   75226.2  AV\n"),
            std::string::npos)
      << run.out;

  // The CSV: a station's row, then one row per constituent, its figures
  // those of the JSON.
  const auto rows = csv_rows(tolvane_test::read_file(dir / "t.csv"));
  ASSERT_EQ(rows.size(), 1 + 2 * (1 + 59) + 1u);
  const std::vector<std::string>& header = rows[0];
  for (const auto& row : rows) EXPECT_EQ(row.size(), header.size());
  const auto column = [&header](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  EXPECT_EQ(rows[1][2], "station");
  EXPECT_EQ(rows[1][column("tides_pass")], "false");
  EXPECT_EQ(json::parse(rows[1][column("wof")]), c["stations"][0]["wof"]);
  EXPECT_EQ(json::parse(rows[1][column("residual_rmse")]), c["stations"][0]["residual"]["rmse"]);
  for (std::size_t k = 0; k < 59; ++k) {
    const std::vector<std::string>& row = rows[2 + k];
    const json& expected = c["stations"][0]["tides"]["constituents"][k];
    EXPECT_EQ(row[2], "constituent");
    EXPECT_EQ(row[3], "TWICE");
    EXPECT_EQ(row[column("n")], "");
    EXPECT_EQ(row[column("constituent")], expected["name"]);
    for (const char* name :
         {"frequency", "observed_amplitude", "observed_phase", "model_amplitude", "model_phase",
          "amplitude_difference", "phase_difference", "vector_difference"}) {
      EXPECT_EQ(json::parse(row[column(name)]), expected[name]) << name;
    }
    for (const char* name : {"amplitude_flag", "phase_flag", "vector_flag"}) {
      const std::string& field = row[column(name)];
      EXPECT_EQ(field.empty() ? json(nullptr) : json::parse(field), expected[name]) << name;
    }
  }
  EXPECT_EQ(rows[61][2], "station");
  EXPECT_EQ(rows[61][3], "RAISED");
  EXPECT_EQ(rows[61][column("tides_pass")], "true");
  EXPECT_EQ(rows.back()[2], "all");
  EXPECT_EQ(rows.back()[column("residual_n")], "17520");
}

TEST(CompareTides, NoConstantsNoResidual) {
  // At latitude 0 the nodal corrections cannot be made: no constants, so no
  // residual and no WOF; the high and low waters need none.
  const std::string series = HEADER + reference_station("EQ", as_written, 0);
  const json s = compare_json(series, series, {"--tides", "--tolerance", "0.15"})["comparisons"][0];
  EXPECT_EQ(s["stations"][0]["tides"], json::parse(R"({"constituents": [], "pass": null})"));
  EXPECT_EQ(s["stations"][0]["residual"], nullptr);
  EXPECT_EQ(s["stations"][0]["wof"], nullptr);
  EXPECT_EQ(s["stations"][0]["wof_pass"], nullptr);
  const json& high = s["stations"][0]["high_water"];
  EXPECT_GT(high["observed"].get<int>(), 0);
  EXPECT_EQ(high["matched"], high["observed"]);  // itself, every one on time
  EXPECT_EQ(high["time_cf"], 100.0);
  EXPECT_EQ(s["all"]["residual"]["n"], 0);
  EXPECT_EQ(s["all"]["wof"], nullptr);

  // The text says why, whether the latitude is 0 or not a number at all.
  for (const char* latitude : {"0.000000", "nan"}) {
    SCOPED_TRACE(latitude);
    std::string text = reference_station("EQ", as_written, 0);
    text.replace(text.find("0.000000"), 8, latitude);
    TempDir dir;
    write_file(dir / "o", HEADER + text);
    const auto run = run_compare(dir, {"o", "o", "--tides"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string note = std::string(latitude) == "nan"
                                 ? "the station has no latitude for the nodal corrections"
                                 : "the nodal corrections of ALP1 need a latitude other than 0";
    EXPECT_NE(run.out.find("\nconstituents at EQ: " + note + "\nhigh and low waters"),
              std::string::npos)
        << run.out;
  }
}

TEST(CompareTides, OnlyAskedForAndWithoutTolerance) {
  const std::string observed = HEADER + hourly_station("A", WORKED_OBSERVED);
  const std::string model = HEADER + hourly_station("A", WORKED_MODEL);
  const json plain = compare_json(observed, model)["comparisons"][0];
  EXPECT_FALSE(plain["stations"][0].contains("high_water"));
  EXPECT_FALSE(plain["all"].contains("high_water"));

  // No tolerance: no central frequency of the amplitudes, the rest as with.
  const json s = compare_json(observed, model, {"--tides"})["comparisons"][0]["stations"][0];
  EXPECT_EQ(s["high_water"]["amplitude_cf"], nullptr);
  EXPECT_EQ(s["high_water"]["matched"], 1);
  EXPECT_EQ(s["low_water"]["time_cf"], 0.0);
}

TEST(CompareTides, SeriesReadInTimeOrder) {
  // The observed day's records last to first, and one of them twice (the
  // first in the file counts): the same high and low waters as in order.
  std::string observed = HEADER + station_line("A");
  for (std::size_t i = WORKED_OBSERVED.size(); i-- > 0;) {
    observed += record(60 * static_cast<long long>(i), WORKED_OBSERVED[i]);
    if (i == 3) observed += record(180, "5.00");
  }
  const std::string model = HEADER + hourly_station("A", WORKED_MODEL);
  const json ordered = compare_json(HEADER + hourly_station("A", WORKED_OBSERVED), model,
                                    {"--tides"})["comparisons"][0]["stations"][0];
  const json shuffled = compare_json(observed, model, {"--tides"})["comparisons"][0]["stations"][0];
  EXPECT_EQ(shuffled["high_water"], ordered["high_water"]);
  EXPECT_EQ(shuffled["low_water"], ordered["low_water"]);
}

TEST(CompareTides, ExtremaSeparationAndWrongOptions) {
  // A second crest 2 h after a higher one: a high water of its own only when
  // the separation is under 2 h.
  const std::vector<std::string> double_high = {"0.0",  "0.4",  "0.8", "1.0",  "0.9",
                                                "0.95", "0.7",  "0.3", "-0.1", "-0.4",
                                                "-0.5", "-0.3", "0.1"};
  const std::string series = HEADER + hourly_station("A", double_high);
  EXPECT_EQ(compare_json(series, series,
                         {"--tides"})["comparisons"][0]["stations"][0]["high_water"]["observed"],
            1);
  EXPECT_EQ(compare_json(series, series,
                         {"--tides", "--extrema-separation",
                          "1"})["comparisons"][0]["stations"][0]["high_water"]["observed"],
            2);

  struct Bad {
    const char* option;
    const char* value;
    const char* message;
  };
  const char* separation = "--extrema-separation: must be a positive number of hours";
  const char* thresholds = "--tide-thresholds: must be three positive numbers A,G,V";
  const Bad cases[] = {
      {"--extrema-separation", "0", separation},
      {"--extrema-separation", "-1", separation},
      {"--extrema-separation", "nan", separation},
      {"--tide-thresholds", "", thresholds},
      {"--tide-thresholds", "0.1,10", thresholds},
      {"--tide-thresholds", "0.1,10,0.1,1", thresholds},
      {"--tide-thresholds", "0,10,0.1", thresholds},
      {"--tide-thresholds", "0.1,10,", thresholds},
      {"--tide-thresholds", "0.1,x,0.1", thresholds},
      {"--tide-thresholds", "0.1,inf,0.1", thresholds},
  };
  TempDir dir;
  write_file(dir / "observed.IMEDS", series);
  write_file(dir / "model.IMEDS", series);
  for (const Bad& bad : cases) {
    SCOPED_TRACE(std::string(bad.option) + " " + bad.value);
    const tolvane_test::RunResult run =
        run_compare(dir, {"observed.IMEDS", "model.IMEDS", "--tides", bad.option, bad.value});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "tolvane-compare: " + std::string(bad.message) + "\nTry 'tolvane-compare --help'.\n");
  }
}

}  // namespace
}  // namespace tolvane::compare_test
