// The texts of computed numbers: the shortest that reads back the same, and
// fixed decimals for tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "report/number_text.h"

namespace {

using tolvane::report::fixed_text;
using tolvane::report::shortest_text;

TEST(NumberText, ShortestTextReadsBackTheSame) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {1.62, "1.62"},
      {1.6199999999999999, "1.6199999999999999"},  // the double below 1.62
      {0.1 + 0.2, "0.30000000000000004"},
      {10.815, "10.815"},
      {-0.0, "-0"},
      {0.0, "0"},
      {30.3986, "30.3986"},
      {-81.3997, "-81.3997"},
      {1e30, "1e+30"},
      {-99999, "-99999"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::nan(""), "NaN"},
      {HUGE_VAL, "+Infinity"},
      {-HUGE_VAL, "-Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortest_text(c.value), c.text) << c.text;
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(c.text, nullptr), c.value) << c.text;
    }
  }
}

TEST(NumberText, FixedDecimalsRoundTheDouble) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.0412, 4, "0.0412"},
      {99.58, 1, "99.6"},
      {-0.00004, 4, "-0.0000"},
      {0.125, 2, "0.12"},  // exactly half: to even
      {0.375, 2, "0.38"},  // exactly half: to even
      {0.15, 1, "0.1"},    // the double is 0.1499999999999999944...
      {2.5, 0, "2"},
      {1234567.0, 3, "1234567.000"},
      {1e20, 1, "100000000000000000000.0"},
      {std::nan(""), 2, "NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed_text(c.value, c.decimals), c.text) << c.text;
  }
}

// Table fields: right-aligned in their width, and a figure that fills or
// passes it keeps a blank before it.
TEST(NumberText, FixedFieldsStayApart) {
  const struct {
    std::optional<double> value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {12.5, 6, 1, "  12.5"},       {1234.5, 6, 1, " 1234.5"},
      {-1234.5, 6, 1, " -1234.5"},  {-100000.1193, 10, 4, " -100000.1193"},
      {std::nullopt, 4, 1, "   -"}, {0.1768, 10, 4, "    0.1768"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tolvane::report::fixed_field(c.value, c.width, c.decimals), c.text) << c.text;
  }
}

}  // namespace
