#include <algorithm>
#include <cstring>

#include "float_layout.h"

namespace tolvane {

// Fixed-point form: B digits before the point, Z zeros right after it, then A
// digits, right-aligned in W columns with a 0 before the point when room is
// left. Every place after the last kept digit shows 0.
void output_fixed(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit,
                  bool zero) {
  const int width = fd.width;
  const int decimals = fd.decimals;
  const int exponent = zero ? 0 : ds.exponent;
  int before = exponent >= 0 ? exponent : 0;                      // B
  int zeros = exponent >= 0 ? 0 : std::min(-exponent, decimals);  // Z
  int after = decimals - zeros;                                   // A
  const int places = before + after;                              // L

  // With no place shown, the first dropped digit is d1 only when it stands in
  // the first place beyond the field; otherwise it is a leading zero.
  int kept = std::min(places, SIGNIFICANT_DIGITS);
  const bool rounds = places > 0 || -exponent == decimals;
  if (rounds && round_kept_digits(ds, kept)) {
    ++kept;
    if (zeros > 0) {
      --zeros;
      ++after;
    } else {
      ++before;
    }
  }
  // A value shown as zero keeps the sign of its sign bit: nothing to do here.
  const TextSign sign = calculate_sign(sign_bit);

  const int needed = before + zeros + after + 1 + (sign == SIGN_MINUS ? 1 : 0);
  if (needed > width) {
    fill_asterisks(out, width);
    return;
  }
  int blanks = width - needed;
  const bool zero_before_point = before == 0 && blanks > 0;
  if (zero_before_point) --blanks;

  char* p = out;
  std::memset(p, ' ', static_cast<std::size_t>(blanks));
  p += blanks;
  if (sign == SIGN_MINUS) *p++ = '-';
  if (zero_before_point) *p++ = '0';
  int next = 0;  // index of the next kept digit
  for (int i = 0; i < before; ++i, ++next) *p++ = next < kept ? ds.digits[next] : '0';
  *p++ = '.';
  std::memset(p, '0', static_cast<std::size_t>(zeros));
  p += zeros;
  for (int i = 0; i < after; ++i, ++next) *p++ = next < kept ? ds.digits[next] : '0';
}

}  // namespace tolvane
