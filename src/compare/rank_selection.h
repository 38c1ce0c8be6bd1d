// The values at chosen ranks of a set of numbers that can be read more than
// once, found without sorting the set: a histogram over the numbers' range
// places each rank in a bucket, and only the buckets that hold a rank are
// gathered and sorted. A bucket too large to gather is searched the same
// way, its buckets then cut from the numbers' bit patterns, so that the
// search ends within a few rounds whatever the values. Used for the
// quantiles of one station's pairs, held in memory, and of all stations'
// pairs, read back from the pooled pairs' store.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace tolvane::compare {

// Where a rank's value goes: `rank` counts from 0 in ascending order.
struct RankWanted {
  std::uint64_t rank;
  std::size_t slot;
};

// How many numbers are gathered and sorted rather than counted into buckets:
// the whole set when it has at most `sort_whole` numbers; after that, at
// most `gather` numbers at a time (the memory the search may take beyond its
// histograms).
struct SelectionLimits {
  std::size_t sort_whole;
  std::size_t gather;
};

// A set of finite numbers read in runs: `source(visit)` calls
// visit(const double* values, std::size_t count) for each run and returns
// false when the set cannot be read (the reason is the source's to keep).
// `low`, `high` and `count` are the set's least and greatest value and its
// size; every rank is below `count`. Fills out[slot] for each rank wanted.
template <typename Source>
bool values_at_ranks(const Source& source, double low, double high, std::uint64_t count,
                     std::vector<RankWanted> wanted, std::vector<double>& out,
                     const SelectionLimits& limits);

namespace detail {

// Numbers' bit patterns as unsigned integers ordered like the numbers
// (negatives' bits flipped, positives' sign bit set); both zeros alike.
inline std::uint64_t order_key(double value) {
  constexpr std::uint64_t SIGN = std::uint64_t{1} << 63;
  if (value == 0) value = 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & SIGN) != 0 ? ~bits : bits | SIGN;
}

// A bucket for each number of [low, high], never decreasing as the numbers
// grow, with low in the first bucket and high in the last: cut evenly by
// value, or evenly by bit pattern.
struct Buckets {
  std::size_t count = 0;
  bool by_pattern = false;
  double low = 0;
  double scale = 1;     // count / (high - low), or over their halves' difference
  bool halves = false;  // high - low overflows
  std::uint64_t low_key = 0;
  int shift = 0;

  std::size_t of(double value) const {
    if (by_pattern) return static_cast<std::size_t>((order_key(value) - low_key) >> shift);
    // Within [0, count] give or take a rounding, never below 0: the
    // product of two numbers that never decrease.
    const double place = halves ? (value * 0.5 - low * 0.5) * scale : (value - low) * scale;
    return std::min(static_cast<std::size_t>(place), count - 1);
  }
};

inline Buckets make_buckets(double low, double high, bool by_pattern, std::size_t count) {
  Buckets buckets;
  buckets.count = count;
  buckets.by_pattern = by_pattern;
  buckets.low = low;
  if (by_pattern) {
    buckets.low_key = order_key(low);
    const std::uint64_t spread = order_key(high) - buckets.low_key;
    while ((spread >> buckets.shift) >= count) ++buckets.shift;
  } else {
    double span = high - low;
    if (!(span <= std::numeric_limits<double>::max())) {
      buckets.halves = true;
      span = high * 0.5 - low * 0.5;
    }
    // A span too small for its inverse (both ends subnormal) is cut by bit
    // pattern instead.
    buckets.scale = static_cast<double>(count) / span;
    if (!(buckets.scale <= std::numeric_limits<double>::max()))
      return make_buckets(low, high, true, count);
  }
  return buckets;
}

struct BucketTally {
  std::uint64_t count = 0;
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
};

// About sixteen numbers a bucket: tallies that stay in the nearer caches,
// and buckets few enough to gather.
inline std::size_t bucket_count(std::uint64_t numbers) {
  std::size_t count = 256;
  while (count < 65536 && count * 16 < numbers) count *= 2;
  return count;
}

// A value range still to search: its numbers are gathered and sorted when
// few, else counted into buckets.
struct Range {
  double low = 0;
  double high = 0;
  std::uint64_t count = 0;
  std::vector<RankWanted> wanted;  // ranks counted from the range's least
  bool gather = false;
  std::size_t gathered_at = 0;  // where its numbers go in the round's gathering
  std::size_t gathered_end = 0;
  Buckets buckets;
  std::vector<BucketTally> tally;
};

// Sends each number of a round to its range: the ranges of a round are
// buckets of the round before, so a number finds its range through the
// bucket it fell into then.
struct Router {
  double low = 0;
  double high = 0;
  Buckets buckets;
  std::vector<int> range_of_bucket;  // -1: no rank there
};

// Buckets a round may count into, all ranges together: 3 MiB of tallies.
inline constexpr std::size_t ROUND_BUCKETS = std::size_t{1} << 17;

// Puts each rank wanted in its bucket of a counted range: the buckets that
// hold one become the next round's ranges, cut by bit pattern.
inline void split_range(Range& range, std::vector<Range>& next, std::vector<Router>& routers) {
  Router router;
  router.low = range.low;
  router.high = range.high;
  router.buckets = range.buckets;
  router.range_of_bucket.assign(range.buckets.count, -1);
  std::sort(range.wanted.begin(), range.wanted.end(),
            [](const RankWanted& a, const RankWanted& b) { return a.rank < b.rank; });
  std::uint64_t below = 0;
  std::size_t bucket = 0;
  for (const RankWanted& w : range.wanted) {
    while (below + range.tally[bucket].count <= w.rank) below += range.tally[bucket++].count;
    if (router.range_of_bucket[bucket] < 0) {
      router.range_of_bucket[bucket] = static_cast<int>(next.size());
      const BucketTally& t = range.tally[bucket];
      Range part;
      part.low = t.low;
      part.high = t.high;
      part.count = t.count;
      next.push_back(std::move(part));
    }
    next[static_cast<std::size_t>(router.range_of_bucket[bucket])].wanted.push_back(
        RankWanted{w.rank - below, w.slot});
  }
  routers.push_back(std::move(router));
}

template <typename Source>
bool select_ranks(const Source& source, double low, double high, std::uint64_t count,
                  std::vector<RankWanted> wanted, std::vector<double>& out,
                  const SelectionLimits& limits) {
  // The first round: one range, reached through one bucket.
  std::vector<Router> routers;  // none in the first round: one range holds all
  std::vector<Range> ranges(1);
  ranges[0].low = low;
  ranges[0].high = high;
  ranges[0].count = count;
  ranges[0].wanted = std::move(wanted);
  bool first_round = true;

  while (!ranges.empty()) {
    // Ranges of one number are settled; the others gathered within their
    // share of the limit, or counted.
    const std::size_t share =
        first_round ? limits.sort_whole : std::max<std::size_t>(1, limits.gather / ranges.size());
    std::size_t counted = 0;
    std::size_t gathering = 0;
    for (Range& range : ranges) {
      if (range.low == range.high) {
        for (const RankWanted& w : range.wanted) out[w.slot] = range.low;
        range.wanted.clear();
      } else if (range.count <= share) {
        range.gather = true;
        range.gathered_at = range.gathered_end = gathering;
        gathering += static_cast<std::size_t>(range.count);
      } else {
        ++counted;
      }
    }
    std::vector<double> gathered(gathering);
    const std::size_t each_buckets =
        counted == 0 ? 0 : std::max<std::size_t>(256, ROUND_BUCKETS / counted);
    for (Range& range : ranges) {
      if (range.wanted.empty() || range.gather) continue;
      range.buckets = make_buckets(range.low, range.high, !first_round,
                                   std::min(each_buckets, bucket_count(range.count)));
      range.tally.assign(range.buckets.count, BucketTally{});
    }

    const bool any_to_read =
        std::any_of(ranges.begin(), ranges.end(), [](const Range& r) { return !r.wanted.empty(); });
    if (!any_to_read) break;
    // A number's range, or null.
    const auto range_of = [&](double value) -> Range* {
      const Router* router = &routers[0];
      if (routers.size() > 1) {
        const auto above = std::upper_bound(routers.begin(), routers.end(), value,
                                            [](double v, const Router& r) { return v < r.low; });
        if (above == routers.begin()) return nullptr;
        router = &*(above - 1);
      }
      if (!(value >= router->low && value <= router->high)) return nullptr;
      const int at = router->range_of_bucket[router->buckets.of(value)];
      if (at < 0) return nullptr;
      Range* range = &ranges[static_cast<std::size_t>(at)];
      return range->wanted.empty() ? nullptr : range;
    };
    const auto take = [&gathered](Range& range, double value) {
      if (range.gather) {
        gathered[range.gathered_end++] = value;
      } else {
        BucketTally& t = range.tally[range.buckets.of(value)];
        ++t.count;
        t.low = std::min(t.low, value);
        t.high = std::max(t.high, value);
      }
    };
    const bool read = source([&](const double* run, std::size_t size) {
      if (first_round) {  // every number, one range
        for (std::size_t i = 0; i < size; ++i) take(ranges[0], run[i]);
        return;
      }
      for (std::size_t i = 0; i < size; ++i) {
        Range* range = range_of(run[i]);
        if (range != nullptr) take(*range, run[i]);
      }
    });
    if (!read) return false;

    std::vector<Range> next;
    std::vector<Router> next_routers;
    for (Range& range : ranges) {
      if (range.wanted.empty()) continue;
      if (range.gather) {
        double* first = gathered.data() + range.gathered_at;
        std::sort(first, first + (range.gathered_end - range.gathered_at));
        for (const RankWanted& w : range.wanted) out[w.slot] = first[w.rank];
      } else {
        split_range(range, next, next_routers);
      }
    }
    ranges = std::move(next);
    routers = std::move(next_routers);
    first_round = false;
  }
  return true;
}

}  // namespace detail

template <typename Source>
bool values_at_ranks(const Source& source, double low, double high, std::uint64_t count,
                     std::vector<RankWanted> wanted, std::vector<double>& out,
                     const SelectionLimits& limits) {
  if (wanted.empty()) return true;
  return detail::select_ranks(source, low, high, count, std::move(wanted), out, limits);
}

}  // namespace tolvane::compare
