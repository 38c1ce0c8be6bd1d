#include "float_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolvane::detail {
namespace {

// W asterisks: a value that does not fit its field.
void fill_asterisks(char* out, int width) {
  std::memset(out, '*', static_cast<std::size_t>(width));
}

}  // namespace

// Every place after the last kept digit shows 0.
void layout_fixed(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit,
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
  // A negative value, zero included and a value shown as zero too, keeps its
  // minus; a positive one never shows a plus.
  const bool minus = sign_bit;

  const int needed = before + zeros + after + 1 + (minus ? 1 : 0);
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
  if (minus) *p++ = '-';
  if (zero_before_point) *p++ = '0';
  int next = 0;  // index of the next kept digit
  for (int i = 0; i < before; ++i, ++next) *p++ = next < kept ? ds.digits[next] : '0';
  *p++ = '.';
  std::memset(p, '0', static_cast<std::size_t>(zeros));
  p += zeros;
  for (int i = 0; i < after; ++i, ++next) *p++ = next < kept ? ds.digits[next] : '0';
}

void layout_exponent(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit) {
  const int width = fd.width;
  const int decimals = fd.decimals;
  const int exponent_digits = fd.exponent_digits;
  int power = ds.exponent - 1;  // the power of ten of d1
  if (round_kept_digits(ds, decimals + 1)) ++power;
  const bool minus = sign_bit;  // never a plus

  int limit = 1;
  for (int i = 0; i < exponent_digits; ++i) limit *= 10;
  const int magnitude = power < 0 ? -power : power;
  const int needed = 1 + 1 + decimals + 2 + exponent_digits + (minus ? 1 : 0);
  if (needed > width || magnitude >= limit) {
    fill_asterisks(out, width);
    return;
  }

  char* p = out;
  std::memset(p, ' ', static_cast<std::size_t>(width - needed));
  p += width - needed;
  if (minus) *p++ = '-';
  *p++ = ds.digits[0];
  *p++ = '.';
  for (int i = 1; i <= decimals; ++i) *p++ = i < SIGNIFICANT_DIGITS ? ds.digits[i] : '0';
  *p++ = 'E';
  *p++ = power < 0 ? '-' : '+';
  int rest = magnitude;
  for (int i = exponent_digits - 1; i >= 0; --i, rest /= 10)
    p[i] = static_cast<char>('0' + rest % 10);
}

void layout_digits(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit,
                   bool zero) {
  if (fd.form == FORM_EXPONENT) {
    layout_exponent(out, fd, ds, sign_bit);
  } else {
    layout_fixed(out, fd, ds, sign_bit, zero);
  }
}

// The choice compares the magnitude with powers of ten, read off the digit
// string's exponent: for a non-zero magnitude it is the number of digits
// before the point (0 below one, negative below one tenth), since rounding to
// 23 digits never carries a binary64 value across a power of ten. The exact
// thresholds lie half a unit of the last shown digit below each power, but no
// binary64 value falls between a threshold and its power, so the plain
// comparison decides the same; the double nearest one tenth is above one tenth.
void write_general(char* out, const FieldDescription& fd, double value) {
  const double magnitude = std::fabs(value);
  const bool sign_bit = std::signbit(value);
  const int significant = fd.decimals;
  // The fixed rendering leaves blank the columns the exponent would take.
  const int trailing = fd.exponent_digits + 2;
  DigitString ds = digit_string(magnitude);

  if (magnitude != 0 && (ds.exponent < 0 || ds.exponent > significant)) {
    const FieldDescription exponent_field{FORM_EXPONENT, fd.width, significant, fd.exponent_digits};
    layout_digits(out, exponent_field, ds, sign_bit, false);
    return;
  }
  // Zero is shown with one decimal less than a value in [0.1, 1).
  const int decimals = magnitude == 0 ? significant - 1 : significant - ds.exponent;
  const FieldDescription fixed_field{FORM_FIXED, fd.width - trailing, decimals, 0};
  layout_digits(out, fixed_field, ds, sign_bit, magnitude == 0);
  std::memset(out + fixed_field.width, ' ', static_cast<std::size_t>(trailing));
}

void write_nonfinite(char* out, const FieldDescription& fd, bool is_nan, bool sign_bit) {
  const int width = fd.width;
  // No field of this tool is this narrow; such a field could only overflow.
  if (width < (is_nan ? 3 : 9)) {
    fill_asterisks(out, width);
    return;
  }
  if (is_nan) {
    std::memset(out, ' ', static_cast<std::size_t>(width - 3));
    std::memcpy(out + width - 3, "NaN", 3);
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(width - 9));
  out[width - 9] = sign_bit ? '-' : '+';
  std::memcpy(out + width - 8, "Infinity", 8);
}

}  // namespace tolvane::detail
