/*
 * Collects pairs in two parallel vectors and, whenever these reach POOLED_HELD_PAIRS, appends both
 * to their scratch files and empties them. Pair i thus has the same index on both sides, in the
 * files below `written` and in memory from there on, which the readers in pooled_pairs.h rely on.
 * A failure leaves its reason in pooled.problem.
 */
#include "pooled_pairs.h"

#include <cstring>

#include "../files/platform.h"
#include "scratch_file.h"

namespace tolvane::compare {
namespace {

void fail_to_keep(PooledPairs& pooled, int error) {
  pooled.problem = "cannot keep the pooled pairs in a temporary file in " + pooled.directory +
                   ": " + std::strerror(error);
}

// Moves the held pairs to the files.
bool write_held(PooledPairs& pooled) {
  if (pooled.directory.empty()) pooled.directory = detail::scratch_directory();
  for (int side = 0; side < 2; ++side) {
    // Opened at the first write and kept for the later ones; the destructor closes them.
    if (pooled.files[side] >= 0) continue;
    const int error = detail::open_scratch_file(pooled.directory, pooled.files[side]);
    if (error != 0) {
      fail_to_keep(pooled, error);
      return false;
    }
  }
  const std::size_t count = pooled.held[POOLED_OBSERVED].size();
  for (int side = 0; side < 2; ++side) {
    const int error =
        detail::write_all(pooled.files[side], pooled.held[side].data(), count * sizeof(double));
    if (error != 0) {
      fail_to_keep(pooled, error);
      return false;
    }
    pooled.held[side].clear();
  }
  // Raised only after both sides are written, so it covers no pair with one half missing.
  pooled.written += count;
  return true;
}

}  // namespace

PooledPairs::~PooledPairs() {
  for (const int fd : files) {
    if (fd >= 0) platform_close(fd);
  }
}

bool add_pooled_pairs(PooledPairs& pooled, const Pairs& pairs) {
  const std::vector<double>* sides[2] = {&pairs.observed, &pairs.model};
  std::size_t next = 0;
  while (next < pairs.size()) {
    // A full block is written before the next turn, so there is room for at least one pair. With
    // 131,000 held and 500 new, 72 fill the block, which is written, and 428 stay in memory.
    const std::size_t room = POOLED_HELD_PAIRS - pooled.held[POOLED_OBSERVED].size();
    const std::size_t take = std::min(room, pairs.size() - next);
    for (int side = 0; side < 2; ++side) {
      const std::vector<double>& from = *sides[side];
      std::vector<double>& held = pooled.held[side];
      double low = pooled.low[side], high = pooled.high[side];
      for (std::size_t i = next; i < next + take; ++i) {
        low = from[i] < low ? from[i] : low;
        high = from[i] > high ? from[i] : high;
      }
      pooled.low[side] = low;
      pooled.high[side] = high;
      const auto first = from.begin() + static_cast<std::ptrdiff_t>(next);
      held.insert(held.end(), first, first + static_cast<std::ptrdiff_t>(take));
    }
    next += take;
    pooled.count += take;
    if (pooled.held[POOLED_OBSERVED].size() == POOLED_HELD_PAIRS && !write_held(pooled)) {
      return false;
    }
  }
  return true;
}

namespace detail {

// `first` counts pairs, not bytes: pair 65,536 starts at byte 524,288. The run must lie below
// pooled.written.
bool read_pooled(PooledPairs& pooled, int side, std::uint64_t first, std::size_t count,
                 double* into) {
  const int error =
      read_all_at(pooled.files[side], into, count * sizeof(double), first * sizeof(double));
  if (error == 0) return true;
  pooled.problem = std::string("cannot read back the pooled pairs from a temporary file in ") +
                   pooled.directory + ": " + std::strerror(error);
  return false;
}

}  // namespace detail
}  // namespace tolvane::compare
