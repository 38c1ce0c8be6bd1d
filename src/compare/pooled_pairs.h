// All stations' pairs, for the pooled statistics. They are held in memory
// while few, then moved to two unnamed temporary files (observed values and
// model values), so that memory stays bounded by one station's pairs however
// long the files are; they are read back in runs as often as the statistics
// need. The files are unnamed: nothing is left behind, whatever ends the run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "rank_selection.h"
#include "statistics.h"

namespace tolvane::compare {

inline constexpr int POOLED_OBSERVED = 0;
inline constexpr int POOLED_MODEL = 1;

struct PooledPairs {
  PooledPairs() = default;
  PooledPairs(const PooledPairs&) = delete;
  PooledPairs& operator=(const PooledPairs&) = delete;
  ~PooledPairs();

  std::uint64_t count = 0;
  // Each side's least and greatest value.
  double low[2] = {std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::infinity()};
  double high[2] = {-std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};
  // The newest pairs, not yet written; the older ones are in the files.
  std::vector<double> held[2];
  int files[2] = {-1, -1};
  std::uint64_t written = 0;
  // Where the files are made: $TMPDIR, else /tmp.
  std::string directory;
  // Why the pairs could not be kept or read back.
  std::string problem;
};

// Pairs held in memory before the files are made (8 bytes a value, 1 MiB a side).
inline constexpr std::size_t POOLED_HELD_PAIRS = std::size_t{1} << 17;

// How the pooled quantiles are found: the pool is never gathered whole,
// whatever its size (it is counted into buckets first), and at most 8 MiB of
// it is gathered and sorted at a time.
inline constexpr SelectionLimits POOLED_SELECTION{0, std::size_t{1} << 20};

// Adds a station's pairs; false when they cannot be kept.
bool add_pooled_pairs(PooledPairs& pooled, const Pairs& pairs);

// Calls visit(values, count) for each run of one side's values, oldest
// first; false when a file cannot be read (the problem is set).
template <typename Visit>
bool for_each_pooled_run(PooledPairs& pooled, int side, Visit visit);

// Calls visit(observed, model, count) for each run of pairs, oldest first.
template <typename Visit>
bool for_each_pooled_block(PooledPairs& pooled, Visit visit);

namespace detail {

inline constexpr std::size_t POOLED_RUN = std::size_t{1} << 16;

// Reads `count` values of one side from pair `first` on into `into`.
bool read_pooled(PooledPairs& pooled, int side, std::uint64_t first, std::size_t count,
                 double* into);

}  // namespace detail

template <typename Visit>
bool for_each_pooled_run(PooledPairs& pooled, int side, Visit visit) {
  if (pooled.written > 0) {
    std::vector<double> run(detail::POOLED_RUN);
    for (std::uint64_t first = 0; first < pooled.written; first += detail::POOLED_RUN) {
      const auto count = static_cast<std::size_t>(
          std::min<std::uint64_t>(detail::POOLED_RUN, pooled.written - first));
      if (!detail::read_pooled(pooled, side, first, count, run.data())) return false;
      visit(static_cast<const double*>(run.data()), count);
    }
  }
  const std::vector<double>& held = pooled.held[side];
  if (!held.empty()) visit(held.data(), held.size());
  return true;
}

template <typename Visit>
bool for_each_pooled_block(PooledPairs& pooled, Visit visit) {
  if (pooled.written > 0) {
    std::vector<double> observed(detail::POOLED_RUN), model(detail::POOLED_RUN);
    for (std::uint64_t first = 0; first < pooled.written; first += detail::POOLED_RUN) {
      const auto count = static_cast<std::size_t>(
          std::min<std::uint64_t>(detail::POOLED_RUN, pooled.written - first));
      if (!detail::read_pooled(pooled, POOLED_OBSERVED, first, count, observed.data()) ||
          !detail::read_pooled(pooled, POOLED_MODEL, first, count, model.data())) {
        return false;
      }
      visit(static_cast<const double*>(observed.data()), static_cast<const double*>(model.data()),
            count);
    }
  }
  const std::size_t held = pooled.held[POOLED_OBSERVED].size();
  if (held > 0) visit(pooled.held[POOLED_OBSERVED].data(), pooled.held[POOLED_MODEL].data(), held);
  return true;
}

}  // namespace tolvane::compare
