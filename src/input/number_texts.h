// Numbers taken as their texts, unconverted, for a caller that can often use
// the digits as they stand: IntegerText and RealText, and the values they
// read as. The texts are read by the value syntax like any number
// (value_syntax.h) and are converted by it again when their value is asked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "line_source.h"

namespace tolvane {

// Read-only texts of numbers in the stream buffer, each followed by the
// separator that ended it. They stay valid until the unit is read again;
// NUMBER_TEXT_ROOM bytes from `text` on may be loaded.
inline constexpr std::ptrdiff_t NUMBER_TEXT_ROOM = 16;
inline constexpr uint32_t SHORT_REAL_TEXT = 16;
// Like a number target, such a target is left unset until a value is read
// into it.
struct IntegerText {
  const unsigned char* text;
  uint32_t length;  // sign included

  IntegerText() {}
  IntegerText(const unsigned char* t, uint32_t n) : text(t), length(n) {}
};
// Digits only: a real written in digits (written_in_digits: an optional
// sign, digits and at most one point) in at most SHORT_REAL_TEXT bytes, a
// text a field may show as it stands. Decided here alone; the plainest
// numbers' measure gives no other text (held to this where they are
// taken, plain_line.h).
constexpr bool is_digits_only(bool in_digits, uint32_t length) {
  return in_digits && length <= SHORT_REAL_TEXT;
}

struct RealText {
  const unsigned char* text;
  uint32_t length;   // sign, point and exponent included
  bool digits_only;  // is_digits_only
  uint32_t point;    // where digits_only: the place of the point, `length` without one

  RealText() {}
  // `in_digits`: written_in_digits of the text's scan.
  RealText(const unsigned char* t, uint32_t n, bool in_digits = true)
      : text(t), length(n), digits_only(is_digits_only(in_digits, n)), point(n) {
    for (uint32_t i = 0; i < n; ++i) {
      if (t[i] == '.') {
        point = i;
        break;
      }
    }
  }
  // For a reader that has found the point already, in a text of digits only.
  RealText(const unsigned char* t, uint32_t n, uint32_t point_at)
      : text(t), length(n), digits_only(true), point(point_at) {}
};

// The values the texts read as: what an int32_t or a double target takes
// from the same bytes. A text is followed by a separator, as in the line it
// was read from.
inline int32_t integer_value(const IntegerText& t) {
  detail::LineSource<false> in{t.text};
  detail::IntegerScan s;
  detail::scan_integer(in, s);
  return detail::integer_of(s);
}
inline double real_value(const RealText& t) {
  char digits[detail::LINE_REAL_DIGITS + detail::EXPONENT_ROOM];
  detail::LineSource<true> in{t.text, digits};
  detail::RealScan r;
  detail::scan_real(in, r);
  return detail::real_of(r, digits);
}

}  // namespace tolvane
