#include "real_conversion.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace tolvane::detail {
namespace {

constexpr uint64_t INTEGER_POWERS[] = {1,
                                       10,
                                       100,
                                       1000,
                                       10000,
                                       100000,
                                       1000000,
                                       10000000,
                                       100000000,
                                       1000000000,
                                       10000000000,
                                       100000000000,
                                       1000000000000,
                                       10000000000000,
                                       100000000000000,
                                       1000000000000000};
constexpr int MAX_SHIFTED_POWER = 15;

// Beyond these decimal exponents of the leading digit the result is infinity
// or zero whatever the digits; closer in, the general conversion decides.
constexpr int64_t SURE_OVERFLOW = 400;
constexpr int64_t SURE_UNDERFLOW = -400;

// When D and 10^|scale| are both exact doubles, one correctly rounded
// multiplication or division gives the correctly rounded result.
bool exact_case(const DecimalDigits& d, double& result) {
  if (d.digit_count > 19 || d.leading > EXACT_LIMIT) return false;
  const auto digits = static_cast<double>(d.leading);
  if (d.scale >= 0 && d.scale <= MAX_EXACT_POWER) {
    result = digits * EXACT_POWERS[d.scale];
    return true;
  }
  if (d.scale < 0 && d.scale >= -MAX_EXACT_POWER) {
    result = digits / EXACT_POWERS[-d.scale];
    return true;
  }
  // A larger power: move its excess into the digits while they stay exact
  // (1e30 is 1e8 × 1e22).
  if (d.scale > MAX_EXACT_POWER && d.scale <= MAX_EXACT_POWER + MAX_SHIFTED_POWER) {
    const uint64_t shift = INTEGER_POWERS[d.scale - MAX_EXACT_POWER];
    if (d.leading <= EXACT_LIMIT / shift) {
      result = static_cast<double>(d.leading * shift) * EXACT_POWERS[MAX_EXACT_POWER];
      return true;
    }
  }
  return false;
}

}  // namespace

double decimal_magnitude(const DecimalDigits& d, char* digits) {
  // The decimal exponent of the leading digit, d.ddd × 10^e10.
  const int64_t e10 = d.scale + static_cast<int64_t>(d.digit_count) - 1;
  if (e10 > SURE_OVERFLOW) return std::numeric_limits<double>::infinity();
  if (e10 < SURE_UNDERFLOW) return 0.0;
  double result = 0.0;
  if (exact_case(d, result)) return result;

  // The general path: D followed by an exponent that is small enough here to
  // be written in full, so no digit of a long exponent text is ever lost.
  char* end = digits + d.digit_count;
  *end++ = 'e';
  end = std::to_chars(end, end + EXPONENT_ROOM - 1, d.scale).ptr;
  const std::from_chars_result parsed = std::from_chars(digits, end, result);
  // Out of range leaves `result` alone; which way is told by the exponent.
  if (parsed.ec == std::errc::result_out_of_range) {
    return e10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return result;
}

}  // namespace tolvane::detail
