// Series without a spread (a stuck sensor, a model held at one level): the
// spread is zero at any offset, whatever the rounding of the mean leaves,
// what needs a spread is null, and the page is written as for any other.
#include <cmath>

#include "compare_fixture.h"

namespace tolvane::compare_test {
namespace {

// Six records from 00:00, six minutes apart.
std::string series(double offset, const std::vector<double>& deltas) {
  std::string text = HEADER + station_line("8720218");
  for (std::size_t i = 0; i < deltas.size(); ++i) {
    char value[64];
    std::snprintf(value, sizeof value, "%.4f", offset + deltas[i]);
    text += record(static_cast<long long>(6 * i), value);
  }
  return text;
}

const std::vector<double> FLAT(6, 0.0);
const std::vector<double> MOVING = {0.1, -0.2, 0.3, 0.0, 0.2, -0.1};
const std::vector<double> RAISED(6, 0.25);

TEST(CompareFlatSeries, NoSpreadIsZeroAndWhatNeedsOneIsNull) {
  enum Flat { OBSERVED, MODEL, BOTH, BOTH_EQUAL };
  struct Case {
    Flat flat;
    const std::vector<double>& observed;
    const std::vector<double>& model;
  };
  const Case cases[] = {{OBSERVED, FLAT, MOVING},
                        {MODEL, MOVING, FLAT},
                        {BOTH, FLAT, RAISED},
                        {BOTH_EQUAL, FLAT, FLAT}};
  for (const double offset : {0.1, 1e6, -99.5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("offset " + std::to_string(offset) + ", case " + std::to_string(c.flat));
      TempDir dir;
      write_file(dir / "o.IMEDS", series(offset, c.observed));
      write_file(dir / "m.IMEDS", series(offset, c.model));
      const auto run =
          run_compare(dir, {"--json", "--html", "page.html", "o.IMEDS", "m.IMEDS"});
      ASSERT_EQ(run.status, 0) << run.err;
      const nlohmann::json s = nlohmann::json::parse(run.out)["comparisons"][0]["stations"][0];
      ASSERT_EQ(s["n"], 6);
      const bool observed_flat = c.flat != MODEL;
      const bool model_flat = c.flat != OBSERVED;
      // A moving series: Σd² = 0.19, mean 0.05, variance 0.19/6 − 0.05² = 7/240.
      EXPECT_NEAR(s["std_obs"].get<double>(), observed_flat ? 0 : std::sqrt(7.0 / 240), 1e-6);
      EXPECT_NEAR(s["std_model"].get<double>(), model_flat ? 0 : std::sqrt(7.0 / 240), 1e-6);
      if (observed_flat) {
        EXPECT_EQ(s["std_obs"], 0.0);
      }
      if (model_flat) {
        EXPECT_EQ(s["std_model"], 0.0);
      }
      // r needs both spreads; nse and the line need the observed one.
      EXPECT_TRUE(s["r"].is_null());
      EXPECT_EQ(s["nse"].is_null(), observed_flat);
      EXPECT_EQ(s["slope"].is_null(), observed_flat);
      EXPECT_EQ(s["intercept"].is_null(), observed_flat);
      if (c.flat == MODEL) {
        // A flat model is a flat line through its mean.
        EXPECT_EQ(s["slope"], 0.0);
        EXPECT_EQ(s["intercept"], s["mean_model"]);
      }
      if (c.flat == BOTH || c.flat == BOTH_EQUAL) {
        EXPECT_EQ(s["crmse"], 0.0);
      }
      // d: 1 − Σe² / Σ(|M − Ō| + |O − Ō|)², which is 1 − Σe²/Σe² = 0 when
      // O is flat; with nothing in either sum it is null.
      if (c.flat == BOTH_EQUAL) {
        EXPECT_TRUE(s["d"].is_null());
        EXPECT_EQ(s["rmse"], 0.0);
      } else {
        ASSERT_TRUE(s["d"].is_number());
        if (observed_flat) {
          EXPECT_NEAR(s["d"].get<double>(), 0.0, 1e-9);
        }
      }
      const std::string page = tolvane_test::read_file(dir / "page.html");
      EXPECT_NE(page.find("<svg class=\"taylor\""), std::string::npos);
      EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
    }
  }
}

}  // namespace
}  // namespace tolvane::compare_test
