// The values at chosen ranks, found without sorting, against a plain sort:
// over sets whose spread defeats an even cut (ties, both zeros, a range
// beyond the largest number, subnormals, powers of two across the exponent
// range) and with gathering limits small enough to force every round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "compare/pooled_pairs.h"
#include "compare/rank_selection.h"

namespace tolvane::compare {
namespace {

// The values at `ranks` of `values`, read in runs of `run` numbers.
std::vector<double> at_ranks(const std::vector<double>& values,
                             const std::vector<std::size_t>& ranks, std::size_t run,
                             const SelectionLimits& limits, int& readings) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::vector<RankWanted> wanted;
  for (std::size_t i = 0; i < ranks.size(); ++i) wanted.push_back(RankWanted{ranks[i], i});
  std::vector<double> out(ranks.size(), std::nan(""));
  readings = 0;
  const auto source = [&](auto visit) {
    ++readings;
    for (std::size_t at = 0; at < values.size(); at += run) {
      visit(values.data() + at, std::min(run, values.size() - at));
    }
    return true;
  };
  EXPECT_TRUE(values_at_ranks(source, *low, *high, values.size(), wanted, out, limits));
  return out;
}

std::vector<std::size_t> all_ranks(std::size_t count) {
  std::vector<std::size_t> ranks(count);
  for (std::size_t i = 0; i < count; ++i) ranks[i] = i;
  return ranks;
}

// Every rank of `values`, read in runs of `run` numbers.
std::vector<double> every_rank(const std::vector<double>& values, std::size_t run,
                               std::size_t gather_limit, int& readings) {
  return at_ranks(values, all_ranks(values.size()), run,
                  SelectionLimits{gather_limit, gather_limit}, readings);
}

TEST(RankSelection, EveryRankAgreesWithASort) {
  const double big = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  std::mt19937_64 random(20261218);
  std::normal_distribution<double> level(1.5, 0.4);
  std::vector<double> tide, offset, spike, powers, ties;
  for (int i = 0; i < 3000; ++i) {
    tide.push_back(std::round(level(random) * 1000) / 1000);
    offset.push_back(1e7 + level(random));
    spike.push_back(i == 1234 ? 1e300 : level(random));
    ties.push_back(i % 3 == 0 ? -2.5 : 4.0);
  }
  for (int e = -1074; e <= 1023; e += 3) powers.push_back(std::ldexp(1.0, e));
  struct Case {
    const char* name;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"one value", {3.25}},
      {"all equal", std::vector<double>(500, -7.0)},
      {"two values in many ties", ties},
      {"both zeros", {0.0, -0.0, 1.0, -0.0, 0.0, -1.0, -0.0}},
      {"beyond the largest number", {-big, big, 0.0, -big, 1.0, big, -1.0}},
      {"subnormals", {tiny, 0.0, 2 * tiny, 3 * tiny, -tiny, tiny, 5 * tiny}},
      {"powers across the exponents", powers},
      {"a tide to the millimetre", tide},
      {"offset by ten million", offset},
      {"one spike", spike},
  };
  for (const Case& c : cases) {
    std::vector<double> sorted = c.values;
    std::sort(sorted.begin(), sorted.end());
    for (const std::size_t gather_limit : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
      int readings = 0;
      std::vector<double> shuffled = c.values;
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      const std::vector<double> found = every_rank(shuffled, 97, gather_limit, readings);
      for (std::size_t i = 0; i < sorted.size(); ++i) {
        ASSERT_EQ(found[i], sorted[i])
            << c.name << ", rank " << i << ", gathering " << gather_limit;
      }
      // One reading a round; cut by bit pattern after the first round, the
      // ranges narrow at least 128-fold a round, whatever the spread.
      EXPECT_LE(readings, 11) << c.name << ", gathering " << gather_limit;
    }
  }
}

// The pooled search never gathers the whole pool: below, at and above the
// sizes where the buckets double, where the held pairs go to disk, and where
// a pool used to be sorted whole. Every rank of the smaller pools; of the
// larger ones, the ends and ranks spread over the whole, each with its
// neighbours, as the quantiles read them.
TEST(RankSelection, PooledSearchAgreesWithASortAcrossSizes) {
  std::mt19937_64 random(20270105);
  std::normal_distribution<double> level(0.8, 0.5);
  const std::size_t sizes[] = {1,
                               2,
                               3,
                               4096,
                               4097,
                               std::size_t{1} << 17,
                               (std::size_t{1} << 17) + 1,
                               (std::size_t{1} << 20) - 1,
                               std::size_t{1} << 20,
                               (std::size_t{1} << 20) + 1};
  for (const std::size_t size : sizes) {
    for (const bool millimetres : {false, true}) {
      std::vector<double> values(size);
      for (double& v : values) {
        v = level(random);
        if (millimetres) v = std::round(v * 1000) / 1000;
      }
      std::vector<std::size_t> ranks;
      if (size <= 5000) {
        ranks = all_ranks(size);
      } else {
        for (std::size_t k = 0; k <= 300; ++k) {
          const std::size_t at = (size - 1) * k / 300;
          for (const std::size_t r : {at, at + 1}) {
            if (r < size) ranks.push_back(r);
          }
        }
      }
      std::vector<double> sorted = values;
      std::sort(sorted.begin(), sorted.end());
      int readings = 0;
      const std::vector<double> found =
          at_ranks(values, ranks, std::size_t{1} << 16, POOLED_SELECTION, readings);
      for (std::size_t i = 0; i < ranks.size(); ++i) {
        ASSERT_EQ(found[i], sorted[ranks[i]])
            << size << " values" << (millimetres ? " in millimetres" : "") << ", rank " << ranks[i];
      }
      EXPECT_LE(readings, 11) << size << " values";
    }
  }
}

}  // namespace
}  // namespace tolvane::compare
