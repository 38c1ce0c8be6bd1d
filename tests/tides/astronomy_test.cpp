// The time base, the astronomical arguments, the frequencies and the nodal
// corrections at the worked points of the analysis's definition.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "tides/constituent_terms.h"
#include "tides/tides.h"

namespace tolvane::tides {
namespace {

constexpr double TWO_PI = 6.283185307179586;

TEST(DayNumber, IsTheSecondsOverADayPlusTheEpochsDay) {
  // 1609459200 / 86400 = 18628 days, and the epoch's own day is 719163, which gives 737791. The
  // comparisons are exact, although doubles of this size are about 1.2e-10 days apart.
  EXPECT_EQ(day_number(1609459200), 737791.0);               // 2021-01-01T00:00:00
  EXPECT_EQ(day_number(1262307600), 733773.0416666666);      // 2010-01-01T01:00:00
  EXPECT_EQ(day_number(1609504200), 737791.5208333334);      // 2021-01-01T12:30:00
  // Seconds before the epoch are negative: -719162 days + 719163 = 1, so day 1 is the first day of
  // year 1.
  EXPECT_EQ(day_number(-62135596800), 1.0);                  // 0001-01-01T00:00:00
}

TEST(AstronomicalArguments, AtTheWorkedDay) {
  const AstronomicalArguments a = astronomical_arguments(737791.0);
  // Arguments are in cycles, reduced to a fraction of one. At midnight the first is the third less
  // the second: 0.780205 - 0.355181 = 0.425024.
  const double expected[6] = {0.42502423658483224, 0.35518113138937224, 0.7802053679742045,
                              0.6052040230909235,  0.7809409668770488,  0.7869492324000801};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(a.cycles[k], expected[k], 1e-13) << k;
  const std::array<double, 6> rates = argument_rates(737791.0);
  // Rates are in cycles per day, and the first again follows from others: 1 + 0.002738 - 0.036601
  // = 0.966137. The tolerance of 1e-16 is below the spacing of doubles near 0.97, so that rate
  // must match to the last bit.
  const double expected_rates[6] = {0.9661368080653947,    0.036601101255267166,
                                    0.0027379093206617773, 0.0003094538742181169,
                                    0.00014709384522840744, 1.3082992980518404e-07};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(rates[k], expected_rates[k], 1e-16) << k;
}

// F = |term| and V + U = arg(term) / 2 pi (modulo 1) at 2021-01-01, 35.2 N.
TEST(ConstituentTerms, NodalCorrectionsAndArgumentsAtTheWorkedDay) {
  struct Case {
    const char* name;
    double f, u, v;
  };
  // Here u and v are in cycles, and v is not held to one range: O1's is negative and M4's exceeds
  // 1. M4 is M2 taken twice: f is 0.993030 squared = 0.986108, and both u and v are doubled.
  const Case cases[] = {
      {"M2", 0.99302979521182, -0.005433285216099, 0.850048473169664},
      {"K1", 1.03636780191509, -0.02327341725881, 0.030205367974204},
      {"O1", 1.054740796072822, 0.026651318021536, -0.18015689480454},
      {"S2", 1.000360503360527, 0.000377649646748, 0},
      {"N2", 0.992907430352898, -0.006339946505431, 0.100071364871216},
      {"M4", 0.986108174178429, -0.010866570432198, 1.700096946339329},
  };
  std::vector<std::size_t> indices;
  for (const Case& c : cases) indices.push_back(*find_constituent(c.name));
  ConstituentTerms terms;
  std::string problem;
  ASSERT_TRUE(plan_constituent_terms(indices, 35.2, true, terms, problem));
  // The evaluation gets a bare pointer, so the buffer must already hold one element for each
  // planned index; results come in the order of the indices.
  std::vector<std::complex<double>> out(indices.size());
  evaluate_constituent_terms(terms, 737791.0, out.data());
  for (std::size_t k = 0; k < indices.size(); ++k) {
    EXPECT_NEAR(std::abs(out[k]), cases[k].f, 1e-13) << cases[k].name;
    const double cycles = std::arg(out[k]) / TWO_PI;
    // std::arg gives at most half a cycle either way, so only the difference modulo 1 means
    // anything. For M4, u + v = 1.689230 while the angle comes back as -0.310770; they differ by 2
    // whole cycles, and the remainder is 0.
    EXPECT_NEAR(std::remainder(cycles - cases[k].u - cases[k].v, 1.0), 0.0, 1e-12)
        << cases[k].name;
  }
  // Without the corrections F = 1 and U = 0; the arguments stay.
  ASSERT_TRUE(plan_constituent_terms(indices, 35.2, false, terms, problem));
  // The evaluation takes no latitude or correction switch: both are settled in the plan, which
  // therefore had to be made again first.
  evaluate_constituent_terms(terms, 737791.0, out.data());
  for (std::size_t k = 0; k < indices.size(); ++k) {
    EXPECT_NEAR(std::abs(out[k]), 1.0, 1e-14) << cases[k].name;
    EXPECT_NEAR(std::remainder(std::arg(out[k]) / TWO_PI - cases[k].v, 1.0), 0.0, 1e-12)
        << cases[k].name;
  }
}

// M7 is M2 to the power 3.5: F_M2^3.5 and 3.5 (V + U) of M2 with V reduced
// as the reduced argument gives it, which a product of powers cannot.
TEST(ConstituentTerms, AHalfIntegerCoefficientFollowsTheReducedArgument) {
  const std::vector<std::size_t> indices = {*find_constituent("M2"), *find_constituent("M7")};
  ConstituentTerms terms;
  std::string problem;
  ASSERT_TRUE(plan_constituent_terms(indices, 35.2, true, terms, problem));
  std::complex<double> out[2];
  evaluate_constituent_terms(terms, 737791.0, out);
  EXPECT_NEAR(std::abs(out[1]), std::pow(0.99302979521182, 3.5), 1e-13);
  // The sum must be multiplied before whole turns are dropped: 3.5 * 0.844615 = 2.956153, a phase
  // of 0.956153. Starting from the equal angle -0.155385 gives -0.543847, a phase of 0.456153,
  // half a turn off, which would flip the sign of both parts.
  const double cycles = 3.5 * (0.850048473169664 - 0.005433285216099);
  EXPECT_NEAR(out[1].real(), std::abs(out[1]) * std::cos(TWO_PI * cycles), 1e-12);
  EXPECT_NEAR(out[1].imag(), std::abs(out[1]) * std::sin(TWO_PI * cycles), 1e-12);
}

TEST(ConstituentTerms, ALatitudeOfZeroIsRefusedWhereTheCorrectionsNeedOne) {
  ConstituentTerms terms;
  std::string problem;
  // K1's corrections divide by the latitude's sine; S2's need none of it,
  // and without corrections none is needed.
  EXPECT_FALSE(plan_constituent_terms({*find_constituent("K1")}, 0.0, true, terms, problem));
  EXPECT_EQ(problem, "the nodal corrections of K1 need a latitude other than 0");
  // The refusal depends on the constituents planned, not on the latitude alone: M2 is accepted at
  // 0 with corrections on.
  EXPECT_TRUE(plan_constituent_terms({*find_constituent("M2")}, 0.0, true, terms, problem));
  EXPECT_TRUE(plan_constituent_terms({*find_constituent("K1")}, 0.0, false, terms, problem));
}

TEST(RayleighChoice, CountsAtTheWorkedLengths) {
  struct Case {
    double length;
    std::size_t count;
  };
  // Each boundary from the table's separations: 1 / (24 L) <= separation.
  const Case cases[] = {{0.5, 0},  {1, 4},   {2, 8},   {15, 17},  {30, 29},
                        {32, 35},  {365, 59}, {366, 67}, {471.9, 68}, {10000, 68}};
  // The choice is left at its default, which selects by record length. At 0.5 days 1 / 12 = 0.0833
  // exceeds M2's 0.0805, so M2 is out; at 1 day 1 / 24 = 0.0417 lets it in.
  AnalysisOptions options;
  std::string unknown;
  for (const Case& c : cases) {
    EXPECT_EQ(choose_constituents(options, c.length, unknown).size(), c.count) << c.length;
  }
  // M2 enters exactly at L = 1 / (24 * 0.0805114) days.
  const double separation = constituent_table()[*find_constituent("M2")].rayleigh_separation;
  const double boundary = 1.0 / (24.0 * separation);
  const auto names_at = [&](double length) {
    std::vector<std::string> names;
    for (std::size_t k : choose_constituents(options, length, unknown)) {
      names.push_back(constituent_table()[k].name);
    }
    return names;
  };
  const auto at = names_at(boundary);
  EXPECT_NE(std::find(at.begin(), at.end(), "M2"), at.end());
  // The limit itself is included, about 0.5175 days for M2; a record shorter by one part in 1e9
  // must already lose it.
  const auto before = names_at(boundary * (1 - 1e-9));
  EXPECT_EQ(std::find(before.begin(), before.end(), "M2"), before.end());
}

TEST(ConstituentChoice, ListsAndTheNos37) {
  AnalysisOptions options;
  std::string unknown;
  options.choice = CHOICE_NOS37;
  // This set ignores the length: one day would leave only 4 constituents if chosen by separation.
  const auto nos = choose_constituents(options, 1.0, unknown);
  ASSERT_EQ(nos.size(), 37u);
  EXPECT_EQ(constituent_table()[nos[0]].name, "M2");
  EXPECT_EQ(constituent_table()[nos[36]].name, "MS4");
  options.choice = CHOICE_LIST;
  options.names = {"K1", "M2", "K1"};
  const auto listed = choose_constituents(options, 1.0, unknown);
  ASSERT_EQ(listed.size(), 2u);  // as given, once each
  EXPECT_EQ(constituent_table()[listed[0]].name, "K1");
  options.names = {"M2", "XX9"};
  // One unknown name empties the whole choice, even though M2 is known, and the culprit is
  // reported through the last argument.
  EXPECT_TRUE(choose_constituents(options, 1.0, unknown).empty());
  EXPECT_EQ(unknown, "XX9");
  // Cleared so that the name checked below can only come from the next call.
  unknown.clear();
  options.names = {"Z0"};  // the mean is never a constituent
  EXPECT_TRUE(choose_constituents(options, 1.0, unknown).empty());
  EXPECT_EQ(unknown, "Z0");
}

}  // namespace
}  // namespace tolvane::tides
