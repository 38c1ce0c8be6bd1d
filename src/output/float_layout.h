// Second stage of real-number text: the digit string rounded to the places a
// field shows and laid out in the fixed-point, exponent or general form, and
// the texts of infinities and NaNs. Each routine fills exactly fd.width
// characters.
#pragma once

#include "digit_string.h"
#include "real_text.h"

namespace tolvane::detail {

// Fixed-point form: B digits before the point, Z zeros right after it, then A
// digits, right-aligned in W columns with a 0 before the point when room is
// left. `zero` says the value is plus or minus zero.
void layout_fixed(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit, bool zero);

// Exponent form with one digit before the point: [blank or -]d.ddd...E+xxx.
// Only for finite non-zero values.
void layout_exponent(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit);

// Rounds `ds` (in place) and lays it out in fd's fixed-point or exponent form.
void layout_digits(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit,
                   bool zero);

// The general form: a finite `value` as a fixed-point text with fd.decimals
// significant digits followed by blanks, or in the exponent form when its
// magnitude is too small or too large for that.
void write_general(char* out, const FieldDescription& fd, double value);

// Blanks and "NaN", or blanks, the sign and "Infinity", right-aligned.
void write_nonfinite(char* out, const FieldDescription& fd, bool is_nan, bool sign_bit);

}  // namespace tolvane::detail
