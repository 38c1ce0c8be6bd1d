// First stage of every real-number text: the 23 significant decimal digits of
// a magnitude, correctly rounded from its exact binary value.
#pragma once

namespace tolvane {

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

}  // namespace tolvane
