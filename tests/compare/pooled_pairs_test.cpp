// All stations' pairs kept for the pooled statistics: moved to temporary
// files past what is held in memory, read back unchanged, and a failure to
// keep or read them reported rather than taken for fewer pairs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "compare/pooled_pairs.h"
#include "files/platform.h"

namespace tolvane::compare {
namespace {

// Pairs that are not all alike, with their order visible in the values.
Pairs numbered_pairs(std::size_t count, double offset) {
  Pairs pairs;
  for (std::size_t i = 0; i < count; ++i) {
    pairs.observed.push_back(offset + static_cast<double>(i % 1009) * 0.001);
    pairs.model.push_back(offset + static_cast<double>(i % 997) * 0.0011 - 0.2);
  }
  return pairs;
}

void append(Pairs& to, const Pairs& from) {
  to.observed.insert(to.observed.end(), from.observed.begin(), from.observed.end());
  to.model.insert(to.model.end(), from.model.begin(), from.model.end());
}

TEST(PooledPairs, KeptOnDiskTheyGiveWhatTheSameStationInMemoryGives) {
  PooledPairs pooled;
  Pairs all;
  // Three stations, the pairs crossing the held limit twice.
  for (const std::size_t count : {POOLED_HELD_PAIRS - 5, std::size_t{7}, POOLED_HELD_PAIRS + 11}) {
    const Pairs station = numbered_pairs(count, static_cast<double>(count % 3));
    ASSERT_TRUE(add_pooled_pairs(pooled, station)) << pooled.problem;
    append(all, station);
  }
  ASSERT_GT(pooled.written, 0u);
  ASSERT_EQ(pooled.count, all.size());

  Pairs read_back;
  ASSERT_TRUE(for_each_pooled_block(pooled, [&](const double* o, const double* m, std::size_t n) {
    read_back.observed.insert(read_back.observed.end(), o, o + n);
    read_back.model.insert(read_back.model.end(), m, m + n);
  }));
  EXPECT_EQ(read_back.observed, all.observed);
  EXPECT_EQ(read_back.model, all.model);

  Statistics pooled_figures;
  ASSERT_TRUE(pooled_statistics(pooled, all.size() + 3, 0.1, pooled_figures)) << pooled.problem;
  Statistics expected = pair_statistics(all, all.size() + 3);
  add_skill_counts(expected, all, 0.1);
  add_quantiles(expected, all);
  // The same sums in the same order: equal to the last bit.
  EXPECT_EQ(pooled_figures.n_observed, expected.n_observed);
  EXPECT_EQ(pooled_figures.rmse, expected.rmse);
  EXPECT_EQ(pooled_figures.d, expected.d);
  EXPECT_EQ(pooled_figures.r, expected.r);
  EXPECT_EQ(pooled_figures.cf, expected.cf);
  EXPECT_EQ(pooled_figures.quantiles_observed, expected.quantiles_observed);
  EXPECT_EQ(pooled_figures.quantiles_model, expected.quantiles_model);
}

TEST(PooledPairs, ADirectoryThatCannotHoldThemIsReported) {
  PooledPairs pooled;
  pooled.directory = "/nonexistent-tolvane-directory";
  EXPECT_FALSE(add_pooled_pairs(pooled, numbered_pairs(POOLED_HELD_PAIRS + 1, 0)));
  EXPECT_EQ(pooled.problem,
            "cannot keep the pooled pairs in a temporary file in "
            "/nonexistent-tolvane-directory: No such file or directory");
}

CallFault refuse_reads(PlatformCall call, int, std::string_view) {
  return call == CALL_READ ? CallFault{EIO, SIZE_MAX} : CallFault{};
}

CallFault short_reads(PlatformCall call, int, std::string_view) {
  return call == CALL_READ ? CallFault{0, 5} : CallFault{};
}

TEST(PooledPairs, ReadingBackFailsOrComesInPieces) {
  PooledPairs pooled;
  const Pairs station = numbered_pairs(POOLED_HELD_PAIRS * 2 + 3, 1);
  ASSERT_TRUE(add_pooled_pairs(pooled, station));
  Statistics expected = pair_statistics(station, station.size());
  add_quantiles(expected, station);

  set_fault_source(short_reads);  // five bytes at a time
  Statistics figures;
  const bool pieces = pooled_statistics(pooled, station.size(), std::nullopt, figures);
  set_fault_source(nullptr);
  ASSERT_TRUE(pieces) << pooled.problem;
  EXPECT_EQ(figures.mean_obs, expected.mean_obs);
  EXPECT_EQ(figures.quantiles_model, expected.quantiles_model);

  set_fault_source(refuse_reads);
  const bool refused = pooled_statistics(pooled, station.size(), std::nullopt, figures);
  set_fault_source(nullptr);
  EXPECT_FALSE(refused);
  EXPECT_NE(pooled.problem.find("cannot read back the pooled pairs from a temporary file in "),
            std::string::npos);
  EXPECT_NE(pooled.problem.find(": Input/output error"), std::string::npos) << pooled.problem;
}

}  // namespace
}  // namespace tolvane::compare
