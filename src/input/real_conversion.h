// Internal to the reader: decimal digits to the nearest binary64 value, ties
// to even, independent of any locale.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvane::detail {

// A decimal number D × 10^scale: D is `digit_count` significant digits, the
// first one nonzero, and `leading` is the value of the first 19 of them.
struct DecimalDigits {
  uint64_t leading;
  std::size_t digit_count;
  int64_t scale;
};

// Powers of ten that binary64 holds exactly.
inline constexpr double EXACT_POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int MAX_EXACT_POWER = 22;
// Digits up to this value convert to binary64 exactly.
inline constexpr uint64_t EXACT_LIMIT = uint64_t{1} << 53;

// Room `decimal_magnitude` needs after the digits, for an exponent in text.
inline constexpr std::size_t EXPONENT_ROOM = 24;

// The correctly rounded magnitude of `d` (digit_count > 0): infinity when too
// large, zero when too small. `digits` holds the text of D with EXPONENT_ROOM
// writable bytes after it.
double decimal_magnitude(const DecimalDigits& d, char* digits);

}  // namespace tolvane::detail
