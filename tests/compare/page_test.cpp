// The page of --html: the Taylor diagram's geometry, and the page opened in
// a real browser (headless Chromium): its charts drawn without a console
// message, and texts from the files shown as text, running none of them.
#include <cmath>
#include <optional>
#include <sstream>

#include "compare/statistics.h"
#include "compare/station_map.h"
#include "compare/taylor_diagram.h"
#include "compare/tide_html.h"
#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

const std::string CHROMIUM = "/usr/bin/chromium";

TEST(ComparePage, TaylorPointsLieAtTheirCentredErrorFromTheReference) {
  // The diagram's promise: the distance from (1, 0) is crmse / std_obs.
  struct Case {
    std::vector<double> observed, model;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, {1.5, 1.5, 3.5, 5}}, {{1, 2, 3, 4}, {4, 3, 2, 1}},  // r = -1
      {{1, 2, 3, 4}, {2, 3, 4, 5}},  // r = 1, same spread: on the reference
      {{0, 10, 0, 10}, {1, 1, 2, 2}},     {{1e6, 1e6 + 1, 1e6 + 3}, {1e6 + 0.5, 1e6 + 2, 1e6 + 2}},
  };
  for (const Case& c : cases) {
    compare::Pairs pairs;
    pairs.observed = c.observed;
    pairs.model = c.model;
    const compare::Statistics s = compare::pair_statistics(pairs, c.observed.size());
    const auto point = compare::taylor_point(s);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(std::hypot(point->x - 1, point->y), *s.crmse / *s.std_obs, 1e-9);
    EXPECT_NEAR(std::hypot(point->x, point->y), *s.std_model / *s.std_obs, 1e-12);
    EXPECT_NEAR(point->x / std::hypot(point->x, point->y), *s.r, 1e-12);
    EXPECT_GE(point->y, 0);
  }
  compare::Statistics flat;  // no r: no point
  flat.std_obs = 1;
  flat.std_model = 1;
  EXPECT_FALSE(compare::taylor_point(flat).has_value());
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(ComparePage, TaylorArcsAreCountedNotStepped) {
  // Arcs every 0.5 out to the reach, 1.1 times the farthest point (at least
  // 1.5), the step doubled until there are at most ten of them.
  struct Case {
    double ratio;  // std_model / std_obs, with r = 1
    int arcs;
  };
  const Case cases[] = {
      {1, 3},        // reach 1.5: 0.5, 1, 1.5
      {4, 8},        // reach 4.4: 0.5 ... 4
      {1e12, 8},     // reach 1.1e12 / 5 = 2.2e11 ≤ 2^38: step 2^37, 8 arcs to 1.0995e12
      {1e308, 9},    // reach 1.1e308 / 5 ≤ 2^1021: step 2^1020 = 1.12e307
      {1.7e308, 0},  // 1.1 × 1.7e308 passes the largest double: not drawn, reach 1.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    compare::StationResult station;
    station.identifier = "far";
    station.statistics.r = 1;
    station.statistics.std_obs = 1;
    station.statistics.std_model = c.ratio;
    const std::string svg = compare::taylor_svg({station});
    const bool drawn = c.arcs > 0;
    EXPECT_EQ(count_of(svg, "<path class=\"grid\""), static_cast<std::size_t>(drawn ? c.arcs : 3));
    EXPECT_EQ(count_of(svg, "<g class=\"station\">"), drawn ? 1u : 0u);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
  }
}

// What lies between each `start` and the next `end` in `svg`, in order.
std::vector<std::string> all_between(const std::string& svg, const std::string& start,
                                     const std::string& end) {
  std::vector<std::string> found;
  for (auto at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const auto from = at + start.size();
    found.push_back(svg.substr(from, svg.find(end, from) - from));
  }
  return found;
}

TEST(ComparePage, MapColoursTheLowestGreenOnlyWhenThereIsOne) {
  // Green is #28aa30 (40, 170, 48) and red #f01e30 (40 + 200, 170 - 140, 48);
  // one station, or RMSEs all equal, have no lowest: all blue.
  struct Case {
    std::vector<std::optional<double>> rmses;
    std::vector<std::string> fills;
  };
  const Case cases[] = {
      {{0.25}, {"#3070c0"}},
      {{0.25, 0.25, 0.25}, {"#3070c0", "#3070c0", "#3070c0"}},
      {{0.25, std::nullopt, 0.25}, {"#3070c0", "#999999", "#3070c0"}},
      {{0.5, 0.25, 0.75}, {"#8c6430", "#28aa30", "#f01e30"}},  // half way: 140 = 0x8c, 100 = 0x64
  };
  for (const Case& c : cases) {
    std::vector<compare::StationResult> stations;
    for (std::size_t i = 0; i < c.rmses.size(); ++i) {
      compare::StationResult s;
      s.identifier = "S" + std::to_string(i);
      s.latitude = 30 + static_cast<double>(i);
      s.longitude = -90;
      s.statistics.rmse = c.rmses[i];
      stations.push_back(s);
    }
    EXPECT_EQ(all_between(compare::station_map_svg(stations), " fill=\"", "\""), c.fills);
  }
}

TEST(ComparePage, TaylorArcsAreLabelledWithTheirRadius) {
  struct Case {
    double ratio;  // std_model / std_obs, with r = 1
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {1, {"0.5", "1", "1.5"}},                        // reach 1.5
      {4, {"0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4"}},  // reach 4.4
      {9, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},     // reach 9.9: step 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    compare::StationResult station;
    station.identifier = "far";
    station.statistics.r = 1;
    station.statistics.std_obs = 1;
    station.statistics.std_model = c.ratio;
    const std::string svg = compare::taylor_svg({station});
    std::vector<std::string> labels;
    for (const std::string& text : all_between(svg, "<text class=\"radius\"", "</text>"))
      labels.push_back(text.substr(text.find('>') + 1));
    EXPECT_EQ(labels, c.labels);
  }
}

struct LoadedPage {
  std::string dom;
  std::vector<std::string> console;
};

LoadedPage load_page(const std::string& page) {
  TempDir profile;
  tolvane_test::RunOptions options;
  options.args = {"--headless",
                  "--no-sandbox",
                  "--disable-gpu",
                  "--disable-quic",
                  "--no-first-run",
                  "--disable-background-networking",
                  "--disable-component-update",
                  "--disable-sync",
                  "--user-data-dir=" + profile.path.string(),
                  "--enable-logging=stderr",
                  "--log-level=0",
                  "--dump-dom",
                  "file://" + page};
  const auto run = tolvane_test::run_program(CHROMIUM, profile.path.string(), "", options);
  EXPECT_EQ(run.status, 0) << run.err;
  LoadedPage loaded{run.out, {}};
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(":CONSOLE") != std::string::npos) loaded.console.push_back(line);
  }
  return loaded;
}

TEST(ComparePage, ChartsAndHostileIdentifiersInBrowser) {
  if (!tolvane_test::file_exists(CHROMIUM)) GTEST_SKIP() << "chromium is not installed";
  // Three stations with pairs (four charts each), one without; identifiers
  // that would be markup or script if they were not escaped.
  const std::string hostile = "<img src=x onerror=\"document.title='ran'\">";
  const std::string closing = "</script><script>document.title='ran'</script>";
  std::string observed = HEADER, model = HEADER;
  const std::string names[] = {hostile, closing, "A&B", "EMPTY"};
  for (int s = 0; s < 4; ++s) {
    observed += station_line(names[s], 30 + s, -81 + s);
    model += station_line(names[s], 30 + s, -81 + s);
    if (s == 3) continue;
    for (int i = 0; i < 50; ++i) {
      char o[32], m[32];
      std::snprintf(o, sizeof o, "%.4f", std::sin(i / 5.0) + s);
      std::snprintf(m, sizeof m, "%.4f", std::sin(i / 5.0 + 0.2) * 1.1 + s + 0.05);
      observed += record(6 * i, o);
      model += record(6 * i, m);
    }
  }
  TempDir dir;
  write_file(dir / "o.IMEDS", observed);
  write_file(dir / "m.IMEDS", model);
  const auto run =
      run_compare(dir, {"--tolerance", "0.1", "--html", "page.html", "o.IMEDS", "m.IMEDS"});
  ASSERT_EQ(run.status, 0) << run.err;
  const LoadedPage page = load_page(dir / "page.html");
  EXPECT_EQ(page.console, std::vector<std::string>{});
  EXPECT_NE(page.dom.find("data-charts=\"12\""), std::string::npos);
  EXPECT_EQ(count_of(page.dom, "<canvas"), 12u);
  EXPECT_EQ(count_of(page.dom, "<svg class=\"taylor\""), 1u);
  EXPECT_EQ(count_of(page.dom, "<svg class=\"map\""), 1u);
  EXPECT_EQ(count_of(page.dom, "<g class=\"station\">"), 3u + 4u);  // Taylor, map
  EXPECT_NE(page.dom.find("No pairs: no chart."), std::string::npos);
  // Shown as text: escaped in the table, the figures and the headings; no
  // element made of them and nothing run.
  EXPECT_EQ(page.dom.find("<img"), std::string::npos);
  EXPECT_EQ(page.dom.find("<title>ran</title>"), std::string::npos);
  EXPECT_NE(page.dom.find("&lt;img src=x onerror=\"document.title='ran'\"&gt;"), std::string::npos);
  EXPECT_GE(count_of(page.dom, "&lt;/script&gt;&lt;script&gt;"), 3u);
  EXPECT_GE(count_of(page.dom, "A&amp;B"), 3u);
}

}  // namespace
}  // namespace tolvane::compare_test

namespace tolvane::compare_test {
namespace {

TEST(ComparePage, TidesTableAndMarkedExtremaInBrowser) {
  if (!tolvane_test::file_exists(CHROMIUM)) GTEST_SKIP() << "chromium is not installed";
  // The day worked in the description of the high and low waters, hourly.
  const char* observed_values[] = {
      "0.10",  "0.45", "0.80", "0.95", "0.90", "0.60", "0.20", "-0.25", "-0.60", "-0.75", "-0.70",
      "-0.40", "0.00", "0.40", "0.70", "0.70", "0.50", "0.10", "-0.30", "-0.55", "-0.50", "-0.20"};
  const char* model_values[] = {
      "0.05",  "0.30",  "0.70", "0.92", "1.00", "0.80", "0.40", "-0.05", "-0.45", "-0.70", "-0.80",
      "-0.65", "-0.30", "0.10", "0.50", "0.78", "0.72", "0.40", "0.00",  "-0.40", "-0.62", "-0.58"};
  std::string observed = HEADER + station_line("A"), model = HEADER + station_line("A");
  for (int i = 0; i < 22; ++i) {
    observed += record(60 * i, observed_values[i]);
    model += record(60 * i, model_values[i]);
  }
  TempDir dir;
  write_file(dir / "o.IMEDS", observed);
  write_file(dir / "m.IMEDS", model);
  const auto run = run_compare(
      dir, {"--tides", "--tolerance", "0.15", "--html", "page.html", "o.IMEDS", "m.IMEDS"});
  ASSERT_EQ(run.status, 0) << run.err;

  // The chart's data: each side's extrema at their records' times.
  const std::string html = tolvane_test::read_file(dir / "page.html");
  const std::string open = "<script type=\"application/json\" id=\"chart-data\">";
  const std::size_t from = html.find(open) + open.size();
  const nlohmann::json data =
      nlohmann::json::parse(html.substr(from, html.find("</script>", from) - from));
  const nlohmann::json& tides = data[0]["stations"][0]["tides"];
  const imeds::Seconds day = imeds::seconds_since_1970(2024, 9, 26, 0, 0, 0);
  const auto at = [day](std::vector<int> hours) {
    std::vector<imeds::Seconds> times;
    for (const int h : hours) times.push_back(day + 3600 * h);
    return times;
  };
  EXPECT_EQ(tides["observed_highs"]["t"].get<std::vector<imeds::Seconds>>(), at({3}));
  EXPECT_EQ(tides["observed_lows"]["t"].get<std::vector<imeds::Seconds>>(), at({9, 19}));
  EXPECT_EQ(tides["model_highs"]["t"].get<std::vector<imeds::Seconds>>(), at({4, 15}));
  EXPECT_EQ(tides["model_lows"]["t"].get<std::vector<imeds::Seconds>>(), at({10, 20}));
  EXPECT_EQ(tides["model_highs"]["v"], nlohmann::json::parse("[1.0, 0.78]"));

  // In the browser: drawn without a message, both sides' extrema in the
  // series chart's legend, the table's lines for A and all.
  const LoadedPage page = load_page(dir / "page.html");
  EXPECT_EQ(page.console, std::vector<std::string>{});
  // The day is long enough for M2 alone: the residuals have a chart of
  // their own, beside the four.
  EXPECT_NE(page.dom.find("data-charts=\"5\""), std::string::npos);
  EXPECT_EQ(count_of(page.dom,
                     "<div class=\"u-title\">Non-tidal residual (each series minus its "
                     "own tide)</div>"),
            1u);
  EXPECT_EQ(count_of(page.dom, "<table class=\"tides\">"), 1u);
  EXPECT_EQ(count_of(page.dom, "<table class=\"residual\">"), 1u);
  EXPECT_EQ(count_of(page.dom, "<details class=\"constituents\">"), 1u);
  EXPECT_EQ(count_of(page.dom, "<div class=\"u-label\">observed high and low waters</div>"), 1u);
  EXPECT_EQ(count_of(page.dom, "<div class=\"u-label\">model high and low waters</div>"), 1u);
  EXPECT_EQ(count_of(page.dom, "<table class=\"extrema\">"), 1u);
  EXPECT_NE(page.dom.find("<tr><td class=\"text\">A</td><td class=\"text\">high</td><td>1</td>"
                          "<td>2</td><td>1</td><td>0</td><td>1</td><td>0.0500</td>"),
            std::string::npos);
  EXPECT_NE(page.dom.find("<tr><td class=\"text\">all</td><td class=\"text\">low</td><td>2</td>"
                          "<td>2</td><td>2</td><td>0</td><td>0</td><td>-0.0600</td>"),
            std::string::npos);
}

}  // namespace
}  // namespace tolvane::compare_test

namespace tolvane::compare_test {
namespace {

using namespace tolvane::compare;

TEST(ComparePage, PhasorsAtTheirAmplitudeAndPhase) {
  // Two judged constituents: the largest amplitude reaches the circle
  // (radius 140 about 160, 160), phases counted anticlockwise from east.
  Comparison c;
  c.all_tides.emplace();
  StationResult station;
  station.identifier = "S";
  station.tides.emplace();
  const auto judged = [](const char* name, double ao, double go, double am, double gm) {
    ConstituentDifference d;
    d.name = name;
    d.observed_amplitude = ao;
    d.observed_phase = go;
    d.model_amplitude = am;
    d.model_phase = gm;
    d.amplitude_flag = d.phase_flag = d.vector_flag = false;
    return d;
  };
  station.tides->constituents = {judged("M2", 1, 90, 0.5, 180), judged("K1", 0.5, 0, 0.25, 270)};
  ConstituentDifference noise = judged("S2", 2, 45, 2, 45);
  noise.amplitude_flag = noise.phase_flag = noise.vector_flag = std::nullopt;  // not judged
  station.tides->constituents.push_back(noise);
  c.stations.push_back(station);
  std::ostringstream out;
  write_tides_tables(out, c);
  const std::string page = out.str();
  EXPECT_EQ(count_of(page, "<g class=\"phasor\">"), 2u);
  for (const char* point : {
           "<circle class=\"observed\" cx=\"160.00\" cy=\"20.00\"",   // M2: 1 at 90
           "<circle class=\"model\" cx=\"90.00\" cy=\"160.00\"",      // 0.5 at 180
           "<circle class=\"observed\" cx=\"230.00\" cy=\"160.00\"",  // K1: 0.5 at 0
           "<circle class=\"model\" cx=\"160.00\" cy=\"195.00\"",     // 0.25 at 270
       }) {
    EXPECT_NE(page.find(point), std::string::npos) << point;
  }
  EXPECT_EQ(page.find(">S2</text>"), std::string::npos);
}

}  // namespace
}  // namespace tolvane::compare_test
