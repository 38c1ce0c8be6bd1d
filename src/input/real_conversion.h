// Internal to the reader: decimal digits to the nearest binary64 value, ties
// to even, independent of any locale.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvane {

// A decimal number D × 10^scale: D is `digit_count` significant digits, the
// first one nonzero, and `leading` is the value of the first 19 of them.
struct DecimalDigits {
  uint64_t leading;
  std::size_t digit_count;
  int64_t scale;
};

// Room `decimal_magnitude` needs after the digits, for an exponent in text.
inline constexpr std::size_t EXPONENT_ROOM = 24;

// The correctly rounded magnitude of `d` (digit_count > 0): infinity when too
// large, zero when too small. `digits` holds the text of D with EXPONENT_ROOM
// writable bytes after it.
double decimal_magnitude(const DecimalDigits& d, char* digits);

}  // namespace tolvane
