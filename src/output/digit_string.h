// First stage of every real-number text: the 23 significant decimal digits of
// a magnitude, correctly rounded from its exact binary value, and their second
// rounding to the places a field shows.
#pragma once

namespace tolvane::detail {

inline constexpr int SIGNIFICANT_DIGITS = 23;

// The magnitude is 0.d1d2...d23 x 10^exponent to within half a unit of d23.
// d1 is not '0' unless the magnitude is zero, whose exponent is 0. The area
// is a little longer than the digits so that layouts may work in place.
struct DigitString {
  char digits[32];
  int exponent;
};

// `magnitude` must be finite and not negative (a negative zero is fine).
DigitString digit_string(double magnitude);

// Keeps the first `count` digits of `ds` and rounds them up when the first
// dropped digit is 5 or more; later digits are never looked at. Returns true
// when the carry runs past d1: the kept digits are then 1 and `count` zeros,
// one digit more than before.
bool round_kept_digits(DigitString& ds, int count);

}  // namespace tolvane::detail
