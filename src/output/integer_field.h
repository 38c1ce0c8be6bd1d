// Integers right-aligned in a field of fixed width, as in data lines (6
// columns) and free-format lines (11 columns). Inline: data lines write six
// of them per line.
#pragma once

#include <cstdint>
#include <cstring>

namespace tolvane::detail {

// "00" "01" ... "99": two digits per division by 100.
inline constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of `value` so that they end just before `end`; returns
// where they begin. The most significant one or two digits take no branch:
// the tens digit is stored one place further left only when there is one.
inline char* put_digits_before(char* end, uint64_t value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, DIGIT_PAIRS + 2 * (value % 100), 2);
    value /= 100;
  }
  char* first = end - 1 - (value >= 10 ? 1 : 0);
  first[0] = DIGIT_PAIRS[2 * value];
  end[-1] = DIGIT_PAIRS[2 * value + 1];
  return first;
}

// Fills `width` (1 to 11) columns: blanks, a minus for a negative value, the
// digits without leading zeros; asterisks when sign and digits need more.
inline void write_integer_field(char* out, int width, int32_t value) {
  constexpr uint64_t LIMITS[] = {1,         10,         100,         1000,
                                 10000,     100000,     1000000,     10000000,
                                 100000000, 1000000000, 10000000000, 100000000000};
  const bool negative = value < 0;
  // Through 64 bits, so that the most negative value has a magnitude.
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
  if (magnitude >= LIMITS[width - (negative ? 1 : 0)]) {
    std::memset(out, '*', static_cast<std::size_t>(width));
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(width));
  char* first = put_digits_before(out + width, magnitude);
  if (negative) first[-1] = '-';
}

}  // namespace tolvane::detail
