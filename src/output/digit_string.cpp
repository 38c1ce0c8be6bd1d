#include "digit_string.h"

#include <charconv>
#include <cstring>

namespace tolvane::detail {

DigitString digit_string(double magnitude) {
  // The scientific form with 22 decimals is correctly rounded, ties to even,
  // from the exact value: "d.ddddddddddddddddddddde+XXX" in at most 29 chars.
  char text[32];
  const std::to_chars_result converted = std::to_chars(
      text, text + sizeof text, magnitude, std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
  DigitString ds{};
  ds.digits[0] = text[0];
  std::memcpy(ds.digits + 1, text + 2, SIGNIFICANT_DIGITS - 1);
  std::memset(ds.digits + SIGNIFICANT_DIGITS, '0', sizeof ds.digits - SIGNIFICANT_DIGITS);

  const char* p = text + SIGNIFICANT_DIGITS + 2;  // the sign after 'e'
  const bool negative_exponent = *p == '-';
  int power = 0;
  for (++p; p < converted.ptr; ++p) power = power * 10 + (*p - '0');
  if (negative_exponent) power = -power;
  // d1 stands for 10^power, so the point sits one place further left.
  ds.exponent = magnitude == 0 ? 0 : power + 1;
  return ds;
}

bool round_kept_digits(DigitString& ds, int count) {
  if (count >= SIGNIFICANT_DIGITS) return false;  // nothing of the string is dropped
  if (ds.digits[count] < '5') return false;
  for (int i = count - 1; i >= 0; --i) {
    if (ds.digits[i] != '9') {
      ++ds.digits[i];
      return false;
    }
    ds.digits[i] = '0';
  }
  ds.digits[0] = '1';
  std::memset(ds.digits + 1, '0', static_cast<std::size_t>(count));
  return true;
}

}  // namespace tolvane::detail
