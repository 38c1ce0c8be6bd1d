#include "general_form.h"

#include <cmath>
#include <cstring>

#include "digit_string.h"
#include "float_layout.h"

namespace tolvane {
namespace {

// Powers of ten that binary64 holds exactly.
constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits before the point of a magnitude below 10^significant.
int digits_before_point(double magnitude, int significant) {
  int k = 0;
  while (k < significant && magnitude >= POWERS_OF_TEN[k]) ++k;
  return k;
}

}  // namespace

// The choice compares the magnitude with powers of ten. The exact thresholds
// lie half a unit of the last shown digit below each power, but no binary64
// value falls between a threshold and its power, so the plain comparison
// decides the same; the double nearest one tenth is above one tenth.
void write_general(char* out, const FieldDescription& fd, double value) {
  const double magnitude = std::fabs(value);
  const bool sign_bit = std::signbit(value);
  const int significant = fd.decimals;
  // The fixed rendering leaves blank the columns the exponent would take.
  const int trailing = fd.exponent_digits + 2;
  DigitString ds = digit_string(magnitude);

  if (magnitude != 0 && (magnitude < 0.1 || magnitude >= POWERS_OF_TEN[significant])) {
    const FieldDescription exponent_field{FORM_EXPONENT, fd.width, significant, fd.exponent_digits};
    output_float(out, exponent_field, ds, sign_bit, false);
    return;
  }
  // Zero is shown with one decimal less than a value in [0.1, 1).
  const int decimals =
      magnitude == 0 ? significant - 1 : significant - digits_before_point(magnitude, significant);
  const FieldDescription fixed_field{FORM_FIXED, fd.width - trailing, decimals, 0};
  output_float(out, fixed_field, ds, sign_bit, magnitude == 0);
  std::memset(out + fixed_field.width, ' ', static_cast<std::size_t>(trailing));
}

}  // namespace tolvane
