// The text of a real number in a field of fixed width: fixed-point, exponent
// or general form, exact to the last digit (the digits come from the exact
// binary value, rounded half away from zero to the places shown).
#pragma once

namespace tolvane {

enum FloatForm { FORM_FIXED, FORM_EXPONENT, FORM_GENERAL };

// How one real is laid out: form, width in columns, decimals, exponent digits.
struct FieldDescription {
  FloatForm form;
  int width;
  int decimals;
  int exponent_digits;
};

// The real field of a data line, and latitude/longitude in a station line.
inline constexpr FieldDescription DATA_FIELD{FORM_FIXED, 14, 4, 0};
inline constexpr FieldDescription GENERAL_FIELD{FORM_GENERAL, 25, 17, 3};

// Writes exactly fd.width characters for `value` at `out`.
void write_float(char* out, const FieldDescription& fd, double value);

namespace detail {

// The two-stage route for any field description: the texts of infinities and
// NaNs, or the digit string laid out in fd's form.
void write_float_by_digits(char* out, const FieldDescription& fd, double value);

}  // namespace detail
}  // namespace tolvane
