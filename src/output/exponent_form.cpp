#include <cstring>

#include "float_layout.h"

namespace tolvane {

// Exponent form with one digit before the point: [blank or -]d.ddd...E+xxx.
// Only used for finite non-zero values.
void output_exponent(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit) {
  const int width = fd.width;
  const int decimals = fd.decimals;
  const int exponent_digits = fd.exponent_digits;
  int power = ds.exponent - 1;  // the power of ten of d1
  if (round_kept_digits(ds, decimals + 1)) ++power;
  const TextSign sign = calculate_sign(sign_bit);

  int limit = 1;
  for (int i = 0; i < exponent_digits; ++i) limit *= 10;
  const int magnitude = power < 0 ? -power : power;
  const int needed = 1 + 1 + decimals + 2 + exponent_digits + (sign == SIGN_MINUS ? 1 : 0);
  if (needed > width || magnitude >= limit) {
    fill_asterisks(out, width);
    return;
  }

  char* p = out;
  std::memset(p, ' ', static_cast<std::size_t>(width - needed));
  p += width - needed;
  if (sign == SIGN_MINUS) *p++ = '-';
  *p++ = ds.digits[0];
  *p++ = '.';
  for (int i = 1; i <= decimals; ++i) *p++ = i < SIGNIFICANT_DIGITS ? ds.digits[i] : '0';
  *p++ = 'E';
  *p++ = power < 0 ? '-' : '+';
  int rest = magnitude;
  for (int i = exponent_digits - 1; i >= 0; --i, rest /= 10)
    p[i] = static_cast<char>('0' + rest % 10);
}

}  // namespace tolvane
