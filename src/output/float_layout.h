// Second stage of real-number text: the rounding to the places a field shows
// and the layout of the fixed-point and exponent forms, plus the texts of
// infinities and NaNs. Each routine fills exactly fd.width characters.
#pragma once

#include "digit_string.h"
#include "real_text.h"

namespace tolvane {

enum TextSign { SIGN_NONE, SIGN_MINUS, SIGN_PLUS };

// Sign of a finite number's text: a negative value, zero included, keeps its
// minus; a positive one never shows a plus.
TextSign calculate_sign(bool negative);

// Blanks and "NaN", or blanks, the sign and "Infinity", right-aligned.
void write_infnan(char* out, const FieldDescription& fd, bool is_nan, bool sign_bit);

// The two-stage route for any field description: the texts of infinities and
// NaNs, or the digit string laid out by output_float (general form included).
void write_float_by_digits(char* out, const FieldDescription& fd, double value);

// Rounds `ds` (in place) and lays it out in fd's fixed-point or exponent form.
// `zero` says the value is plus or minus zero.
void output_float(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit, bool zero);

void output_fixed(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit, bool zero);
void output_exponent(char* out, const FieldDescription& fd, DigitString& ds, bool sign_bit);

// Keeps the first `count` digits of `ds` and rounds them up when the first
// dropped digit is 5 or more; later digits are never looked at. Returns true
// when the carry runs past d1: the kept digits are then 1 and `count` zeros,
// one digit more than before.
bool round_kept_digits(DigitString& ds, int count);

// W asterisks: a value that does not fit its field.
void fill_asterisks(char* out, int width);

}  // namespace tolvane
