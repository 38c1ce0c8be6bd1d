#include "pooled_pairs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "../files/platform.h"

namespace tolvane::compare {
namespace {

std::string temporary_directory() {
  const char* set = std::getenv("TMPDIR");
  return set != nullptr && *set != '\0' ? std::string(set) : std::string("/tmp");
}

void fail(PooledPairs& pooled, const char* what, int error) {
  pooled.problem = std::string("cannot ") + what + " the pooled pairs in a temporary file in " +
                   pooled.directory + ": " + std::strerror(error);
}

// An unnamed file in the temporary directory, readable by its owner alone.
bool open_unnamed(PooledPairs& pooled, int& fd) {
  const CallResult opened =
      platform_open(pooled.directory, O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (opened.value >= 0) {
    fd = static_cast<int>(opened.value);
    return true;
  }
  if (opened.error != EOPNOTSUPP && opened.error != EISDIR) {
    fail(pooled, "keep", opened.error);
    return false;
  }
  // A file system without unnamed files: a named one, unlinked at once.
  std::string name = pooled.directory + "/tolvane-compare-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    fail(pooled, "keep", errno);
    return false;
  }
  unlink(name.c_str());
  return true;
}

bool write_all(int fd, const char* data, std::size_t length, int& error) {
  while (length > 0) {
    const CallResult put = platform_write(fd, data, length);
    if (put.value <= 0) {
      error = put.value < 0 ? put.error : ENOSPC;
      return false;
    }
    data += put.value;
    length -= static_cast<std::size_t>(put.value);
  }
  return true;
}

// Moves the held pairs to the files.
bool write_held(PooledPairs& pooled) {
  if (pooled.directory.empty()) pooled.directory = temporary_directory();
  for (int side = 0; side < 2; ++side) {
    if (pooled.files[side] < 0 && !open_unnamed(pooled, pooled.files[side])) return false;
  }
  const std::size_t count = pooled.held[POOLED_OBSERVED].size();
  for (int side = 0; side < 2; ++side) {
    int error = 0;
    if (!write_all(pooled.files[side], reinterpret_cast<const char*>(pooled.held[side].data()),
                   count * sizeof(double), error)) {
      fail(pooled, "keep", error);
      return false;
    }
    pooled.held[side].clear();
  }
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

bool read_pooled(PooledPairs& pooled, int side, std::uint64_t first, std::size_t count,
                 double* into) {
  char* at = reinterpret_cast<char*>(into);
  std::size_t left = count * sizeof(double);
  auto offset = static_cast<int64_t>(first * sizeof(double));
  while (left > 0) {
    const CallResult got = platform_read_at(pooled.files[side], at, left, offset);
    if (got.value <= 0) {
      // A file shorter than what was written to it: nothing the pairs can mend.
      pooled.problem = std::string("cannot read back the pooled pairs from a temporary file in ") +
                       pooled.directory + ": " + std::strerror(got.value < 0 ? got.error : EIO);
      return false;
    }
    at += got.value;
    offset += got.value;
    left -= static_cast<std::size_t>(got.value);
  }
  return true;
}

}  // namespace detail
}  // namespace tolvane::compare
