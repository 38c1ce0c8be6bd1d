// The error month by month: pairs placed in the calendar month of their
// observed time, whether the times rise or come back, across month and year
// ends, leap days and 1970; and the same rows, bit for bit, as months named
// pair by pair from each time's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "compare/compare.h"
#include "compare/compensated_sum.h"
#include "compare/station_details.h"

namespace tolvane::compare {
namespace {

Seconds at(const std::string& text) {
  Seconds time = 0;
  EXPECT_TRUE(read_time_text(text, time)) << text;
  return time;
}

// Pairs of observed 0 and the model's error at each time.
Pairs pairs_of(const std::vector<std::pair<std::string, double>>& errors) {
  Pairs pairs;
  for (const auto& [text, e] : errors) {
    pairs.times.push_back(at(text));
    pairs.observed.push_back(0);
    pairs.model.push_back(e);
    pairs.follows_pair.push_back(0);
  }
  return pairs;
}

TEST(MonthlyRows, PairsGoToTheMonthOfTheirTime) {
  const Pairs pairs = pairs_of({
      {"1969-12-31T23:59:59", 2},  // the last second before 1970
      {"1970-01-01T00:00:00", 4},
      {"1970-01-31T23:59:59", -4},
      {"1970-02-01T00:00:00", 3},
      {"1969-12-01T00:00:00", -2},  // back to a month met before
      {"2024-02-29T12:00:00", 1},   // a leap day
      {"2024-03-01T00:00:00", 5},
      {"2024-02-01T00:00:00", 1},
      {"0001-01-01T00:00:00", 6},
      {"9999-12-31T23:59:59", -6},
      {"2023-12-31T23:00:00", 0.5},
      {"2024-01-01T00:00:00", -0.5},
  });
  struct Row {
    const char* month;
    std::uint64_t n;
    double bias, rmse;
  };
  // Each month's bias and rmse worked from its errors by hand.
  const Row expected[] = {
      {"0001-01", 1, 6, 6}, {"1969-12", 2, 0, 2},     {"1970-01", 2, 0, 4},
      {"1970-02", 1, 3, 3}, {"2023-12", 1, 0.5, 0.5}, {"2024-01", 1, -0.5, 0.5},
      {"2024-02", 2, 1, 1}, {"2024-03", 1, 5, 5},     {"9999-12", 1, -6, 6},
  };
  const std::vector<MonthRow> rows = monthly_rows(pairs);
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].month, expected[i].month);
    EXPECT_EQ(rows[i].n, expected[i].n) << rows[i].month;
    EXPECT_EQ(rows[i].bias, expected[i].bias) << rows[i].month;
    EXPECT_EQ(rows[i].rmse, expected[i].rmse) << rows[i].month;
  }
}

// Months named from each pair's time text, sums in the pairs' order.
std::vector<MonthRow> rows_named_pair_by_pair(const Pairs& pairs) {
  struct Sums {
    std::uint64_t n = 0;
    detail::CompensatedSum e, e2;
  };
  std::map<std::string, Sums> months;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    Sums& sums = months[imeds::time_text(pairs.times[i]).substr(0, 7)];
    const double e = pairs.model[i] - pairs.observed[i];
    ++sums.n;
    sums.e.add(e);
    sums.e2.add(e * e);
  }
  std::vector<MonthRow> rows;
  for (const auto& [month, sums] : months) {
    const auto n = static_cast<double>(sums.n);
    rows.push_back(MonthRow{month, sums.n, sums.e.value() / n, std::sqrt(sums.e2.value() / n)});
  }
  return rows;
}

TEST(MonthlyRows, TheSameRowsAsMonthsNamedPairByPair) {
  std::mt19937_64 random(20270105);
  std::normal_distribution<double> error(0.01, 0.2);
  struct Case {
    const char* name;
    Seconds first;
    Seconds step;
    std::size_t count;
    bool shuffled;
  };
  const Case cases[] = {
      {"hourly over two years with a leap day", at("2023-06-15T07:00:00"), 3600, 17544, false},
      {"every six minutes across 1970", at("1969-11-20T00:00:00"), 360, 40000, false},
      {"ten days a step across centuries", at("1899-01-01T00:00:00"), 864000, 8000, false},
      {"hourly, out of order", at("2011-12-01T00:00:00"), 3600, 5000, true},
  };
  for (const Case& c : cases) {
    Pairs pairs;
    for (std::size_t i = 0; i < c.count; ++i) {
      pairs.times.push_back(c.first + static_cast<Seconds>(i) * c.step);
      pairs.observed.push_back(1.5 + error(random));
      pairs.model.push_back(1.5 + error(random));
      pairs.follows_pair.push_back(1);
    }
    if (c.shuffled) {
      std::shuffle(pairs.times.begin(), pairs.times.end(), random);
    }
    const std::vector<MonthRow> expected = rows_named_pair_by_pair(pairs);
    const std::vector<MonthRow> rows = monthly_rows(pairs);
    ASSERT_EQ(rows.size(), expected.size()) << c.name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].month, expected[i].month) << c.name;
      EXPECT_EQ(rows[i].n, expected[i].n) << c.name << ", " << rows[i].month;
      EXPECT_EQ(rows[i].bias, expected[i].bias) << c.name << ", " << rows[i].month;
      EXPECT_EQ(rows[i].rmse, expected[i].rmse) << c.name << ", " << rows[i].month;
    }
  }
}

}  // namespace
}  // namespace tolvane::compare
